/*
 * Sets the list frame up with a fourth figure column for the declaration's state, and fits the
 * columns to the wider design width.
 */
#include "batch/f_framevstFK.h"

namespace {

constexpr TEnterpriseColumn Figures[] = {
    {"收入总额", 120, TRowField::Income},
    {"实际应纳税额总额", 130, TRowField::Tax},
    {"申报总人次", 120, TRowField::Persons},
    {"申报状态", 100, TRowField::StateText},
};

} // namespace

Tframe_vstFK::Tframe_vstFK(QWidget* parent) : Tframe_vstBase(parent, Figures)
{
    setObjectName("frame_vstFK");
    SetUpWithHint("请选择已申报需获取反馈企业：");
}

void Tframe_vstFK::vstQYDataBaseResize()
{
    FitColumns(vstQYDataBase, WideDesignWidth, 4);
}

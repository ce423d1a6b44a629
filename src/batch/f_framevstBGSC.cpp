/*
 * Sets the shared list frame up with three figure columns, its own object name and its own hint.
 */
#include "batch/f_framevstBGSC.h"

namespace {

constexpr TEnterpriseColumn Figures[] = {
    {"收入额", 120, TRowField::Income},
    {"实际应纳税总额", 120, TRowField::Tax},
    {"申报总人次", 120, TRowField::Persons},
};

} // namespace

Tframe_vstBGSC::Tframe_vstBGSC(QWidget* parent) : Tframe_vstBase(parent, Figures)
{
    setObjectName("frame_vstBGSC");
    SetUpWithHint("请选择已反馈成功需输出扣缴报告的企业：");
}

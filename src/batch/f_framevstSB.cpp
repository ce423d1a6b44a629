/*
 * Adds to the list frame the marking of refused declarations and the counts with and without tax.
 * Painting and clicking share RefusedDeclaration, so a name answers a click just when its row is
 * red. The custom hint mode is switched on and off with the frame.
 */
#include "batch/f_framevstSB.h"

#include "ui_framevstSB.h"

namespace {

constexpr TEnterpriseColumn Figures[] = {
    {"收入总额", 120, TRowField::Income},
    {"实际应纳税额总额", 130, TRowField::Tax},
    {"申报总人次", 120, TRowField::Persons},
};

// Empty unless the tax office refused the row's declaration.
Ref<IDeclareInfo> RefusedDeclaration(const TVirtualNode* node)
{
    const auto* row = node ? node->As<TEnterpriseSBInfo>() : nullptr;
    return row && HasFKResult(row->Declaration, FKRESULT_FAILED) ? row->Declaration : nullptr;
}

} // namespace

Tframe_vstSB::Tframe_vstSB(QWidget* parent) : Tframe_vstBase(parent, Figures), ui(std::make_unique<Ui::framevstSB>())
{
    SetUp(*ui);
    // The grid pointer is null until SetUp has run.
    vstQYDataBase->OnPaintText = Bind(this, &Tframe_vstSB::vstQYDataBasePaintText);
    vstQYDataBase->OnClick = Bind(this, &Tframe_vstSB::vstQYDataBaseColumnClick);
    TCustomHint::SetCustomHintActive(true);
}

Tframe_vstSB::~Tframe_vstSB()
{
    TCustomHint::SetCustomHintActive(false);
}

void Tframe_vstSB::ShowTaxCounts(const TEnterpriseMgrSB& list)
{
    ui->lblSK0->setText(QString::number(list.GetZeroTaxCount()) + "户税款为0");
    ui->lblSK->setText(QString::number(list.GetTaxCount()) + "户有税款");
}

void Tframe_vstSB::vstQYDataBaseResize()
{
    FitColumns(vstQYDataBase, WideDesignWidth, 3);
}

void Tframe_vstSB::vstQYDataBasePaintText(const TVirtualNode& node, int, TTextStyle& style)
{
    if (RefusedDeclaration(&node))
        style.Color = clRed;
}

void Tframe_vstSB::vstQYDataBaseColumnClick()
{
    // The grid may have no focused node; the helper takes null and gives an empty reference.
    const Ref<IDeclareInfo> refused = RefusedDeclaration(vstQYDataBase->FocusedNode());
    if (!refused || vstQYDataBase->FocusedColumn() != NameColumn)
        return;
    TCustomHint::SetCustomHintActive(true); // another batch screen may have ended the mode
    m_balloon.ActivateHint({QCursor::pos(), QSize()}, GbkText(refused->GetFKMessage()));
}

void Tframe_vstSB::hideEvent(QHideEvent*)
{
    // The balloon must not outlast the frame's display, for instance when another step is chosen.
    m_balloon.hide();
}

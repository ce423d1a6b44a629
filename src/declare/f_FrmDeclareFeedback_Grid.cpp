/*
 * Shows the declarations in the grid and keeps check marks, row selection and the select-all box
 * in step. Rows take their declaration from List when they are initialised, and cell texts are
 * worked out from it on request. A revocable declaration gets a picture in the operation column;
 * mouse movement over it sets HotRevoke, which the click handler relies on. The checks made here
 * are what the send and feedback commands later collect.
 */
#include "declare/f_FrmDeclareFeedback.h"

#include "declare/DeclareTexts.h"
#include "host/f_DebugIntf.h"
#include "ui/GridLook.h"
#include "ui_FrmDeclareFeedback.h"

#include <QHeaderView>
#include <QPainter>

namespace {

// The values are positions in the vector from Columns(), so the two must keep the same order and a
// new column has to be added to both.
enum Column {
    CheckColumn,
    ReportColumn,
    StateColumn,
    PersonTimesColumn,
    IncomeColumn,
    TaxColumn,
    PayableColumn,
    PaidColumn,
    SendTimeColumn,
    TypeColumn,
    OperationColumn,
};

std::vector<TVirtualTreeColumn> Columns()
{
    return {
        {"", 22},
        {"申报种类", 150},
        {"报表状态", 80},
        {"纳税人次", 90, Qt::AlignRight},
        {"收入总额", 100, Qt::AlignRight},
        {"应纳税额", 100, Qt::AlignRight, false},
        {"实际应纳税额", 100, Qt::AlignRight},
        {"已缴税额", 100, Qt::AlignRight},
        {"最近发送时间", 150},
        {"申报类型", 90},
        {"操作", 80, Qt::AlignLeft, false},
    };
}

bool IsBeingInvalidated(const Ref<IDeclareInfo>& declaration)
{
    // A declaration without an invalidation has a null info, which is tested before its state is
    // read.
    const Ref<IInvalidInfo> invalidation = declaration->GetInvalidInfo();
    return invalidation && invalidation->GetState() == INVALIDSTATE_REVOKING;
}

bool NeedsNoPayment(const Ref<IDeclareInfo>& declaration)
{
    const int state = declaration->GetState();
    // The paid state counts as well when the amount is zero, so that the paid column says no
    // payment was needed instead of showing an amount.
    return state == SBSTATE_NO_PAYMENT || (state == SBSTATE_PAID && declaration->GetSJYNSE() == Money());
}

} // namespace

void TFrmDeclareFeedback::SetUpGrid()
{
    TVirtualStringTree* grid = ui->VSTSBFKGrid;
    grid->SetColumns(Columns());
    // Moving a section changes its visual position only. The logical index stays, so the Column
    // values remain valid after the user rearranges the headers.
    grid->horizontalHeader()->setSectionsMovable(true);
    ApplyGridLook(grid);
    grid->OnInitNode = Bind(this, &TFrmDeclareFeedback::VSTSBFKGridInitNode);
    grid->OnGetText = Bind(this, &TFrmDeclareFeedback::VSTSBFKGridGetText);
    grid->OnAfterCellPaint = Bind(this, &TFrmDeclareFeedback::VSTSBFKGridAfterCellPaint);
    grid->OnMouseMove = Bind(this, &TFrmDeclareFeedback::VSTSBFKGridMouseMove);
    grid->OnChange = Bind(this, &TFrmDeclareFeedback::VSTSBFKGridChange);
    grid->OnChecked = Bind(this, &TFrmDeclareFeedback::VSTSBFKGridChecked);
    grid->OnMouseUp = Bind(this, &TFrmDeclareFeedback::VSTSBFKGridMouseUp);
    grid->OnKeyDown = Bind(this, &TFrmDeclareFeedback::VSTSBFKGridKeyDown);
    // clicked is emitted for the user's action and not for setChecked, so VSTSBFKGridChange can
    // update the box without setting off a check or uncheck of all rows.
    connect(ui->chbSelAllSBFK, &QCheckBox::clicked, this, Bind(this, &TFrmDeclareFeedback::chbSelAllSBFKClick));
}

void TFrmDeclareFeedback::ScaleColumns()
{
    ScaleColumnsToScreen(ui->VSTSBFKGrid, 1024, ReportColumn);
}

void TFrmDeclareFeedback::ShowOperationColumn(bool shown)
{
    ui->VSTSBFKGrid->setColumnHidden(OperationColumn, !shown);
}

bool TFrmDeclareFeedback::IsRevocable(const Ref<IDeclareInfo>& declaration)
{
    // Applies to a declaration exported to media that has no feedback yet. Null is accepted,
    // because ShowsRevokeImage passes on whatever DeclarationOf finds.
    return declaration && declaration->GetState() == SBSTATE_NO_FEEDBACK &&
           declaration->GetSendMode() == SENDMODE_MEDIA;
}

Ref<IDeclareInfo> TFrmDeclareFeedback::DeclarationOf(const TVirtualNode* node)
{
    // Gives null for a missing node as well as for a node without a declaration, so callers need a
    // single test.
    const auto* declaration = node ? node->As<Ref<IDeclareInfo>>() : nullptr;
    return declaration ? *declaration : nullptr;
}

void TFrmDeclareFeedback::VSTSBFKGridInitNode(TVirtualNode& node)
{
    node.Data = List->GetItem(node.Index());
    node.HasCheckBox = true;
    // A lone declaration is checked from the start; with two or more, all rows start unchecked and
    // the user has to choose.
    ui->VSTSBFKGrid->SetChecked(node, List->GetCount() == 1);
}

void TFrmDeclareFeedback::VSTSBFKGridGetText(const TVirtualNode& node, int column, QString& text)
{
    Logged("TFrmDeclareFeedback.VSTSBFKGridGetText", [&] {
        // Without a declaration the text is left as the grid supplied it.
        if (const Ref<IDeclareInfo> declaration = DeclarationOf(&node))
            text = CellText(declaration, column);
    });
}

QString TFrmDeclareFeedback::CellText(const Ref<IDeclareInfo>& declaration, int column) const
{
    switch (column) {
    case ReportColumn:
        return GetReportName(declaration);
    case StateColumn:
        // A running invalidation takes precedence over the declaration's ordinary state.
        return IsBeingInvalidated(declaration) ? "撤销处理中" : GetStateText(declaration, Region);
    case PersonTimesColumn:
        return QString::number(declaration->GetNSRRC());
    case IncomeColumn:
        return AmountText(declaration->GetSRE());
    case TaxColumn:
        // The sum of the two amounts shown separately in the next columns: 300 in the payable
        // column and 200 already paid give 500 here.
        return AmountText(declaration->GetSJYNSE() + declaration->GetYJSE());
    case PayableColumn:
        return AmountText(declaration->GetSJYNSE());
    case PaidColumn:
        return NeedsNoPayment(declaration) ? "无需缴款" : AmountText(declaration->GetYJSE());
    case SendTimeColumn:
        return SendTimeText(declaration->GetLastSendTime());
    case TypeColumn:
        return DeclarationTypeText(declaration->GetSBType());
    }
    // The check and operation columns have no text; the latter's picture is drawn in
    // VSTSBFKGridAfterCellPaint.
    return {};
}

bool TFrmDeclareFeedback::ShowsRevokeImage(const TVirtualNode* node, int column) const
{
    // HasRevokable is tested as well as the row, so in merge mode no picture appears even on a
    // declaration that would qualify.
    return HasRevokable && column == OperationColumn && IsRevocable(DeclarationOf(node));
}

// Painting and pointing both ask here, so the picture is hit wherever a column resize has moved it.
QRect TFrmDeclareFeedback::RevokeImageRect(const QRect& cell) const
{
    const QSize size = ui->imgCancel->pixmap().size();
    // Centred in the cell: a 60 by 20 picture in an 80 by 24 cell starts 10 to the right of and 2
    // below its corner.
    return {cell.topLeft() + QPoint((cell.width() - size.width()) / 2, (cell.height() - size.height()) / 2), size};
}

void TFrmDeclareFeedback::VSTSBFKGridAfterCellPaint(QPainter& painter, const TVirtualNode& node, int column,
                                                    const QRect& cell)
{
    if (ShowsRevokeImage(&node, column))
        painter.drawPixmap(RevokeImageRect(cell), ui->imgCancel->pixmap());
}

void TFrmDeclareFeedback::VSTSBFKGridMouseMove(QPoint position)
{
    TVirtualStringTree* grid = ui->VSTSBFKGrid;
    // Cleared first, so leaving the picture, the column or the rows ends the hot state.
    HotRevoke = false;
    if (const THitInfo hit = grid->GetHitTestInfoAt(position); ShowsRevokeImage(hit.HitNode, hit.HitColumn))
        HotRevoke = RevokeImageRect(grid->GetDisplayRect(*hit.HitNode, hit.HitColumn)).contains(position);
    grid->viewport()->setCursor(HotRevoke ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TFrmDeclareFeedback::VSTSBFKGridChange()
{
    TVirtualStringTree* grid = ui->VSTSBFKGrid;
    // The selection decides: rows outside it lose their check, including any checked earlier.
    for (int index = 0; index < grid->RootNodeCount(); ++index)
        grid->SetChecked(grid->Node(index), grid->Selected(grid->Node(index)));
    ui->chbSelAllSBFK->setChecked(grid->SelectedCount() == grid->RootNodeCount());
}

void TFrmDeclareFeedback::VSTSBFKGridChecked(TVirtualNode& node)
{
    // The opposite direction of VSTSBFKGridChange: a click on the check box selects or deselects
    // its row.
    ui->VSTSBFKGrid->SetSelected(node, node.Checked());
}

void TFrmDeclareFeedback::VSTSBFKGridMouseUp()
{
    // Checks just the first selected row again once the button is released; further selected rows
    // are not touched.
    if (TVirtualNode* first = ui->VSTSBFKGrid->FirstSelected())
        ui->VSTSBFKGrid->SetChecked(*first, true);
}

void TFrmDeclareFeedback::VSTSBFKGridKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    // The modifiers must be exactly Ctrl, so Ctrl+Shift+A is ignored. The shortcut checks all rows
    // and never unchecks them.
    if (key == Qt::Key_A && modifiers == Qt::ControlModifier)
        ui->VSTSBFKGrid->SetAllChecked(true);
}

void TFrmDeclareFeedback::chbSelAllSBFKClick()
{
    ui->VSTSBFKGrid->SetAllChecked(ui->chbSelAllSBFK->isChecked());
}

/*
 * Draws the result grid and works out which operation the pointer is on. Each node gets its own
 * copy of a declaration and its flags when the grid initialises it, and texts and pictures come
 * from that copy. ImagesOf is the one place that decides which pictures a row has and where;
 * painting draws them, and mouse moves test the pointer against them. The picture hit is kept in
 * FHotOperation, which the click handler reads.
 */
#include "declare/f_FrmCorrectDeclare.h"

#include "declare/DeclareTexts.h"
#include "host/f_CommonIntf.h"
#include "ui/GridLook.h"
#include "ui_FrmCorrectDeclare.h"

#include <QHeaderView>
#include <QPainter>

namespace {

// The values are used as column indexes, so their order must match the list in Columns().
enum Column {
    MonthColumn,
    ReportColumn,
    SendTimeColumn,
    TaxpayersColumn,
    IncomeColumn,
    TaxColumn,
    PayableColumn,
    TypeColumn,
    OperationColumn,
};

std::vector<TVirtualTreeColumn> Columns()
{
    return {
        {"所得月份", 100},
        {"申报种类", 150},
        {"申报时间", 150},
        {"纳税人数", 80, Qt::AlignRight},
        {"收入总额", 100, Qt::AlignRight},
        {"应纳税额", 100, Qt::AlignRight, false},
        {"实际应纳税额", 100, Qt::AlignRight},
        {"申报类型", 100},
        {"操作", 130, Qt::AlignHCenter},
    };
}

QString CellText(const Ref<IDeclareInfo>& declaration, int column)
{
    switch (column) {
    case MonthColumn:
        return MonthText(declaration->GetSDYF());
    case ReportColumn:
        return GetReportName(declaration);
    case SendTimeColumn:
        return SendTimeText(declaration->GetLastSendTime());
    case TaxpayersColumn:
        return QString::number(declaration->GetNSRS());
    case IncomeColumn:
        return AmountText(declaration->GetSRE());
    case TaxColumn:
        // The payable amount of the next column plus YJSE, so the two columns agree when YJSE is
        // zero.
        return AmountText(declaration->GetYJSE() + declaration->GetSJYNSE());
    case PayableColumn:
        return AmountText(declaration->GetSJYNSE());
    case TypeColumn: // this screen names only the normal declaration and the correction
        return declaration->GetSBType() == SBTYPE_SUPPLEMENT ? QString()
                                                             : DeclarationTypeText(declaration->GetSBType());
    }
    return {};
}

} // namespace

void TFrmCorrectDeclare::SetUpGrid()
{
    TVirtualStringTree* grid = ui->VSTInfoList;
    grid->SetColumns(Columns());
    grid->horizontalHeader()->setSectionsMovable(true);
    ApplyGridLook(grid);
    // The handlers are in place before the first search creates nodes, because SetUpGrid runs in
    // the constructor.
    grid->OnInitNode = Bind(this, &TFrmCorrectDeclare::VSTInfoListInitNode);
    grid->OnGetText = Bind(this, &TFrmCorrectDeclare::VSTInfoListGetText);
    grid->OnAfterCellPaint = Bind(this, &TFrmCorrectDeclare::VSTInfoListAfterCellPaint);
    grid->OnMouseMove = Bind(this, &TFrmCorrectDeclare::VSTInfoListMouseMove);
    grid->OnClick = BindOperation(this, &TFrmCorrectDeclare::VSTInfoListClick);
}

void TFrmCorrectDeclare::ScaleColumns()
{
    ScaleColumnsToScreen(ui->VSTInfoList, 1152);
}

void TFrmCorrectDeclare::VSTInfoListInitNode(TVirtualNode& node)
{
    // Node index, list position and flag position are the same number. The node keeps a copy of
    // the flags, so clearing the vector in a later search does not touch it; at() throws if the
    // two lists ever differ in length.
    node.Data = TRow{FSBList->GetItem(node.Index()), FOperFlags.at(node.Index())};
}

void TFrmCorrectDeclare::VSTInfoListGetText(const TVirtualNode& node, int column, QString& text)
{
    // A failure while reading a declaration must not break the painting of the grid, so the text
    // is then left as it was passed in.
    IgnoreFailure([&] {
        if (const TRow* row = node.As<TRow>())
            text = CellText(row->Declaration, column);
    });
}

// The places are those of the first cell painted, and stay when the column is resized.
void TFrmCorrectDeclare::PlaceImages(QSize cell)
{
    // A null rectangle means that nothing has been placed yet.
    if (!FCenterImageRect.isNull())
        return;
    // This picture's size stands for all of them, so the four pictures need equal dimensions to be
    // drawn and hit in the right place.
    const QSize picture = PictureOf(TOperation::Revoke).size();
    const int middle = cell.width() / 2;
    // For a cell 130 wide and a picture 40 wide, the halves are 65 each: the left picture starts
    // at 12 and is moved to 15, the right one starts at 77 and is moved to 74, and a single one
    // starts at 45.
    const auto centredIn = [&](int left, int width) {
        return QRect(QPoint(left + (width - picture.width()) / 2, (cell.height() - picture.height()) / 2), picture);
    };
    // Each of two pictures moves a little towards the middle, whole, so that it is hit just where it is drawn.
    FLeftImageRect = centredIn(0, middle).translated(3, 0);
    // The right half is what remains after the left, so an odd width loses no pixel: 131 splits
    // into 65 and 66.
    FRightImageRect = centredIn(middle, cell.width() - middle).translated(-3, 0);
    FCenterImageRect = centredIn(0, cell.width());
}

// Painting and pointing both go by this, so a row offers just what it shows.
std::vector<TFrmCorrectDeclare::TOperationImage> TFrmCorrectDeclare::ImagesOf(const TVirtualNode* node,
                                                                              int column) const
{
    // No node, another column or a node without data all lead to an empty list, so callers need no
    // checks of their own.
    const TRow* row = node && column == OperationColumn ? node->As<TRow>() : nullptr;
    if (!row)
        return {};
    // The only case with two pictures. The tests below run in order of precedence, so a row that
    // can be both modified and revoked offers just the modification.
    if (row->Flags.CanModify && row->Flags.CanInvalid)
        return {{TOperation::Modify, FLeftImageRect}, {TOperation::Invalid, FRightImageRect}};
    if (row->Flags.CanModify)
        return {{TOperation::Modify, FCenterImageRect}};
    if (row->Flags.CanRevoke)
        return {{TOperation::Revoke, FCenterImageRect}};
    // Rows without any flag are never listed, so when invalidating is not allowed here, it must be
    // under way.
    return {{row->Flags.CanInvalid ? TOperation::Invalid : TOperation::Invaliding, FCenterImageRect}};
}

QPixmap TFrmCorrectDeclare::PictureOf(TOperation operation) const
{
    switch (operation) {
    case TOperation::Modify:
        return ui->imgModify->pixmap();
    case TOperation::Revoke:
        return ui->imgCancel->pixmap();
    case TOperation::Invalid:
        return ui->imgZF->pixmap();
    // Serves Invaliding; ImagesOf never yields None.
    default:
        return ui->imgZFCLZ->pixmap();
    }
}

void TFrmCorrectDeclare::VSTInfoListAfterCellPaint(QPainter& painter, const TVirtualNode& node, int column,
                                                   const QRect& cell)
{
    // Has to come before ImagesOf, which copies the rectangles set here.
    if (column == OperationColumn)
        PlaceImages(cell.size());
    for (const TOperationImage& image : ImagesOf(&node, column))
        painter.drawPixmap(cell.topLeft() + image.Place.topLeft(), PictureOf(image.Operation));
}

void TFrmCorrectDeclare::VSTInfoListMouseMove(QPoint position)
{
    TVirtualStringTree* grid = ui->VSTInfoList;
    const THitInfo hit = grid->GetHitTestInfoAt(position);
    // Reset on each move, so that leaving a picture also takes back its operation.
    FHotOperation = TOperation::None;
    for (const TOperationImage& image : ImagesOf(hit.HitNode, hit.HitColumn)) {
        // The places are relative to the cell, so its corner is subtracted: with the cell at x
        // 800, a pointer at 820 is tested as 20. The node can be dereferenced because ImagesOf
        // gives no pictures without one. Before the first painting the rectangles are null and
        // contain no point.
        if (image.Place.contains(position - grid->GetDisplayRect(*hit.HitNode, hit.HitColumn).topLeft()))
            FHotOperation = image.Operation;
    }
    grid->viewport()->setCursor(FHotOperation == TOperation::None ? Qt::ArrowCursor : Qt::PointingHandCursor);
}

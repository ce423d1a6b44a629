/*
 * Keeps the main tree, the footer tree and two range bars at the same scroll position. Whichever
 * of them moves, its handler passes the offset on to the others, and two guards stop the events
 * that this causes from going round in a circle. Tree offsets run from zero downwards and bar
 * positions upwards, so a transfer between a tree and a bar changes the sign. UpdateScrollBars
 * measures the content, decides which bars are shown and then fits them to what the tree can
 * scroll. Edits are requested by posted message and checked again on arrival.
 */
#include "ui/grid/f_frmVST.h"

#include "platform/Form.h"
#include "ui_frmVST.h"

#include <QHeaderView>

#include <cmath>

namespace {

constexpr QColor clFooter = FromBgr(16776176);
constexpr QColor clFooterGridLine = FromBgr(14215660);

int OffsetOf(const TRangeBar* bar)
{
    // Fractions round up before the sign changes: position 40.2 becomes 41 and the offset -41.
    return -int(std::ceil(bar->Position()));
}

} // namespace

TVSTFrame::TVSTFrame(QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::VSTFrame>()),
      m_window("TVSTFrame", Bind(this, &TVSTFrame::WMStartEdit), this)
{
    // Comes before SetUpTrees, which hands this font on to the main tree.
    setFont(SongFont(12));
    ui->setupUi(this);
    SetUpTrees();
    // Needs SetUpTrees to have run: it sets the node height that becomes one step of the bar, and
    // the header height from which the top panel takes its own.
    ui->RangeBar1->setIncrement(ui->vstMain->NodeHeight());
    ui->VBarTopPanel->setFixedHeight(ui->vstMain->HeaderHeight() - 1);
    ui->RangeBar1->OnChange = Bind(this, &TVSTFrame::RangeBar1Change);
    ui->RangeBar2->OnChange = Bind(this, &TVSTFrame::RangeBar2Change);
    ui->chkSelectAll->raise();
    connect(ui->chkSelectAll, &QCheckBox::clicked, this, Bind(this, &TVSTFrame::chkSelectAllClick));
    UpdateBevels();
}

// The trees outlive this part of the frame, and must not call its handlers as they go.
TVSTFrame::~TVSTFrame()
{
    ui->vstMain->OnScroll = ui->vstMain->OnScrollRangeChange = ui->vstFooter->OnScroll = nullptr;
    ui->vstMain->CancelEditNode();
}

void TVSTFrame::SetUpTrees()
{
    TVirtualStringTree* main = ui->vstMain;
    main->setFont(font());
    main->SetNodeHeight(20);
    main->SetHeaderHeight(20);
    main->SetSelectionColor(clHighlight);
    main->IncrementalSearch = true;
    main->OnColumnResize = Bind(this, &TVSTFrame::vstMainColumnResize);
    main->OnMouseWheel = Bind(this, &TVSTFrame::vstMainMouseWheel);
    main->OnScroll = Bind(this, &TVSTFrame::vstMainScroll);
    main->OnScrollRangeChange = Bind(this, &TVSTFrame::FitBarsToTree);
    // The tree's former procedure is kept, because MainTreeWndProc passes every message but
    // WM_VST_SCROLL on to it.
    m_mainTreeProc = std::exchange(main->WindowProc, Bind(this, &TVSTFrame::MainTreeWndProc));

    TVirtualStringTree* footer = ui->vstFooter;
    footer->horizontalHeader()->hide();
    footer->SetColor(clFooter);
    footer->SetGridLineColor(clFooterGridLine);
    footer->SetSelectionColor({});
    footer->SetRootNodeCount(1);
    footer->OnMouseWheel = Bind(this, &TVSTFrame::vstFooterMouseWheel);
    footer->OnScroll = Bind(this, &TVSTFrame::vstFooterScroll);
}

TVirtualStringTree* TVSTFrame::vstMain() const
{
    return ui->vstMain;
}

TVirtualStringTree* TVSTFrame::vstFooter() const
{
    return ui->vstFooter;
}

void TVSTFrame::resizeEvent(QResizeEvent*)
{
    TForm::Dispatch(TForm::Of(this), [this] { FrameResize(); });
}

void TVSTFrame::UpdateScrollBars()
{
    // Each row takes two pixels more than its node height: 10 rows of 20 make 10 * 22 = 220.
    ContentHeight = ui->vstMain->RootNodeCount() * (ui->vstMain->NodeHeight() + 2);
    ContentWidth = ui->vstMain->horizontalHeader()->length() + 1;
    // Twice, because a vertical bar that appears may cover the end of the last column.
    for (int pass = 0; pass < 2; ++pass) {
        // The horizontal bar goes first, since UpdateVertBar reads whether it is shown.
        UpdateHorzBar();
        UpdateVertBar();
    }
    // Both calls depend on the outcome of the passes: the bevels on which bars are hidden, the
    // windows on the ranges just set.
    UpdateBevels();
    FitBarsToTree();
}

// A bar is shown exactly when the tree can scroll that way, in the room that the other bar leaves it.
QSize TVSTFrame::TreeScrollRange()
{
    // A bar that was just shown or hidden changes the tree's size only once the layout has run.
    // Without these two steps the scroll range could still be that of the old size.
    layout()->activate();
    ui->vstMain->doItemsLayout();
    return ui->vstMain->ScrollRange();
}

void TVSTFrame::UpdateHorzBar()
{
    ui->RangeBar2->setVisible(TreeScrollRange().width() > 0);
    ui->RangeBar2->SetRange(ContentWidth);
}

// The bar runs along the footer too.
void TVSTFrame::UpdateVertBar()
{
    // isHidden tells whether the bar itself was hidden, and so also works while the frame is not
    // yet on screen; isVisible would be false for every child then.
    const bool horzBar = !ui->RangeBar2->isHidden();
    const int footerHeight = ui->vstFooter->isHidden() ? 0 : ui->vstFooter->maximumHeight();
    ui->VBarPanel->setVisible(TreeScrollRange().height() > 0);
    ui->VBarBottomPanel->setVisible(horzBar);
    // With content of 220, a footer of 24 and the horizontal bar shown, the range is 244; without
    // that bar it stays 220.
    ui->RangeBar1->SetRange(ContentHeight + (horzBar ? footerHeight : 0));
}

// A side on which a bar lies needs no line.
void TVSTFrame::UpdateBevels()
{
    const Qt::Edges sides = Qt::Edges(Qt::LeftEdge).setFlag(Qt::RightEdge, ui->VBarPanel->isHidden());
    ui->vstMain->SetBevelEdges(sides | Qt::TopEdge | Qt::BottomEdge);
    ui->vstFooter->SetBevelEdges(Qt::Edges(sides).setFlag(Qt::BottomEdge, ui->RangeBar2->isHidden()));
}

// So that a bar is at its end exactly when the last row or column is wholly in view.
void TVSTFrame::FitBarsToTree()
{
    // For a range of 220 and a tree that can scroll by 70 the window is 150, so the bar's last
    // position is 220 - 150 = 70, just where the tree ends too.
    ui->RangeBar1->SetWindow(ui->RangeBar1->Range() - ui->vstMain->ScrollRange().height());
    ui->RangeBar2->SetWindow(ui->RangeBar2->Range() - ui->vstMain->ScrollRange().width());
}

void TVSTFrame::RangeBar1Change()
{
    if (IsGuarded())
        return;
    // While this is locked, scroll events raised by the new offsets return at once instead of
    // setting the bars again.
    const GuardLocker scrolling(ScrollGuard);
    ui->vstMain->SetOffsetY(OffsetOf(ui->RangeBar1));
    ui->vstMain->SetOffsetX(OffsetOf(ui->RangeBar2));
    ui->vstMain->EndEditNode();
}

void TVSTFrame::RangeBar2Change()
{
    if (IsGuarded())
        return;
    const GuardLocker scrolling(ScrollGuard);
    ui->vstMain->SetOffsetX(OffsetOf(ui->RangeBar2));
    ui->vstMain->EndEditNode();
    ui->vstFooter->SetOffsetX(OffsetOf(ui->RangeBar2));
}

void TVSTFrame::FollowMainTree()
{
    ui->RangeBar2->SetPosition(float(-ui->vstMain->OffsetX()));
    ui->RangeBar1->SetPosition(float(-ui->vstMain->OffsetY()));
    ui->vstFooter->SetOffsetX(ui->vstMain->OffsetX());
}

void TVSTFrame::vstMainMouseWheel()
{
    if (ScrollGuard.IsLocked())
        return;
    // The tree has already scrolled by itself. The lock lets the bars take over its offsets
    // without their handlers moving the trees once more.
    const GuardLocker turning(WheelGuard);
    FollowMainTree();
}

void TVSTFrame::vstFooterMouseWheel()
{
    if (ScrollGuard.IsLocked())
        return;
    {
        // The lock covers only the move of the bar. Afterwards both trees take their offset back
        // from the bar, so all three agree on the position that it holds.
        const GuardLocker turning(WheelGuard);
        ui->RangeBar2->SetPosition(float(-ui->vstFooter->OffsetX()));
    }
    ui->vstMain->SetOffsetX(OffsetOf(ui->RangeBar2));
    ui->vstFooter->SetOffsetX(OffsetOf(ui->RangeBar2));
}

// Sideways too: the arrow keys scroll the tree that way, and the sums must stay under their columns.
void TVSTFrame::vstMainScroll()
{
    // No wheel guard is taken here, so a bar that reports its change runs its handler, which also
    // ends an open edit.
    if (!ScrollGuard.IsLocked())
        FollowMainTree();
}

void TVSTFrame::vstFooterScroll()
{
    // A hidden footer must not drag the bar to its own offset.
    if (!ScrollGuard.IsLocked() && !ui->vstFooter->isHidden())
        ui->RangeBar2->SetPosition(float(-ui->vstFooter->OffsetX()));
}

void TVSTFrame::vstMainColumnResize(int column)
{
    // The footer takes the width only if it has such a column; the bars are refitted either way,
    // as the total width has changed.
    if (column < ui->vstFooter->ColumnCount())
        ui->vstFooter->setColumnWidth(column, ui->vstMain->columnWidth(column));
    UpdateScrollBars();
}

void TVSTFrame::MainTreeWndProc(TMessage& message)
{
    if (message.Msg != WM_VST_SCROLL)
        return m_mainTreeProc(message);
    // While a bar is moving the trees the whole request is dropped, the edit included.
    if (ScrollGuard.IsLocked())
        return;
    // Scrolling comes before editing, because the bar handlers that it can set off end an open
    // edit.
    ui->vstMain->SetOffsetX(-int(message.WParam));
    if (const TVirtualNode* node = ui->vstMain->FocusedNode())
        ui->vstMain->EditNode(*node, ui->vstMain->FocusedColumn());
}

void TVSTFrame::PostStartEdit(const TVirtualNode& node, int column)
{
    // Only the latest request is remembered. A second call for another cell makes the first
    // message fail the comparison in WMStartEdit.
    m_editRequest = {&node, column, ui->vstMain->Generation()};
    PostWindowMessage(Handle(), WM_VST_STARTEDIT, WPARAM(&node), column);
}

// The message is posted, so its node may be gone by now, and a new row may have its address.
void TVSTFrame::WMStartEdit(const TMessage& message)
{
    const auto* node = reinterpret_cast<const TVirtualNode*>(message.WParam);
    // The address is only compared until node, column and generation all agree, and is followed
    // after that. If the rows were replaced and a new node lies at the old address, the generation
    // differs and nothing is edited.
    if (message.Msg == WM_VST_STARTEDIT && node == m_editRequest.node && int(message.LParam) == m_editRequest.column &&
        ui->vstMain->Generation() == m_editRequest.generation)
        ui->vstMain->EditNode(*node, int(message.LParam));
}

void TVSTFrame::ShowSelectAll(bool visible, const QColor& color)
{
    ui->chkSelectAll->setVisible(visible);
    if (!visible)
        return;
    if (ui->vstMain->ColumnCount() > 0)
        ui->vstMain->SetColumnAlignment(0, Qt::AlignHCenter);
    ui->chkSelectAll->setColor(color);
    // Centres the box in the header and leaves its x alone: a header of 20 and a thumb of 14 give
    // y = (20 - 14) / 2 = 3.
    ui->chkSelectAll->move(ui->chkSelectAll->x(), (ui->vstMain->HeaderHeight() - TBrindleCheckBox::ThumbWidth) / 2);
}

void TVSTFrame::SetHeaderColor(const QColor& color)
{
    ui->vstMain->SetHeaderColor(color);
    ui->VBarTopPanel->setColor(color);
    ui->chkSelectAll->setColor(color);
}

// As though the user ticked each row: the check event makes the selection follow the marks.
void TVSTFrame::chkSelectAllClick()
{
    TVirtualStringTree* tree = ui->vstMain;
    const bool checked = ui->chkSelectAll->isChecked();
    for (int index = 0; index < tree->RootNodeCount(); ++index)
        tree->CheckAsUser(tree->Node(index), checked);
}

void TVSTFrame::Clear()
{
    ui->vstMain->Clear();
    ui->vstMain->SetOffsetY(0);
    ui->chkSelectAll->setChecked(false);
}

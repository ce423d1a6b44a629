/*
 * Puts the object grid together from a main tree and a footer tree in one frame. The viewers,
 * events, options, colours and summary share the grid or its frame by reference. `BuildColumns`
 * sets up both trees and shows the frame; `RefreshData` then binds the rows, works out the footer
 * texts and repaints. A click reaches the owner first and may then start a cell editor.
 */
#include "ui/grid/f_VstGridView.h"

#include "host/f_DebugIntf.h"
#include "platform/Form.h"
#include "ui/GridLook.h"
#include "ui/grid/PropertyEditLink.h"

#include <QScopedValueRollback>
#include <QVBoxLayout>

namespace {

constexpr QColor clZebraFooter = FromBgr(16056063);
constexpr int ZebraRowHeight = 36;

// Hidden until there are columns, but on the parent from the start, so that its handlers count for the form.
TVSTFrame* NewFrame(QWidget* parent)
{
    if (!parent)
        throw Exception("AParent can not nil!");
    auto* frame = new TVSTFrame(parent);
    frame->hide();
    return frame;
}

auto SuspendColumnResize(TVirtualStringTree* tree)
{
    // The handler is away only while the returned object lives, so callers must keep it in a
    // variable. Widths set by the code then do not reach it.
    return QScopedValueRollback(tree->OnColumnResize, {});
}

} // namespace

TVSTGridViewer::TVSTGridViewer(QWidget* parent) : Parent(parent), Frame(NewFrame(parent)) {}

TVSTGridViewer::~TVSTGridViewer()
{
    // A `QPointer` turns null if the parent has already deleted the frame, and then nothing is
    // deleted here.
    delete Frame;
}

void TVSTGridViewer::SetStyle(int style)
{
    if (style != GRIDSTYLE_ZEBRA)
        return;
    m_style = style;
    SetHeaderHeight(ZebraRowHeight);
    SetRowHeight(ZebraRowHeight);
    SetFooterHeight(ZebraRowHeight);
    Colors.SetHeaderColor(clGridHeader);
    Colors.SetFooterColor(clZebraFooter);
    Colors.SetGridLineColor(clGridLine);
}

void TVSTGridViewer::SetRowHeight(int pixels)
{
    Frame->vstMain()->SetNodeHeight(pixels);
}

void TVSTGridViewer::SetHeaderHeight(int pixels)
{
    Frame->vstMain()->SetHeaderHeight(pixels);
}

void TVSTGridViewer::SetFooterHeight(int pixels)
{
    Frame->vstFooter()->SetNodeHeight(pixels);
    // The view's height follows its row: 36 pixels give 38.
    Frame->vstFooter()->setFixedHeight(pixels + 2);
}

void TVSTGridViewer::BuildColumns()
{
    const auto suspended = SuspendColumnResize(Frame->vstMain());
    // Declared after `suspended` and so destroyed before it: painting resumes while the resize
    // handler is still away.
    const GridUpdate update(*this);
    MainViewer.BuildColumns();
    FooterViewer.BuildColumns();
    // Sets the option to its own value, to apply it again to the rebuilt header.
    Options.SetShowSelectAll(Options.ShowSelectAll());

    if (!Parent->layout())
        (new QVBoxLayout(Parent))->setContentsMargins({});
    // Later builds find the frame in the layout and do not add it twice.
    if (Parent->layout()->indexOf(Frame) < 0)
        Parent->layout()->addWidget(Frame);
    Frame->show();
}

void TVSTGridViewer::RefreshData()
{
    const auto suspended = SuspendColumnResize(Frame->vstMain());
    MainViewer.BindRows();
    // Needs the current `Rows`. With `Summaries` off, `FooterValues` keeps its earlier texts.
    if (Options.Summaries)
        Summary.Calculate(Events.OnGetFooterValue);
    Frame->vstFooter()->viewport()->update();
    Frame->UpdateScrollBars();
}

void TVSTGridViewer::BeginUpdate()
{
    // Nested calls clear the frame too, but only the outermost pair switches painting. Inside an
    // owner's update, `BuildColumns` takes the count from 1 to 2 and back, and painting stays off.
    Frame->Clear();
    if (m_updates++ == 0)
        Frame->setUpdatesEnabled(false);
}

void TVSTGridViewer::EndUpdate()
{
    if (m_updates > 0 && --m_updates == 0)
        Frame->setUpdatesEnabled(true);
}

int TVSTGridViewer::GetDataSetAndColInfo(QString& fieldName, std::uint8_t& direction) const
{
    return Traced("TVSTGridViewer.GetDataSetAndColInfo", -1, [&] {
        // Before the first sort this gives an empty name and `SORT_DESCENDING`.
        fieldName = MainViewer.SortFieldName;
        direction = MainViewer.SortAscending ? SORT_ASCENDING : SORT_DESCENDING;
        return 0;
    });
}

TVSTEvents::TVSTEvents(TVSTGridViewer& grid) : m_grid(grid)
{
    TVirtualStringTree* tree = grid.Frame->vstMain();
    tree->OnClick = Bind(tree, [this] { Click(); });
    tree->OnCreateEditor = Bind(tree, std::bind_front(&TVSTEvents::CreateEditor, this));
}

void TVSTEvents::Click()
{
    TVirtualStringTree* tree = m_grid.Frame->vstMain();
    if (const TVirtualNode* node = tree->FocusedNode(); node && OnNodeClick)
        OnNodeClick(RowOf(*node));

    // Asked anew, since the owner may have refreshed the grid.
    const TVirtualNode* node = tree->FocusedNode();
    const TVSTColumn* column = m_grid.Columns.Items(tree->FocusedColumn());
    // Grid and column must both allow editing.
    if (node && column && m_grid.Editable && column->Editable)
        m_grid.Frame->PostStartEdit(*node, tree->FocusedColumn());
}

void TVSTEvents::CreateEditor(const TVirtualNode& node, int column, Ref<IVTEditLink>& link)
{
    if (OnCreateEditor)
        OnCreateEditor(RowOf(node), column, link);
    else
        link = Make<TPropertyEditLink>();
}

TVSTFuncOptions::TVSTFuncOptions(TVSTGridViewer& grid) : m_grid(grid)
{
    // Reaches into `MainViewer`, so the grid must declare that member before `Options`.
    SetSorting(true);
}

void TVSTFuncOptions::SetSorting(bool sorting)
{
    m_sorting = sorting;
    m_grid.MainViewer.HookSorting(sorting);
}

void TVSTFuncOptions::SetShowSelectAll(bool show)
{
    // `CheckBoxes` must be set first, or the call is lost and not even remembered.
    if (!CheckBoxes)
        return;
    m_showSelectAll = show;
    m_grid.Frame->ShowSelectAll(show, m_grid.Colors.HeaderColor());
}

void TVSTColors::SetHeaderColor(const QColor& color)
{
    // Kept here as well, since `SetShowSelectAll` hands the same colour to the frame.
    m_headerColor = color;
    m_frame.SetHeaderColor(color);
}

/*
 * Feeds two virtual trees, one for the rows and one for the footer, from the grid's column
 * definitions and row objects. Both viewers install their handlers when they are constructed, and
 * the trees then ask through them for texts, colours and fonts. BuildColumns gives a tree a
 * flattened copy of the definitions, but the handlers look each definition up again by column
 * index, so the two lists must keep the same order. A cell's text is read by field name from the
 * row object that InitNode stored in the node.
 */
#include "ui/grid/f_VstGridView.h"

#include "platform/Form.h"
#include "platform/Text.h"
#include "ui/GridLook.h"
#include "ui/grid/PropertyEditLink.h"

#include <QHeaderView>
#include <QPainter>

#include <algorithm>

namespace {

constexpr QColor clLockedCell = FromBgr(16382457);

// Hidden definitions are copied too, so that the index of a tree column is also the index of its
// definition.
std::vector<TVirtualTreeColumn> TreeColumns(const TVSTColumns& definitions)
{
    std::vector<TVirtualTreeColumn> columns;
    for (int index = 0; index < definitions.Count(); ++index) {
        const TVSTColumn& column = *definitions.Items(index);
        columns.push_back({column.Caption, column.Width, column.Alignment, column.Visible, column.Fixed, column.Color,
                           column.FieldName});
    }
    return columns;
}

bool AnyVisible(const std::vector<TVirtualTreeColumn>& columns)
{
    return std::ranges::any_of(columns, &TVirtualTreeColumn::Visible);
}

// What is no number comes first.
int CompareNumbers(const TVariant& first, const TVariant& second)
{
    const std::optional<double> left = VarAsNumber(first);
    const std::optional<double> right = VarAsNumber(second);
    // An empty optional orders below every number and equals another empty one. With no number on
    // the left and 5 on the right this gives 0 - 1 = -1; 7 against 5 gives 1 - 0 = 1.
    return (left > right) - (left < right);
}

} // namespace

// The bound object is the plain pointer to this viewer, so the viewer has to outlive the events
// that the tree raises.
template <class Handler>
auto TVSTMainViewer::Handle(Handler handler)
{
    return Bind(m_tree, std::bind_front(handler, this));
}

TVSTMainViewer::TVSTMainViewer(TVSTGridViewer& grid) : m_grid(grid), m_tree(grid.Frame->vstMain())
{
    m_tree->OnInitNode = Handle(&TVSTMainViewer::InitNode);
    m_tree->OnGetText = Handle(&TVSTMainViewer::GetText);
    m_tree->OnBeforeCellPaint = Handle(&TVSTMainViewer::BeforeCellPaint);
    m_tree->OnAdvancedHeaderDraw = Handle(&TVSTMainViewer::AdvancedHeaderDraw);
    m_tree->OnPaintText = Handle(&TVSTMainViewer::PaintText);
    m_tree->OnChecked = Handle(&TVSTMainViewer::Checked);
    m_tree->OnKeyDown = Handle(&TVSTMainViewer::KeyDown);
    m_tree->OnMouseUp = Handle(&TVSTMainViewer::MouseUp);
    m_tree->OnMouseMove = Handle(&TVSTMainViewer::MouseMove);
}

// Sets or removes the two sort events as a pair. When switching on, an event that already has a
// handler keeps it; switching off removes whatever handler is there.
void TVSTMainViewer::HookSorting(bool sorting)
{
    if (!sorting) {
        m_tree->OnHeaderClick = nullptr;
        m_tree->OnCompareNodes = nullptr;
        return;
    }
    if (!m_tree->OnHeaderClick)
        m_tree->OnHeaderClick = Handle(&TVSTMainViewer::HeaderClick);
    if (!m_tree->OnCompareNodes)
        m_tree->OnCompareNodes = Handle(&TVSTMainViewer::CompareNodes);
}

void TVSTMainViewer::BuildColumns()
{
    const std::vector<TVirtualTreeColumn> columns = TreeColumns(m_grid.Columns);
    m_tree->SetColumns(columns);
    // With every column hidden, or none defined, the rows go and the header is hidden as well.
    if (AnyVisible(columns))
        BindRows();
    else
        ClearGrid();
}

void TVSTMainViewer::ClearGrid()
{
    m_tree->Clear();
    m_tree->horizontalHeader()->hide();
}

void TVSTMainViewer::BindRows()
{
    m_tree->horizontalHeader()->show();
    m_tree->SetRootNodeCount(int(m_grid.Rows.size()));
    // Besides emptying the tree, the frame's Clear resets the vertical offset and unticks the
    // select-all box, which a row count of 0 does not ask for.
    if (m_grid.Rows.empty())
        m_grid.Frame->Clear();
}

void TVSTMainViewer::InitNode(TVirtualNode& node)
{
    // The bounds check keeps a node past the end of Rows from reading beyond the vector; its data
    // stays as it was.
    if (node.Index() < std::ssize(m_grid.Rows))
        node.Data = m_grid.Rows[node.Index()];
    node.HasCheckBox = m_grid.Options.CheckBoxes;
}

// The text stays as the tree passed it in when the node has no row or the column has no definition
// or field name.
void TVSTMainViewer::GetText(const TVirtualNode& node, int column, QString& text)
{
    const TVSTColumn* definition = m_grid.Columns.Items(column);
    const Ref<IInterface> row = RowOf(node);
    if (row && definition && !definition->FieldName.isEmpty())
        text = definition->DisplayText(m_grid.ValueReader->GetPropValue(row, definition->FieldName));
}

void TVSTMainViewer::HeaderClick(int column)
{
    const TVSTColumn* definition = m_grid.Columns.Items(column);
    // The test relies on the order of the enum: a sort type counts as sortable only if it is
    // declared before stNone. Column 0 does not sort while check boxes are on.
    if (!definition || definition->SortType >= stNone || (column == 0 && m_grid.Options.CheckBoxes))
        return;
    if (const int previous = m_tree->SortColumn(); previous != NoColumn && previous < m_tree->ColumnCount())
        m_tree->SetColumnColor(previous, {});
    m_tree->ToggleSort(column);

    // Read after ToggleSort, so this is the new direction and not the one before the click.
    const bool ascending = m_tree->SortDirection() == Qt::AscendingOrder;
    const QString fieldName = definition->FieldName; // the owner may rebuild the columns
    if (m_grid.Events.OnSorted)
        m_grid.Events.OnSorted(*definition, ascending);
    // Stored only after the event, so an OnSorted handler that looks here still finds the previous
    // sort. The copied name is used because the definition may no longer exist.
    SortFieldName = fieldName;
    SortAscending = ascending;
}

// On each early return the result keeps the value it came in with. The values are compared as
// numbers, as texts or by the owner's event, according to the column's sort type.
void TVSTMainViewer::CompareNodes(const TVirtualNode& first, const TVirtualNode& second, int column, int& result)
{
    const TVSTColumn* definition = m_grid.Columns.Items(column);
    if (!definition || definition->FieldName.isEmpty() || !RowOf(first) || !RowOf(second))
        return;
    TVariant left;
    TVariant right;
    try {
        left = m_grid.ValueReader->GetPropValue(RowOf(first), definition->FieldName);
        right = m_grid.ValueReader->GetPropValue(RowOf(second), definition->FieldName);
    } catch (...) {
        return; // a row that cannot be read equals every other
    }

    if (definition->SortType == stNumber)
        result = CompareNumbers(left, right);
    else if (definition->SortType == stText)
        result = CompareText(VarToStr(left), VarToStr(right));
    else if (definition->SortType == stEvent && m_grid.Events.OnCompare)
        m_grid.Events.OnCompare(left, right, result, definition->FieldName.trimmed().toUpper());
}

void TVSTMainViewer::BeforeCellPaint(QPainter& painter, const TVirtualNode& node, int column, const QRect& cell)
{
    const TVSTColumn* definition = m_grid.Columns.Items(column);
    if (!definition)
        return;
    // The column style comes before the editing colours, and stripes are painted only when neither
    // applies.
    if (m_grid.Style() == GRIDSTYLE_COLUMNS)
        painter.fillRect(cell, definition->Color);
    else if (m_grid.Editable)
        painter.fillRect(cell, definition->Editable ? clWhite : clLockedCell);
    else
        PaintZebraCell(painter, node, cell, clZebraRow);
}

void TVSTMainViewer::AdvancedHeaderDraw(QPainter& painter, const QRect& cell)
{
    PaintHeaderCell(painter, cell, m_grid.Colors.HeaderColor());
}

void TVSTMainViewer::PaintText(const TVirtualNode& node, int column, TTextStyle& style)
{
    const TVSTColumn* definition = m_grid.Columns.Items(column);
    if (!definition)
        return;
    // The owner's handler replaces the defaults below altogether, so it has to set font and colour
    // itself if it wants them changed.
    if (m_grid.Events.OnPaintText)
        return m_grid.Events.OnPaintText(*m_tree, node, column, style);
    style.Font = m_grid.Style() == GRIDSTYLE_COLUMNS ? definition->Font : m_grid.Frame->font();
    style.Color = m_tree->Selected(node) ? clWhite : clBlack;
}

void TVSTMainViewer::Checked(TVirtualNode& node)
{
    m_tree->SetSelected(node, node.Checked());
}

void TVSTMainViewer::KeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    // The modifiers are compared as a whole, so Ctrl+Shift+A does not tick the rows.
    if (key == Qt::Key_A && modifiers == Qt::ControlModifier)
        m_tree->SetAllChecked(true);
}

// The reverse of Checked: a row selected with the mouse is ticked when the button is released.
// Only the first selected row is ticked here.
void TVSTMainViewer::MouseUp()
{
    if (TVirtualNode* first = m_tree->FirstSelected())
        m_tree->SetChecked(*first, true);
}

void TVSTMainViewer::MouseMove(QPoint position)
{
    const TVSTColumn* definition = m_grid.Columns.Items(m_tree->GetHitTestInfoAt(position).HitColumn);
    m_tree->viewport()->setCursor(definition ? definition->Cursor : Qt::ArrowCursor);
}

TVSTFooterViewer::TVSTFooterViewer(TVSTGridViewer& grid) : m_grid(grid), m_tree(grid.Frame->vstFooter())
{
    m_tree->OnGetText = Bind(m_tree, std::bind_front(&TVSTFooterViewer::GetText, this));
    m_tree->OnBeforeCellPaint = Bind(m_tree, std::bind_front(&TVSTFooterViewer::BeforeCellPaint, this));
    m_tree->OnPaintText = Bind(m_tree, std::bind_front(&TVSTFooterViewer::PaintText, this));
}

void TVSTFooterViewer::BuildColumns()
{
    std::vector<TVirtualTreeColumn> columns = TreeColumns(m_grid.Columns);
    for (int index = 0; index < m_grid.Columns.Count(); ++index) {
        // Captions, widths and visibility stay those of the main columns so that the sums line up;
        // only the alignment is the footer's own. The loop relies on a footer column for every
        // index.
        columns[index].Alignment = m_grid.Columns.FooterColumns(index)->Alignment;
        columns[index].Color = QColor();
    }
    m_tree->SetColumns(columns);
    m_tree->SetRootNodeCount(AnyVisible(columns) ? 1 : 0);
}

void TVSTFooterViewer::GetText(const TVirtualNode&, int column, QString& text)
{
    text = m_grid.FooterValues.value(column);
}

void TVSTFooterViewer::BeforeCellPaint(QPainter& painter, const TVirtualNode&, int column, const QRect& cell)
{
    const TVSTFooterColumn* footer = m_grid.Columns.FooterColumns(column);
    if (!footer || footer->SummaryKind == skNone)
        return;
    // An outline one pixel wide reaches one pixel past its rectangle, hence 3 on the far sides. In
    // a cell 100 wide the rectangle starts at 2 and is 95 wide, so the line ends on pixel 97 and
    // leaves two free on either side.
    painter.setPen(clBtnShadow);
    painter.drawRect(cell.adjusted(2, 2, -3, -3));
}

void TVSTFooterViewer::PaintText(const TVirtualNode& node, int column, TTextStyle& style)
{
    // The same event serves both trees, so a handler tells them apart by its first argument.
    if (m_grid.Events.OnPaintText)
        m_grid.Events.OnPaintText(*m_tree, node, column, style);
    else
        style = {m_grid.Frame->font(), clBlack};
}

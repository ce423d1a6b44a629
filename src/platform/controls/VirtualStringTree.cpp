#include "platform/controls/VirtualStringTree.h"

#include <QHeaderView>
#include <QScrollBar>

#include <algorithm>

namespace {

// The standard sorts may read outside the range when the comparison is not a strict order; a plain merge cannot.
template <class Item, class Before>
void MergeSort(std::vector<Item>& items, Before before)
{
    const std::size_t size = items.size();
    std::vector<Item> merged(size);
    for (std::size_t run = 1; run < size; run *= 2) {
        for (std::size_t start = 0; start < size; start += 2 * run) {
            const std::size_t middle = std::min(start + run, size);
            const std::size_t end = std::min(start + 2 * run, size);
            for (std::size_t left = start, right = middle, out = start; out < end; ++out) {
                const bool takeRight = left == middle || (right < end && before(items[right], items[left]));
                merged[out] = items[takeRight ? right++ : left++];
            }
        }
        items.swap(merged);
    }
}

} // namespace

class TVirtualStringTree::Model : public QAbstractTableModel
{
public:
    explicit Model(TVirtualStringTree* tree) : QAbstractTableModel(tree), m_tree(*tree) {}

    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : m_tree.RootNodeCount(); }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : m_tree.ColumnCount(); }

    QVariant data(const QModelIndex& index, int role) const override
    {
        return role == Qt::DisplayRole ? m_tree.Text(index.row(), index.column()) : QVariant();
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || section < 0 || section >= m_tree.ColumnCount())
            return {};
        const TVirtualTreeColumn& column = m_tree.Column(section);
        if (role == Qt::ToolTipRole && !column.Hint.isEmpty())
            return column.Hint;
        return role == Qt::DisplayRole ? column.Text : QVariant();
    }

    using QAbstractTableModel::beginResetModel;
    using QAbstractTableModel::endResetModel;

private:
    TVirtualStringTree& m_tree;
};

TVirtualStringTree::TVirtualStringTree(QWidget* parent)
    : QTableView(parent), WindowProc([this](TMessage& message) { WndProc(message); }), m_model(new Model(this)),
      m_window(
          "TVirtualStringTree", [this](TMessage& message) { WindowProc(message); }, this)
{
    InstallPainters();
    setModel(m_model);
    setFrameShape(NoFrame);
    setShowGrid(false);
    setMouseTracking(true);
    setTabKeyNavigation(false);
    setEditTriggers(NoEditTriggers);
    setSelectionBehavior(SelectRows);
    setSelectionMode(ExtendedSelection);
    setHorizontalScrollMode(ScrollPerPixel);
    setVerticalScrollMode(ScrollPerPixel);
    setFont(SongFont(13));

    verticalHeader()->hide();
    verticalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setMinimumSectionSize(0);
    horizontalHeader()->setSectionsClickable(true);
    SetNodeHeight(36);
    SetHeaderHeight(36);

    // QTableView would select the whole column.
    disconnect(horizontalHeader(), SIGNAL(sectionPressed(int)), this, nullptr);
    disconnect(horizontalHeader(), SIGNAL(sectionEntered(int)), this, nullptr);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        if (OnHeaderClick)
            OnHeaderClick(column);
    });
    SetUpScrolling();
    SetUpEditing();
}

// The model reads this object's members, which go before the view does.
TVirtualStringTree::~TVirtualStringTree()
{
    OnResize = nullptr; // losing the columns can resize the viewport, and the handler's owner is gone by now
    const GuardLocker quiet(m_reordering);
    OnScroll = OnScrollRangeChange = nullptr;
    OnColumnResize = nullptr;
    DropEditor();
    setModel(nullptr);
    horizontalHeader()->disconnect(this);
    horizontalScrollBar()->disconnect(this);
    verticalScrollBar()->disconnect(this);
}

void TVirtualStringTree::SetColumns(std::vector<TVirtualTreeColumn> columns)
{
    for (std::size_t column = 1; column < columns.size(); ++column)
        columns[column].Fixed = columns[column].Fixed && columns[column - 1].Fixed;

    DropEditor();
    m_model->beginResetModel();
    m_columns = std::move(columns);
    m_model->endResetModel();
    for (int column = 0; column < ColumnCount(); ++column) {
        setColumnHidden(column, false);
        setColumnWidth(column, m_columns[column].Width);
        setColumnHidden(column, !m_columns[column].Visible);
    }
}

void TVirtualStringTree::SetRootNodeCount(int count)
{
    DropEditor();
    const GuardLocker quiet(m_reordering);
    m_model->beginResetModel();
    m_nodes.clear();
    m_nodes.resize(std::max(count, 0));
    ++m_generation;
    m_initialisedCount = 0;
    m_checkedCount = 0;
    m_model->endResetModel();
}

TVirtualNode& TVirtualStringTree::Node(int index)
{
    std::unique_ptr<TVirtualNode>& node = m_nodes.at(index);
    if (!node) {
        node = std::make_unique<TVirtualNode>();
        node->m_index = index;
        ++m_initialisedCount;
        if (OnInitNode)
            OnInitNode(*node);
    }
    return *node;
}

void TVirtualStringTree::InitAllNodes()
{
    for (int index = 0; m_initialisedCount < RootNodeCount(); ++index)
        Node(index);
}

QString TVirtualStringTree::Text(int index, int column)
{
    QString text;
    if (OnGetText)
        OnGetText(Node(index), column, text);
    return text;
}

TVirtualNode* TVirtualStringTree::FocusedNode()
{
    return currentIndex().isValid() ? &Node(currentIndex().row()) : nullptr;
}

void TVirtualStringTree::SetChecked(TVirtualNode& node, bool checked)
{
    if (node.m_checked == checked)
        return;
    node.m_checked = checked;
    m_checkedCount += checked ? 1 : -1;
    viewport()->update();
}

void TVirtualStringTree::SetAllChecked(bool checked)
{
    InitAllNodes();
    for (const auto& node : m_nodes)
        node->m_checked = checked;
    m_checkedCount = checked ? RootNodeCount() : 0;
    viewport()->update();
}

int TVirtualStringTree::CheckedCount()
{
    InitAllNodes();
    return m_checkedCount;
}

bool TVirtualStringTree::Selected(const TVirtualNode& node) const
{
    return selectionModel()->isSelected(m_model->index(node.Index(), 0));
}

void TVirtualStringTree::SetSelected(const TVirtualNode& node, bool selected)
{
    const auto command = selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect;
    selectionModel()->select(m_model->index(node.Index(), 0), command | QItemSelectionModel::Rows);
}

int TVirtualStringTree::SelectedCount() const
{
    int count = 0;
    for (const QItemSelectionRange& range : selectionModel()->selection()) {
        if (range.left() == 0)
            count += range.height();
    }
    return count;
}

TVirtualNode* TVirtualStringTree::FirstSelected()
{
    const QItemSelection ranges = selectionModel()->selection();
    const auto first = std::ranges::min_element(ranges, {}, &QItemSelectionRange::top);
    return first == ranges.end() ? nullptr : &Node(first->top());
}

void TVirtualStringTree::Sort(int column, Qt::SortOrder order)
{
    if (!OnCompareNodes)
        return;
    DropEditor();
    InitAllNodes();
    std::vector<TVirtualNode*> sorted(m_nodes.size());
    std::ranges::transform(m_nodes, sorted.begin(), &std::unique_ptr<TVirtualNode>::get);
    MergeSort(sorted, [&](const TVirtualNode* first, const TVirtualNode* second) {
        int result = 0;
        OnCompareNodes(*first, *second, column, result);
        return order == Qt::AscendingOrder ? result < 0 : result > 0;
    });

    // The selection and the focus belong to the rows, not to their places.
    std::vector<bool> wasSelected(m_nodes.size());
    for (const QItemSelectionRange& range : selectionModel()->selection())
        std::fill_n(wasSelected.begin() + range.top(), range.height(), true);
    const TVirtualNode* focused = FocusedNode();

    std::vector<std::unique_ptr<TVirtualNode>> nodes(m_nodes.size());
    QItemSelection selection;
    for (int index = 0, runStart = 0; index < RootNodeCount(); ++index) {
        const int oldIndex = std::exchange(sorted[index]->m_index, index);
        nodes[index] = std::move(m_nodes[oldIndex]);
        if (!wasSelected[oldIndex])
            runStart = index + 1;
        else if (index + 1 == RootNodeCount() || !wasSelected[sorted[index + 1]->m_index])
            selection.select(m_model->index(runStart, 0), m_model->index(index, ColumnCount() - 1));
    }
    m_nodes = std::move(nodes);

    const GuardLocker quiet(m_reordering);
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    if (focused) {
        const bool scrolled = hasAutoScroll();
        setAutoScroll(false);
        selectionModel()->setCurrentIndex(m_model->index(focused->Index(), FocusedColumn()),
                                          QItemSelectionModel::NoUpdate);
        setAutoScroll(scrolled);
    }
    viewport()->update();
}

void TVirtualStringTree::ToggleSort(int column)
{
    const bool reverse = column == m_sortColumn && m_sortDirection == Qt::AscendingOrder;
    m_sortColumn = column;
    m_sortDirection = reverse ? Qt::DescendingOrder : Qt::AscendingOrder;
    horizontalHeader()->viewport()->update();
    Sort(m_sortColumn, m_sortDirection);
}

void TVirtualStringTree::ForgetSort()
{
    m_sortColumn = NoColumn;
    horizontalHeader()->viewport()->update();
}

THitInfo TVirtualStringTree::GetHitTestInfoAt(QPoint position)
{
    const QModelIndex cell = indexAt(position);
    if (!cell.isValid())
        return {nullptr, columnAt(position.x() + (position.x() < FixedWidth() ? OffsetX() : 0))};
    TVirtualNode& node = Node(cell.row());
    return {&node, cell.column(),
            node.HasCheckBox && cell.column() == 0 && CheckBoxArea(visualRect(cell)).contains(position)};
}

QRect TVirtualStringTree::GetDisplayRect(const TVirtualNode& node, int column) const
{
    return visualRect(m_model->index(node.Index(), column));
}

/*
 * Measures how long a grid of 100,000 rows takes from its construction to its first painting, for
 * TVirtualStringTree and for a QTableView over a trivial model. Every round builds its grid from
 * nothing, and grab paints it without a visible window. Both take their texts from CellText, so
 * making the strings costs the same for each cell.
 */
#include "bench/Bench.h"

#include "ui/GridLook.h"

#include <QHeaderView>

namespace {

constexpr int Rows = 100'000;
constexpr int Columns = 7;
// Seven columns of 140 pixels take 980, which fits into the view's 1024, so all columns are in
// sight.
constexpr int ColumnWidth = 140;
constexpr QSize ViewSize(1024, 640);

QString CellText(int row, int column)
{
    // Gives each cell its own number: row 2, column 3 is 2 * 7 + 3 = 17. The last one is 699,999,
    // well within an int.
    return QString::number(row * Columns + column);
}

class TrivialModel : public QAbstractTableModel
{
public:
    int rowCount(const QModelIndex&) const override { return Rows; }
    int columnCount(const QModelIndex&) const override { return Columns; }
    QVariant data(const QModelIndex& cell, int role) const override
    {
        return role == Qt::DisplayRole ? CellText(cell.row(), cell.column()) : QVariant();
    }
};

void OpenOurs()
{
    TVirtualStringTree grid;
    grid.SetColumns({Columns, {"列", ColumnWidth}});
    ApplyGridLook(&grid);
    // The handlers are set before the nodes are asked for, so they are in place whenever a node is
    // first initialised.
    grid.OnInitNode = [](TVirtualNode& node) { node.HasCheckBox = true; };
    grid.OnGetText = [](const TVirtualNode& node, int column, QString& text) { text = CellText(node.Index(), column); };
    grid.SetRootNodeCount(Rows);
    grid.resize(ViewSize);
    grid.grab();
}

// With as many cells in sight as ours has.
void OpenBare()
{
    TrivialModel model;
    QTableView view;
    view.verticalHeader()->hide();
    view.verticalHeader()->setDefaultSectionSize(36);
    view.horizontalHeader()->setDefaultSectionSize(ColumnWidth);
    view.setModel(&model);
    view.resize(ViewSize);
    view.grab();
}

} // namespace

void GridOpen()
{
    Compare(
        "grid-open", [] { return Timed(OpenOurs); }, [] { return Timed(OpenBare); });
}

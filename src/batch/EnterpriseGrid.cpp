#include "batch/EnterpriseGrid.h"

#include "platform/Form.h"
#include "ui/GridLook.h"

#include <QCheckBox>
#include <QScrollBar>

namespace {

constexpr QColor clOddEnterprise = FromBgr(16579836);
constexpr int CheckColumnWidth = 28;
constexpr int ScrollBarRoom = 20;
constexpr int ReadableNameWidth = 140;

constexpr TEnterpriseColumn FirstColumns[] = {
    {"", CheckColumnWidth, TRowField::None},
    {"扣缴义务人编码", 200, TRowField::Code},
    {"企业名称", 180, TRowField::Name},
};
constexpr int FirstFigure = std::size(FirstColumns);

bool IsNumber(TRowField field)
{
    return field == TRowField::Income || field == TRowField::Tax || field == TRowField::Persons;
}

template <class Number>
int CompareNumbers(Number first, Number second)
{
    return (first > second) - (first < second);
}

} // namespace

void SetUpEnterpriseGrid(TVirtualStringTree* grid, QCheckBox* checkAll, std::span<const TEnterpriseColumn> figures)
{
    std::vector<TVirtualTreeColumn> columns;
    for (const auto part : {std::span<const TEnterpriseColumn>(FirstColumns), figures}) {
        for (const auto& [caption, width, field] : part)
            columns.push_back({caption, width, IsNumber(field) ? Qt::AlignRight : Qt::AlignLeft});
    }
    grid->SetColumns(std::move(columns));
    ApplyGridLook(grid, clOddEnterprise);
    grid->SetSelectionColor({});
    grid->OnHeaderClick = Bind(grid, &TVirtualStringTree::ToggleSort);

    // The box lies on the header, and stays with its column.
    const auto follow = [checkAll, home = checkAll->pos()](int offset) { checkAll->move(home - QPoint(offset, 0)); };
    QObject::connect(grid->horizontalScrollBar(), &QScrollBar::valueChanged, checkAll, Bind(grid, follow));
}

TRowField FieldOfColumn(std::span<const TEnterpriseColumn> figures, int column)
{
    if (column < 0 || column >= FirstFigure + std::ssize(figures))
        return TRowField::None;
    return (column < FirstFigure ? FirstColumns[column] : figures[column - FirstFigure]).Field;
}

QString FieldText(const TEnterpriseSBInfo& row, TRowField field)
{
    switch (field) {
    case TRowField::None:
        break;
    case TRowField::Code:
        return row.Code;
    case TRowField::Name:
        return row.Name;
    case TRowField::SourceSDYF:
        return row.SourceSDYF;
    case TRowField::Income:
        return row.Income.ToString();
    case TRowField::Tax:
        return row.Tax.ToString();
    case TRowField::Persons:
        return QString::number(row.Persons);
    case TRowField::StateText:
        return row.StateText;
    }
    return {};
}

int CompareRows(const TEnterpriseSBInfo& first, const TEnterpriseSBInfo& second, TRowField field)
{
    switch (field) {
    case TRowField::None:
        break;
    case TRowField::Code:
        return CompareText(first.Code, second.Code);
    case TRowField::Name:
        return CompareText(first.Name, second.Name);
    case TRowField::SourceSDYF:
        return CompareText(first.SourceSDYF, second.SourceSDYF);
    case TRowField::Income:
        return CompareNumbers(first.Income, second.Income);
    case TRowField::Tax:
        return CompareNumbers(first.Tax, second.Tax);
    case TRowField::Persons:
        return CompareNumbers(first.Persons, second.Persons);
    case TRowField::StateText:
        return CompareText(first.StateText, second.StateText);
    }
    return 0;
}

void FitColumns(TVirtualStringTree* grid, int designWidth, int figureCount)
{
    int rest = grid->width() - ScrollBarRoom;
    const auto give = [&](int column, int width) {
        grid->setColumnWidth(column, width);
        rest -= width;
    };
    const auto share = [&](int widthByDesign) { return grid->width() * widthByDesign / designWidth; };

    give(CheckColumn, CheckColumnWidth);
    give(CodeColumn, share(FirstColumns[CodeColumn].Width));
    for (int figure = 0; figure < figureCount; ++figure)
        give(FirstFigure + figure, share(figure < 3 ? 120 : 100)); // the fourth is a state
    // A further figure keeps its width, and is brought into view where the name can spare the room.
    if (const int further = grid->columnWidth(FirstFigure + figureCount); rest - further >= ReadableNameWidth)
        rest -= further;
    give(NameColumn, std::max(rest, 0));
}

bool AllChecked(TVirtualStringTree* grid)
{
    return grid->CheckedCount() == grid->RootNodeCount();
}

#include "ui/grid/f_VstGridView.h"

#include "platform/controls/RangeBar.h"
#include "tests/support/Input.h"
#include "tests/ui/grid/GridRows.h"
#include "ui/GridLook.h"
#include "ui/grid/PropertyEditLink.h"

#include <QApplication>
#include <QHeaderView>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class GridViewer : public testing::Test
{
protected:
    /// Columns of 120 pixels; the first shows "Name" and the others "Value".
    void AddColumns(int count)
    {
        for (int column = 0; column < count; ++column)
            AddColumn(grid, column == 0 ? "Name" : "Value", column == 0 ? skCount : skSum);
    }

    void Show(const std::vector<TVariant>& values)
    {
        window.resize(400, 300);
        grid.BuildColumns();
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        FillRows(grid, values);
        grid.RefreshData();
        QApplication::processEvents();
    }

    QPoint CellAt(int row, int column) { return tree->GetDisplayRect(tree->Node(row), column).center(); }
    void ClickCell(int row, int column)
    {
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, CellAt(row, column));
    }
    void ClickHeader(int column, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(tree->horizontalHeader()->viewport(), button, {}, {CellAt(0, column).x(), 10});
    }
    std::string Texts(int column)
    {
        QStringList texts;
        for (int row = 0; row < tree->RootNodeCount(); ++row)
            texts += tree->Text(row, column);
        return texts.join(',').toStdString();
    }
    QColor Background(int row, int column)
    {
        return tree->viewport()->grab().toImage().pixelColor(CellAt(row, column) + QPoint(40, 0));
    }
    static void Wheel(TVirtualStringTree* over)
    {
        QWheelEvent turn({5, 5}, {5, 5}, {}, {0, -120}, {}, {}, Qt::NoScrollPhase, false);
        QApplication::sendEvent(over->viewport(), &turn);
    }
    static QLineEdit* Editor() { return qobject_cast<QLineEdit*>(QApplication::focusWidget()); }
    TRangeBar* Bar(const char* name) { return static_cast<TRangeBar*>(window.findChild<QScrollBar*>(name)); }

    QWidget window;
    TVSTGridViewer grid{&window};
    TVirtualStringTree* tree = grid.Frame->vstMain();
    TVirtualStringTree* footer = grid.Frame->vstFooter();
    TRangeBar* vertical = Bar("RangeBar1");
    TRangeBar* horizontal = Bar("RangeBar2");
    const std::vector<TVariant> manyRows = std::vector<TVariant>(40, 1);
};

struct FailingForNine : TPropValueObject {
    TVariant GetPropValue(const Ref<IInterface>& row, const QString& name) override
    {
        const TVariant value = TPropValueObject::GetPropValue(row, name);
        return armed && value == TVariant(9) ? throw Exception("读取失败") : value;
    }
    bool armed = false;
};

} // namespace

TEST_F(GridViewer, NeedsAParentAndAVisibleColumn)
{
    EXPECT_THROW(TVSTGridViewer(nullptr), Exception);

    AddColumn(grid, "Value").Visible = false;
    FillRows(grid, {1});
    grid.BuildColumns();
    EXPECT_EQ(tree->RootNodeCount(), 0);
    EXPECT_EQ(tree->HeaderHeight(), 0);
    EXPECT_EQ(footer->RootNodeCount(), 0);
}

TEST_F(GridViewer, ShowsValuesBooleansAndSummaries)
{
    AddColumns(1);
    AddColumn(grid, "value").DisplayKind = dkBoolean;
    AddColumn(grid, "");
    Show({1, Text("TRUE"), Text("是"), 0, Text("yes"), Null});
    EXPECT_EQ(Texts(1), "是,是,是,否,否,否");
    EXPECT_EQ(Texts(2), ",,,,,");
    EXPECT_EQ(footer->Text(0, 0), "6");

    grid.Rows.clear();
    grid.RefreshData();
    EXPECT_EQ(tree->RootNodeCount(), 0);
    EXPECT_EQ(footer->Text(0, 0), "");
}

TEST_F(GridViewer, AHeaderClickSortsByTheColumnsSortType)
{
    AddColumns(2);
    AddColumn(grid, "Value").SortType = stText;
    Show({10, Text("b"), 9, Text("A"), Text("100")});
    QStringList sorted;
    grid.Events.OnSorted = [&](const TVSTColumn&, bool ascending) { sorted += ascending ? "up" : "down"; };

    ClickHeader(1, Qt::RightButton);
    EXPECT_EQ(Texts(1), "10,b,9,A,100");
    ClickHeader(1);
    EXPECT_EQ(Texts(1), "b,A,9,10,100");
    ClickHeader(1);
    EXPECT_EQ(Texts(1), "100,10,9,b,A");
    ClickHeader(2);
    EXPECT_EQ(Texts(1), "10,100,9,A,b");

    grid.Columns.Items(0)->SortType = stNone;
    ClickHeader(0);
    tree->OnHeaderClick(NoColumn);
    grid.Options.SetSorting(false);
    ClickHeader(1);
    EXPECT_EQ(sorted.join(' '), "up down up");

    grid.RefreshData();
    EXPECT_EQ(Texts(1), "10,b,9,A,100");
    QString field;
    std::uint8_t direction = 9;
    EXPECT_EQ(grid.GetDataSetAndColInfo(field, direction), 0);
    EXPECT_EQ(field, "Value");
    EXPECT_EQ(direction, SORT_ASCENDING);
}

TEST_F(GridViewer, TheOwnerComparesAndARowThatCannotBeReadEqualsAll)
{
    const Ref<FailingForNine> reader = Make<FailingForNine>();
    grid.SetValueReader(reader);
    AddColumn(grid, "Value").SortType = stEvent;
    grid.Events.OnCompare = [](const TVariant& first, const TVariant& second, int& result, const QString& field) {
        result = field == "VALUE" ? VarToInt(second) - VarToInt(first) : 0;
    };
    Show({1, 2, 3, 9});
    reader->armed = true;
    ClickHeader(0);
    reader->armed = false;
    EXPECT_EQ(Texts(0), "3,2,1,9");
}

TEST_F(GridViewer, PaintsByStyleAndEditability)
{
    AddColumns(2);
    grid.Columns.Items(0)->Color = clRed;
    grid.Columns.Items(1)->Editable = true;
    Show({1, 2, 3});
    EXPECT_EQ(Background(1, 0), clRed);

    grid.SetStyle(GRIDSTYLE_ZEBRA);
    EXPECT_EQ(QList({Background(0, 0), Background(1, 0), Background(2, 0)}), QList({clWhite, clZebraRow, clWhite}));
    EXPECT_EQ(footer->viewport()->grab().toImage().pixelColor(100, 10), FromBgr(16056063));
    grid.Editable = true;
    EXPECT_EQ(QList({Background(1, 0), Background(1, 1)}), QList({FromBgr(16382457), clWhite}));
}

TEST_F(GridViewer, CheckBoxesFollowTheSelectAllBoxAndSelectTheirRows)
{
    AddColumns(2);
    grid.Columns.Items(0)->SortType = stText;
    grid.Options.CheckBoxes = true;
    grid.Options.SetShowSelectAll(true);
    Show({1, 2, 3});
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, {14, CellAt(1, 0).y()});
    EXPECT_TRUE(tree->Selected(tree->Node(1)));
    EXPECT_EQ(tree->CheckedCount(), 1);
    ClickHeader(0);
    EXPECT_EQ(tree->SortColumn(), NoColumn);

    auto* selectAll = window.findChild<QCheckBox*>("chkSelectAll");
    ASSERT_EQ(window.childAt(selectAll->mapTo(&window, QPoint(7, 7))), selectAll);
    QTest::mouseClick(selectAll, Qt::LeftButton);
    EXPECT_EQ(std::pair(tree->CheckedCount(), tree->SelectedCount()), std::pair(3, 3));
    grid.Rows.clear();
    grid.RefreshData();
    EXPECT_FALSE(selectAll->isChecked());
}

TEST_F(GridViewer, BarsAppearOnlyWhenNeededAndReachTheLastCell)
{
    AddColumns(3);
    // Between the header and the footer there are 244 pixels, which 12 rows of 20 fit and 13 do not.
    for (const auto& [rows, needed] : {std::pair(2, false), std::pair(12, false), std::pair(13, true)}) {
        Show(std::vector<TVariant>(rows, 1));
        EXPECT_EQ(vertical->isVisible(), needed) << rows;
        EXPECT_FALSE(horizontal->isVisible());
    }
    Show({1, 2});
    EXPECT_EQ(tree->BevelEdges(), Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge);

    // The columns fit the window, but not beside the vertical bar.
    tree->setColumnWidth(1, 150);
    EXPECT_EQ(footer->columnWidth(1), 150);
    EXPECT_FALSE(horizontal->isVisible());
    Show(std::vector<TVariant>(14, 1));
    tree->setColumnWidth(1, 150);
    QTest::qWait(10);
    ASSERT_TRUE(vertical->isVisible() && horizontal->isVisible());
    EXPECT_EQ(footer->BevelEdges(), Qt::LeftEdge);

    vertical->triggerAction(QScrollBar::SliderToMaximum);
    horizontal->triggerAction(QScrollBar::SliderToMaximum);
    EXPECT_EQ(tree->GetDisplayRect(tree->Node(13), 2).bottomRight(), tree->viewport()->rect().bottomRight());
}

TEST_F(GridViewer, BarsTreesAndWheelKeepInStep)
{
    AddColumns(8);
    Show(manyRows);
    vertical->SetPosition(40.6f);
    EXPECT_EQ(tree->OffsetY(), -41);
    horizontal->SetPosition(30);
    EXPECT_EQ(std::pair(tree->OffsetX(), footer->OffsetX()), std::pair(-30, -30));

    Wheel(tree);
    EXPECT_LT(tree->OffsetY(), -41);
    EXPECT_EQ(vertical->Position(), -tree->OffsetY());
    Wheel(footer);
    EXPECT_LT(tree->OffsetX(), -30);
    EXPECT_EQ(footer->OffsetX(), tree->OffsetX());

    ClickCell(8, 2);
    for (int step = 0; step < 5; ++step)
        QTest::keyClick(tree, Qt::Key_Right);
    EXPECT_EQ(tree->OffsetX(), -tree->ScrollRange().width());
    EXPECT_EQ(footer->OffsetX(), tree->OffsetX());
    EXPECT_EQ(horizontal->Position(), -tree->OffsetX());
}

TEST_F(GridViewer, OnlyALeadingRunOfColumnsStaysInPlace)
{
    AddColumns(8);
    for (const int column : {0, 1, 3})
        grid.Columns.Items(column)->Fixed = true;
    grid.Columns.Items(1)->Color = clRed;
    Show({3, 1, 2});
    horizontal->SetPosition(200);

    EXPECT_EQ(tree->GetDisplayRect(tree->Node(0), 1).left(), 120);
    EXPECT_EQ(footer->GetDisplayRect(footer->Node(0), 1).left(), 120);
    EXPECT_EQ(tree->GetDisplayRect(tree->Node(0), 3).left(), 160);
    EXPECT_EQ(Background(0, 1), clRed);
    ClickHeader(1);
    EXPECT_EQ(tree->SortColumn(), 1);
    ClickCell(0, 1);
    EXPECT_EQ(tree->FocusedColumn(), 1);
    EXPECT_EQ(tree->OffsetX(), -200);

    QTest::keyClick(tree, Qt::Key_Right);
    EXPECT_EQ(tree->GetDisplayRect(tree->Node(0), 2).left(), 240) << "the focused cell must come out from beneath";
}

TEST_F(GridViewer, TheCellEditorShowsTheTextAndWritesNothingBack)
{
    AddColumns(2);
    Show({11, 22, 33});
    ClickCell(0, 1);
    EXPECT_FALSE(tree->IsEditing());
    ClickCell(0, 1);
    ASSERT_TRUE(QTest::qWaitFor(Editor));
    EXPECT_EQ(Editor()->geometry(), tree->GetDisplayRect(tree->Node(0), 1));
    QTest::keyClicks(Editor(), "9");
    EXPECT_EQ(Editor()->selectedText(), "11");

    QTest::keyClick(Editor(), Qt::Key_Down, Qt::ShiftModifier);
    QApplication::processEvents();
    EXPECT_EQ(tree->FocusedNode()->Index(), 0);
    ASSERT_TRUE(Editor());
    QTest::keyClick(Editor(), Qt::Key_Down);
    QApplication::processEvents();
    EXPECT_EQ(tree->FocusedNode()->Index(), 1);

    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        QTest::keyClick(tree, Qt::Key_F2);
        ASSERT_TRUE(Editor());
        EXPECT_EQ(Editor()->text(), "22");
        QTest::keyClick(Editor(), key);
        EXPECT_FALSE(tree->IsEditing());
        EXPECT_TRUE(tree->hasFocus());
    }
    EXPECT_EQ(Texts(1), "11,22,33");
}

TEST_F(GridViewer, AnEditableCellOpensAtOnceUnlessItsRowHasGone)
{
    AddColumns(2);
    grid.Editable = grid.Columns.Items(1)->Editable = true;
    Show({11, 22});
    Ref<IInterface> doubleClicked;
    grid.Events.OnCreateEditor = [&](const Ref<IInterface>& row, int, Ref<IVTEditLink>& link) {
        if (row != grid.Rows[0])
            link = Make<TPropertyEditLink>([&](const Ref<IInterface>& edited) { doubleClicked = edited; });
    };
    const auto opens = [&](int row, int column, bool refresh = false) {
        ClickCell(row, column);
        if (refresh) {
            grid.RefreshData();
            // As the start would arrive if a new row had taken the address of the clicked one.
            PostWindowMessage(grid.Frame->Handle(), WM_VST_STARTEDIT, WPARAM(&tree->Node(row)), column);
        }
        QApplication::processEvents();
        return tree->IsEditing();
    };
    EXPECT_FALSE(opens(1, 0));
    EXPECT_FALSE(opens(0, 1));
    EXPECT_FALSE(opens(1, 1, true));
    ASSERT_TRUE(opens(1, 1));
    QTest::mouseDClick(Editor(), Qt::LeftButton);
    EXPECT_TRUE(doubleClicked == grid.Rows[1]);
    grid.RefreshData();
    EXPECT_FALSE(tree->IsEditing());
}

TEST_F(GridViewer, TheScrollMessageReopensTheEditorAndABarClosesIt)
{
    AddColumns(8);
    Show(manyRows);
    ClickCell(1, 2);
    SendWindowMessage(tree->Handle(), WM_VST_SCROLL, 150);
    EXPECT_EQ(std::tuple(tree->OffsetX(), footer->OffsetX(), horizontal->Position()), std::tuple(-150, -150, 150));
    ASSERT_TRUE(Editor());
    EXPECT_EQ(Editor()->x(), 90);

    vertical->SetPosition(5);
    EXPECT_FALSE(tree->IsEditing());
    QTest::keyClick(tree, Qt::Key_F2); // left open, so that the grid is freed under it
    EXPECT_TRUE(tree->IsEditing());
}

/*
 * Tests the grid with real mouse and key events: rows made on demand, stable sorting, and ticks,
 * selection and focus that follow their rows. The fixture gives each row its starting number, so
 * the text of column 1 tells where a row has gone.
 */
#include "tests/support/Input.h"

#include <random>

namespace {

// Each row holds the index that it started with; column 1 shows it, and rows compare by it modulo 3.
class Grid : public testing::Test
{
protected:
    Grid()
    {
        grid.SetColumns({{"", 24}, {"number", 100}});
        grid.OnInitNode = [this](TVirtualNode& node) {
            ++made;
            node.Data = node.Index();
            node.HasCheckBox = true;
        };
        grid.OnGetText = [](const TVirtualNode& node, int, QString& text) { text.setNum(*node.As<int>()); };
        grid.OnCompareNodes = [](const TVirtualNode& first, const TVirtualNode& second, int, int& result) {
            result = *first.As<int>() % 3 - *second.As<int>() % 3;
        };
        grid.OnHeaderClick = [this](int column) { grid.ToggleSort(column); };
        grid.resize(300, 400);
        grid.show();
    }

    int made = 0;
    TVirtualStringTree grid;
};

TEST_F(Grid, MakesOnlyTheRowsThatItShows)
{
    grid.SetRootNodeCount(100'000);
    grid.grab();
    // The grid is 400 pixels high, so only a handful of the 100,000 rows may be initialised.
    EXPECT_GT(made, 5);
    EXPECT_LT(made, 20);
}

TEST_F(Grid, SortsStablyAndChecksAndSelectionStayWithTheirRows)
{
    grid.SetRootNodeCount(6);
    ClickCell(&grid, 4, 0);
    ClickCell(&grid, 2, 1);
    ClickHeader(&grid, 1);
    // Modulo 3 the rows compare as 0, 1, 2, 0, 1, 2. Equal rows keep their order in both
    // directions: 031425 ascending and 251403 descending.
    EXPECT_EQ(ColumnTexts(&grid, 1).join(""), "031425");
    ClickHeader(&grid, 1);
    EXPECT_EQ(ColumnTexts(&grid, 1).join(""), "251403");
    EXPECT_EQ(grid.CheckedCount(), 1);
    // Row 4 was ticked and row 2 selected; in the order 251403 they stand at positions 3 and 0.
    EXPECT_TRUE(grid.Node(3).Checked());
    EXPECT_EQ(grid.SelectedCount(), 1);
    EXPECT_EQ(grid.FirstSelected(), &grid.Node(0));
    EXPECT_EQ(grid.FocusedNode(), &grid.Node(0));
}

TEST_F(Grid, LosesNoRowUnderAComparisonThatIsNoOrder)
{
    grid.SetRootNodeCount(1000);
    std::minstd_rand random(1);
    // The answers contradict each other, which std::sort does not allow. The order may be
    // anything, but each of the 1000 rows must still be there once.
    grid.OnCompareNodes = [&](auto&, auto&, int, int& result) { result = int(random() % 3) - 1; };
    grid.Sort(1, Qt::AscendingOrder);
    const QStringList texts = ColumnTexts(&grid, 1);
    EXPECT_EQ(QSet(texts.begin(), texts.end()).size(), 1000);
}

TEST_F(Grid, ClickNeedsPressAndReleaseOnOneCell)
{
    int clicks = 0;
    grid.OnClick = [&] { ++clicks; };
    grid.SetRootNodeCount(3);
    QTest::mousePress(grid.viewport(), Qt::LeftButton, {}, CellRect(&grid, 0, 1).center());
    // The release falls on the row below the press, so it counts as no click.
    QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, CellRect(&grid, 1, 1).center());
    EXPECT_EQ(clicks, 0);
    DoubleClickCell(&grid, 2, 1);
    // A double click reports only one click, and it leaves the focus on row 2, which Space then
    // ticks.
    EXPECT_EQ(clicks, 1);
    QTest::keyClick(&grid, Qt::Key_Space);
    EXPECT_TRUE(grid.Node(2).Checked());
}

} // namespace

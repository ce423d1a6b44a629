/*
 * Drives the batch screen as a user would, pressing buttons, ticking rows and clicking headers,
 * then reads back its grid, badges and labels. Open loads the steps, and a button or a finished
 * run changes the current one. The hooks of the service filter the enterprises or throw in the
 * middle of a load or run, so they have to be set before the action they are meant for. The host
 * records messages, log entries, exceptions and data sent to it. These records grow through a
 * test, so a check expects all entries so far or empties the list with std::exchange.
 */
#include "host/f_BusinessIntf.h"
#include "refhost/services/Managers.h"
#include "tests/batch/BatchFixture.h"
#include "ui/f_GSTavikHint.h"

#include <QApplication>
#include <QCheckBox>

using namespace refhost;

namespace {

class BatchScreenTest : public BatchFixture
{
protected:
    static QStringList BalloonLines()
    {
        // The balloon is a window of its own, so it is looked for among the top level widgets. A
        // hidden one counts as absent.
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* balloon = dynamic_cast<TCustomHint*>(window); balloon && balloon->isVisible())
                return balloon->Lines();
        }
        return {};
    }

    bool HasRedText(int row) const
    {
        // Only the middle line of pixels in the name's cell is read. White and black have equal
        // red and green, a difference of 0, so neither passes the limit of 150, while pure red
        // passes with 255.
        const QImage cell = Grid()->viewport()->grab(CellRect(Grid(), row, NameColumn)).toImage();
        for (int x = 0; x < cell.width(); ++x) {
            if (const QColor pixel = cell.pixelColor(x, cell.height() / 2); pixel.red() > pixel.green() + 150)
                return true;
        }
        return false;
    }

    /// The step pictures that the screen shows, by their files: "steps-2" for the second step as the current one.
    QString StepPictures() const
    {
        QStringList shown;
        for (const char* name : {"imgBGK", "imgBGSC"}) {
            QWidget* picture = Child(screen, name);
            if (!picture->isVisible())
                continue;
            // The grabbed widget and the loaded file may differ in pixel format, so both are
            // brought to RGB32 before they are compared. A picture that equals none of the four
            // files adds no name.
            const QImage image = picture->grab().toImage().convertToFormat(QImage::Format_RGB32);
            for (int step = 1; step <= 4; ++step) {
                const QString file = Format("steps-%d", step);
                if (image == QImage(":/pictures/" + file + ".png").convertToFormat(QImage::Format_RGB32))
                    shown += file;
            }
        }
        return shown.join(' ');
    }
};

// With emptySteps 1 the filter mode >= 1 drops the enterprises of the first step, so its badge
// falls from 3 to 0 and the screen opens on declaring. With 4 no mode passes, and the screen still
// opens, on the output step, with four zero badges and no run button.
TEST_F(BatchScreenTest, OpensOnTheFirstStepThatHasWork)
{
    const struct {
        int emptySteps;
        TQYStep step;
        const char* badges;
        const char* button;
        const char* picture;
        int buttonWidth; // to fit the caption
    } cases[] = {
        {0, QYSTEP_BB, "3 4 1 1", "批量生成报表", "steps-1", 122},
        {1, QYSTEP_SB, "0 4 1 1", "批量申报", "steps-2", 106},
        {2, QYSTEP_FK, "0 0 1 1", "批量反馈", "steps-3", 106},
        {4, QYSTEP_BGSC, "0 0 0 0", "", "steps-4", 0},
    };
    for (const auto& each : cases) {
        service->afterCheck = [&](int, TQYMode mode, bool& belongs) { belongs = belongs && mode >= each.emptySteps; };
        Open();
        EXPECT_EQ(Step(), each.step);
        EXPECT_EQ(Badges(), each.badges);
        EXPECT_EQ(Child(screen, "btnSure")->isVisible() ? Label("lblSure") : "", each.button);
        EXPECT_EQ(Child(screen, "btnPLExport")->isVisible(), each.step == QYSTEP_BGSC);
        EXPECT_EQ(StepPictures(), each.picture);
        if (each.buttonWidth > 0) {
            EXPECT_EQ(Child(screen, "btnSure")->width(), each.buttonWidth);
        }
        EXPECT_EQ(Child<QCheckBox>(Grid(), "chkAll")->isChecked(), false) << "with nothing ticked, or no rows";
        EXPECT_EQ(Child<QLabel>(Frame(Step()), "lblSDYF")->text(), "2026年11月");
        host.Close(screen);
    }
    EXPECT_EQ(host.waitTexts, QStringList(4, "正在加载数据"));
    EXPECT_EQ(host.usageEvents, QStringList(4, "PLCL"));
    EXPECT_EQ(host.copyData, QStringList(4, "1302 batch"));
    EXPECT_EQ(host.Received(WM_HOST_DATACHANGED), QList<LPARAM>(4, DATACHANGED_BATCH));
}

TEST_F(BatchScreenTest, StaysShutWhenTheHostRefusesOrLacksAService)
{
    // Refuses a single parameter string, so that the later openings get past the menu and reach
    // the checks for services.
    struct ClosedMenu : MenuManager {
        bool CanOpenMenu(const QString& params) override { return params != "locked"; }
    };
    host.services->Set<IMenuManager>(Make<ClosedMenu>());
    EXPECT_FALSE(host.Open(BatchScreen, "locked"));
    EXPECT_EQ(host.log, QStringList());

    // A refusal by the menu leaves the log empty, but an absent service is logged. Emptying the
    // log here lets the next opening be judged by its own entry.
    host.services->Set<IPLCLDQYYWK>(nullptr);
    EXPECT_FALSE(host.Open(BatchScreen));
    EXPECT_EQ(std::exchange(host.log, {}), QStringList{"[ShowTaxBatchProcess]创建批量处理业务接口失败！"});
    host.services->Set<IRDCJManager>(nullptr);
    EXPECT_FALSE(host.Open(BatchScreen));
    EXPECT_TRUE(std::exchange(host.log, {}).last().startsWith("[ShowTaxBatchProcess]"));
    EXPECT_TRUE(Application->Forms().isEmpty());
}

// Sorted as text, 1017834.00 would come first, because "1" precedes "4"; as a number it comes
// last. The run has to follow the rows as the grid shows them, not the order of loading or
// ticking.
TEST_F(BatchScreenTest, SortsAmountsAsNumbersAndProcessesTheTickedRowsInTheOrderShown)
{
    Open();
    Press("imgSB");
    Run();
    EXPECT_EQ(host.messages, QStringList{"请选中一家企业进行操作"});
    EXPECT_EQ(host.progressTexts, QStringList());
    EXPECT_EQ(Buttons(), "批量申报");

    // Tick flips the check of the rows it is given. These two must survive the sorting below, for
    // the third one brings the count to 3 of 4.
    Tick({LargeAgent, RefusedAgent});
    ClickHeader(Grid(), 3);
    EXPECT_EQ(ColumnTexts(Grid(), 3), (QStringList{"41398.00", "49530.00", "60195.00", "1017834.00"}));
    ClickHeader(Grid(), NameColumn);
    ClickHeader(Grid(), NameColumn); // 云杉, 远帆, 青松, 长河
    EXPECT_EQ(Agents(Grid()), (QList<int>{ApprovedAgent, RefusedAgent, ToBeRefusedAgent, LargeAgent}));
    Tick({ApprovedAgent});
    EXPECT_EQ(Label("lblTotal"), "3/4");

    // Reads the feedback badge just before each enterprise is processed. It starts at 1 and has
    // risen by one for every enterprise already sent, so the badges must be kept current during
    // the run and not only at its end.
    QStringList badges;
    service->beforeProcess = [&](int) { badges += Label("lblFK"); };
    Run();
    EXPECT_EQ(service->processed, (QList<int>{ApprovedAgent, RefusedAgent, LargeAgent}));
    // Positions are whole percentages with the fraction dropped: 1 of 3 is 33, 2 of 3 is 66, 3 of
    // 3 is 100.
    EXPECT_EQ(host.progressPositions, (QList<int>{33, 66, 100}));
    EXPECT_EQ(host.progressTexts.last(), "正在处理第3家企业，共3家企业");
    EXPECT_EQ(badges, (QStringList{"1", "2", "3"}));
    EXPECT_EQ(host.Stored(ToBeRefusedAgent).state, SBSTATE_NOT_SENT);
    EXPECT_EQ(Step(), QYSTEP_FK);
    // Three left the declare step, 4 - 3 = 1, and joined the feedback step, 1 + 3 = 4. The other
    // two badges keep their counts.
    EXPECT_EQ(Badges(), "3 1 4 1");
}

// Figures of a varying number of digits, whose texts would sort otherwise: 9, 10, 200, 3000, 45, ...
Money FigureOf(int agentId, int column)
{
    // The index moves by 5 for each column and wraps at 13, so agent 4 gets 45, 5000 and 10 for
    // columns 0, 1 and 2. The 13 figures all differ, so two agents whose ids lie less than 13
    // apart never tie within a column.
    static const int figures[] = {9, 10, 200, 3000, 45, 7, 81, 600, 12, 5000, 3, 70, 400};
    return Yuan(figures[(agentId + column * 5) % std::size(figures)]);
}

TEST_F(BatchScreenTest, SortsEveryFigureOfEveryStepAsANumber)
{
    for (const DeclarationRecord& stored : host.books.DeclarationsOfMonth(WorkingMonth)) {
        DeclarationRecord declaration = stored;
        declaration.income = FigureOf(declaration.key.agentId, 0);
        declaration.payable = FigureOf(declaration.key.agentId, 1);
        declaration.personTimes = int(FigureOf(declaration.key.agentId, 2).ToDouble());
        host.books.Save(declaration);
    }
    // The first step shows the wages to copy, so one enterprise gets more than ten people.
    for (const int agentId : {DepartmentAgent, NoTaxAgent, PlainAgent}) {
        host.database.Run("UPDATE kjsdsbgb SET sre = ?, sjynse = ? WHERE kjywrid = ? AND sdyf = '202610'",
                          {FigureOf(agentId, 0).ToDouble(), qint64(FigureOf(agentId, 1).Scaled()), agentId});
    }
    // The copies go through a temporary table so that they can be changed before they return. With
    // id cleared they do not carry the ids of their sources, and the shift by 1000 gives each an
    // nsrid other than its source's.
    host.database.Run("CREATE TEMP TABLE copied AS SELECT * FROM kjsdsbgb WHERE kjywrid = ? AND sdyf = '202610'",
                      {PlainAgent});
    host.database.Run("UPDATE copied SET id = NULL, nsrid = nsrid + 1000");
    host.database.Run("INSERT INTO kjsdsbgb SELECT * FROM copied");
    Open();
    ASSERT_EQ(Step(), QYSTEP_BB);
    for (const int column : {4, 5, 6})
        ExpectSortedAsNumbers(Grid(), column);
    for (const TQYStep step : {QYSTEP_SB, QYSTEP_FK, QYSTEP_BGSC}) {
        // Only the declare step is chosen by its button. The next two are reached by running the
        // step before with every row ticked, which also gives them rows to sort.
        if (step == QYSTEP_SB)
            Press("imgSB");
        ASSERT_EQ(Step(), step); // a run goes on to the next step
        for (const int column : {3, 4, 5})
            ExpectSortedAsNumbers(Grid(), column);
        if (step != QYSTEP_BGSC) {
            TickAll();
            Run();
        }
    }
    host.results.clear();
}

// The months that the wages would be copied from, in an order that no other column gives the rows.
TEST_F(BatchScreenTest, SortsTheGenerateStepsSourceMonthsByMonth)
{
    // Without its later wage rows an agent's source month moves back: to August for NoTaxAgent and
    // September for DepartmentAgent, while PlainAgent keeps October. The months are six digits
    // with the year first, so their order as text is their order in time.
    for (const auto& [agentId, latest] : {std::pair{NoTaxAgent, "202608"}, {DepartmentAgent, "202609"}})
        host.database.Run("DELETE FROM kjsdsbgb WHERE kjywrid = ? AND sdyf > ?", {agentId, latest});
    Open();
    ASSERT_EQ(Step(), QYSTEP_BB);
    const int month = NameColumn + 1;
    ASSERT_EQ(Grid()->Column(month).Text, "数据来源月份");
    const QList<int> ascending{NoTaxAgent, DepartmentAgent, PlainAgent};
    const QList<int> descending(ascending.rbegin(), ascending.rend());
    // Shows first that no other column gives either order, in either direction. Otherwise the
    // order found after the click on the month could as well come from another column.
    for (int column = CodeColumn; column < Grid()->ColumnCount(); ++column) {
        if (column == month)
            continue;
        for (int click = 0; click < 2; ++click) {
            ClickHeader(Grid(), column);
            EXPECT_TRUE(Agents(Grid()) != ascending && Agents(Grid()) != descending) << column;
        }
    }
    ClickHeader(Grid(), month);
    EXPECT_EQ(ColumnTexts(Grid(), month), (QStringList{"2026年08月", "2026年09月", "2026年10月"}));
    EXPECT_EQ(Agents(Grid()), ascending);
    ClickHeader(Grid(), month);
    EXPECT_EQ(Agents(Grid()), descending);
}

// The month's list of declarations begins with enterprise 1's, which is to be sent: with tax or without, it counts.
TEST_F(BatchScreenTest, CountsTheTaxCasesFromTheFirstDeclarationOfTheMonth)
{
    host.books.Generate({FourReportsAgent, WorkingMonth, REPORT_SB0603});
    // The test rests on this index of 0: a count that began at the second declaration would miss
    // exactly this enterprise.
    ASSERT_EQ(GetSBInfo()->GetSBListOfSDYF(WorkingMonth, -1)->IndexOfKjywr(FourReportsAgent), 0);
    // With ApprovedAgent's tax at zero both counters are above 0 in both cases. A first payable of
    // 0 gives 2 without tax and 3 with it, and 0.01 gives 1 and 4. Either way they add up to the 5
    // of the badge.
    DeclarationRecord last = host.Stored(ApprovedAgent);
    last.payable = Money();
    host.books.Save(last);
    const struct {
        Money payable;
        const char* counters;
    } cases[] = {
        {Money(), "2户税款为0 3户有税款"},
        {Yuan(0.01), "1户税款为0 4户有税款"},
    };
    for (const auto& [payable, counters] : cases) {
        DeclarationRecord first = host.Stored(FourReportsAgent);
        first.payable = payable;
        host.books.Save(first);
        Open();
        Press("imgSB");
        ASSERT_EQ(Agents(Grid()).first(), FourReportsAgent);
        EXPECT_EQ(Label("lblSK0") + ' ' + Label("lblSK"), QString(counters));
        EXPECT_EQ(Label("lblSB"), "5");
        host.Close(screen);
    }
}

// Each enterprise's figures differ from each other's and from its own: income and tax, person-times and taxpayers. In
// the month copied from, one of the last enterprise's people has two wage rows.
TEST_F(BatchScreenTest, ShowsEveryFigureOfTheFirstAMiddleAndTheLastRowOfEachStep)
{
    host.books.Generate({FourReportsAgent, WorkingMonth, REPORT_SB0603});
    for (const DeclarationRecord& stored : host.books.DeclarationsOfMonth(WorkingMonth)) {
        DeclarationRecord declaration = stored;
        const int agentId = declaration.key.agentId;
        // For agent 1 this gives an income of 1111.50, a tax of 11.07 and 21 person-times, but 1
        // taxpayer. The count column must read 21, so a mix-up of the two counts cannot pass.
        declaration.income = Yuan(agentId * 1111 + 0.5);
        declaration.payable = Yuan(agentId * 11 + 0.07);
        declaration.personTimes = agentId + 20;
        declaration.taxpayers = agentId;
        if (agentId == IncompleteStaffAgent) { // so that the feedback and the output step start with different counts
            declaration.state = SBSTATE_PAID;
            declaration.feedbackResult = FKRESULT_SUCCESS;
        }
        host.books.Save(declaration);
    }
    host.database.Run("CREATE TEMP TABLE twice AS SELECT * FROM kjsdsbgb WHERE kjywrid = ? AND sdyf = '202610' LIMIT 1",
                      {PlainAgent});
    host.database.Run("UPDATE twice SET id = NULL, sre = 100, sjynse = 30000");
    host.database.Run("INSERT INTO kjsdsbgb SELECT * FROM twice");
    // Of five rows this takes those at 0, 2 and 4, of three rows all of them. An empty grid would
    // ask for row -1, so each stage needs rows.
    const auto shown = [&] {
        const int rows = Grid()->RootNodeCount();
        QStringList texts;
        for (const int row : {0, rows / 2, rows - 1})
            texts += RowTexts(Grid(), row);
        return texts;
    };
    // The stages build on one another in one open screen, so their order matters. Declaring two
    // enterprises turns the badges "3 5 1 2" into "3 3 3 2", and the feedback for all three turns
    // them into "3 3 0 5".
    const struct {
        std::function<void()> action;
        TQYStep step;
        QStringList rows;
        QString bar; // the badges, the count of ticked rows and the buttons
        QList<int> byName;
    } stages[] = {
        {[] {},
         QYSTEP_BB,
         {"TEST00000000000011|示例星野科技有限公司|2026年10月|64395.00|684.07|6",
          "TEST00000000000012|示例晨光制造有限公司|2026年10月|13620.00|0.00|4",
          "TEST00000000000013|示例长河餐饮有限公司|2026年10月|57180.00|657.15|5"},
         "3 5 1 2, 0/3, 批量生成报表",
         {PlainAgent, NoTaxAgent, DepartmentAgent}},
        {[&] { Press("imgSB"); },
         QYSTEP_SB,
         {"TEST00000000000001|示例晨光科技有限公司|1111.50|11.07|21",
          "TEST00000000000004|示例青松物流有限公司|4444.50|44.07|24",
          "TEST00000000000009|示例云杉建材有限公司|9999.50|99.07|29"},
         "3 5 1 2, 0/5, 批量申报",
         {LargeAgent, FourReportsAgent, ToBeRefusedAgent, RefusedAgent, ApprovedAgent}},
        {[&] {
             Tick({FourReportsAgent, ApprovedAgent});
             Run();
         },
         QYSTEP_FK,
         {"TEST00000000000001|示例晨光科技有限公司|1111.50|11.07|21|未反馈",
          "TEST00000000000007|示例北辰设计有限公司|7777.50|77.07|27|未反馈",
          "TEST00000000000009|示例云杉建材有限公司|9999.50|99.07|29|未反馈"},
         "3 3 3 2, 0/3, 批量反馈",
         {AwaitingAgent, FourReportsAgent, ApprovedAgent}},
        {[&] {
             TickAll();
             Run();
         },
         QYSTEP_BGSC,
         {"TEST00000000000001|示例晨光科技有限公司|1111.50|11.07|21",
          "TEST00000000000008|示例金穗渔业有限公司|8888.50|88.07|28",
          "TEST00000000000010|示例东篱文化有限公司|11110.50|110.07|30"},
         "3 3 0 5, 0/5, 批量打印 批量导出",
         {AwaitingAgent, FourReportsAgent, IncompleteStaffAgent, DeclaredAgent, ApprovedAgent}},
    };
    Open();
    for (const auto& [action, step, rows, bar, byName] : stages) {
        SCOPED_TRACE(step);
        action();
        ASSERT_EQ(Step(), step);
        EXPECT_EQ(shown(), rows);
        EXPECT_EQ(QStringList({Badges(), Label("lblTotal"), Buttons()}).join(", "), bar);

        // Sorting the ids gives the expected code order, because ids and codes rise together here.
        // The first click on a column must sort upwards and the second downwards, whatever the
        // sorting was before.
        QList<int> byCode = Agents(Grid());
        std::ranges::sort(byCode);
        for (const auto& [column, ascending] : {std::pair(CodeColumn, byCode), std::pair(NameColumn, byName)}) {
            for (const bool up : {true, false}) {
                ClickHeader(Grid(), column);
                QList<int> expected = ascending;
                if (!up)
                    std::ranges::reverse(expected);
                EXPECT_EQ(Agents(Grid()), expected) << "column " << column << (up ? " up" : " down");
            }
        }
    }
    host.results.clear();
}

TEST_F(BatchScreenTest, StaysAfterAFailedGenerationWithItsEnterpriseTickedAndFirst)
{
    // A taxpayer with nothing but a name makes the generation fail for PlainAgent. Its row then
    // moves from the last place to the first and keeps its tick.
    host.books.AddTaxpayer(PlainAgent, {.name = "无证"});
    Open();
    EXPECT_EQ(ColumnTexts(Grid(), 3), QStringList(3, "2026年10月"));
    Tick({PlainAgent});
    Run();
    EXPECT_TRUE(host.results.at(0).text.startsWith("生成报表结果汇总信息，成功0家，失败1家"));
    EXPECT_TRUE(host.results.at(0).text.contains("示例长河餐饮有限公司[正常工资薪金]数据处理如下：\r\n以下人员"));
    EXPECT_EQ(Step(), QYSTEP_BB);
    EXPECT_EQ(Agents(Grid()), (QList<int>{PlainAgent, DepartmentAgent, NoTaxAgent}));
    EXPECT_TRUE(Grid()->Node(0).Checked());
    EXPECT_EQ(Label("lblTotal"), "1/3");
}

TEST_F(BatchScreenTest, SkipsEmptyStepsAndComesRoundToDeclaring)
{
    // Only declaring has enterprises, so after the run the screen finds the other steps empty and
    // comes back to where it was. The hook also keeps the enterprise just sent out of the
    // feedback, whose badge stays 0.
    service->afterCheck = [](int, TQYMode mode, bool& belongs) { belongs = belongs && mode == QYMODE_SB; };
    Open();
    Tick({LargeAgent});
    Run();
    EXPECT_EQ(Step(), QYSTEP_SB);
    EXPECT_EQ(Badges(), "0 3 0 0");
    host.Close(screen);

    // With nothing to declare, a generation goes on to the feedback.
    service->afterCheck = [](int, TQYMode mode, bool& belongs) { belongs = belongs && mode != QYMODE_SB; };
    Open();
    Tick({NoTaxAgent});
    Run();
    EXPECT_EQ(Step(), QYSTEP_FK);
}

TEST_F(BatchScreenTest, CheckAllFollowsTheRowsAndTakesTheKeyboard)
{
    Open();
    auto* all = Child<QCheckBox>(Grid(), "chkAll");
    Tick({DepartmentAgent, NoTaxAgent, PlainAgent});
    EXPECT_TRUE(all->isChecked());
    Tick({NoTaxAgent});
    EXPECT_FALSE(all->isChecked());
    EXPECT_EQ(Label("lblTotal"), "2/3");
    for (const char* total : {"3/3", "0/3"}) {
        QTest::keyClick(all, Qt::Key_Space);
        EXPECT_EQ(Label("lblTotal"), total);
    }
}

TEST_F(BatchScreenTest, NothingThatTheProgressWindowLetsThroughDisturbsARun)
{
    Open();
    Press("imgSB");
    Tick({LargeAgent, ApprovedAgent});
    int waits = 0;
    // Called while the run waits. If the inner Run were let through, it would process enterprises
    // again and bring further waits, so the exact list and the count of 3 below show that it was
    // turned away.
    host.whileWaiting = [&] {
        ++waits;
        Run();
        Press("imgSB");
        Press("imgBB");
        ClickHeader(Grid(), CodeColumn);
        TickAll();
    };
    Run();
    EXPECT_EQ(service->processed, (QList<int>{LargeAgent, ApprovedAgent}));
    EXPECT_EQ(waits, 3);
    EXPECT_EQ(host.messages, QStringList(3, "请不要频繁切换状态"));
    EXPECT_EQ(Step(), QYSTEP_FK);
}

TEST_F(BatchScreenTest, ClosingStopsARunBeforeTheNextEnterprise)
{
    Open();
    Press("imgSB");
    TickAll();
    // The request to close arrives in the middle of the run, after two of the four ticked
    // enterprises. The third must not be started, and the host must be told of the closing once.
    host.whileWaiting = [&] {
        if (service->processed.size() == 2)
            SendWindowMessage(screen->Handle(), WM_HOST_CLOSEFORM);
    };
    Run();
    host.Settle();
    EXPECT_EQ(service->processed, (QList<int>{LargeAgent, ToBeRefusedAgent}));
    EXPECT_EQ(host.copyData, QStringList{"1302 batch"});
}

TEST_F(BatchScreenTest, ClosingStopsTheFirstLoad)
{
    int tested = 0;
    // Runs inside Open, so it relies on screen being set before the loading starts. The count
    // stays at 2 because closing ends the load before a third check.
    service->afterCheck = [&](int, TQYMode, bool&) {
        if (++tested == 2)
            screen->Close();
    };
    Open();
    EXPECT_EQ(tested, 2);
    EXPECT_TRUE(Application->Forms().isEmpty());
}

TEST_F(BatchScreenTest, AFailureInARunLeavesOnlyTheUnsentInTheGrid)
{
    Open();
    Press("imgSB");
    TickAll();
    // The rows come in the order LargeAgent, ToBeRefusedAgent, RefusedAgent, ApprovedAgent, so two
    // are sent before the exception. The hook throws before the service does any work, which
    // leaves RefusedAgent unsent and in the grid.
    service->beforeProcess = [](int agentId) {
        if (agentId == RefusedAgent)
            throw Exception("断网");
    };
    host.failingProgress = "EndStep"; // must not hide the failure that ended the run
    Run();
    EXPECT_EQ(std::exchange(host.exceptions, {}), QStringList{"断网"});
    EXPECT_EQ(std::exchange(host.log, {}), QStringList{"[TEnterpriseMgr.EndProgress]EndStep failed"});
    EXPECT_EQ(Agents(Grid()), (QList<int>{RefusedAgent, ApprovedAgent}));
    EXPECT_EQ(Label("lblTotal"), "0/2");
    EXPECT_EQ(Buttons(), "批量申报");
    Press("imgFK");
    EXPECT_EQ(Step(), QYSTEP_FK);
}

TEST_F(BatchScreenTest, AProgressThatCannotEndFailsTheRunAndStillClosesItsWindow)
{
    Open();
    Press("imgSB");
    Tick({LargeAgent});
    // Nothing else has failed here, so the exception from EndStep is the one reported and not just
    // logged. The declaration was sent before the progress ended and keeps its new state.
    host.failingProgress = "EndStep";
    Run();
    EXPECT_EQ(std::exchange(host.exceptions, {}), QStringList{"EndStep failed"});
    EXPECT_EQ(host.openProgressWindows, 0);
    EXPECT_TRUE(host.results.empty()) << "no summary of a run that failed";
    EXPECT_EQ(host.Stored(LargeAgent).state, SBSTATE_NO_FEEDBACK);
    Press("imgFK");
    EXPECT_EQ(Step(), QYSTEP_FK);
}

TEST_F(BatchScreenTest, AFailedLoadLocksNothing)
{
    // Throws at every load of the declare step, both in Open and at the button below. The first
    // failure arrives as an exception, the second is written to the log.
    service->afterCheck = [](int agentId, TQYMode mode, bool&) {
        if (mode == QYMODE_SB && agentId == RefusedAgent)
            throw Exception("读取失败");
    };
    Open();
    EXPECT_EQ(std::exchange(host.exceptions, {}), QStringList{"读取失败"});
    EXPECT_FALSE(host.waitWindowOpen);
    // The request to tick an enterprise shows that the run was not turned away as busy after the
    // failed load.
    Run();
    EXPECT_EQ(host.messages, QStringList{"请选中一家企业进行操作"});

    Press("imgSB");
    EXPECT_EQ(std::exchange(host.log, {}), QStringList{"[TfrmPLQYCLBase.QYStateExchange]"});
    EXPECT_EQ(Label("lblTotal"), "0/0");
    Press("imgFK");
    EXPECT_EQ(Agents(Grid()), QList<int>{AwaitingAgent});
}

TEST_F(BatchScreenTest, AFeedbackRowWithoutADeclarationHasNoStateAndFails)
{
    service->afterCheck = [](int agentId, TQYMode mode, bool& belongs) {
        belongs = belongs || (mode == QYMODE_FK && agentId == PlainAgent);
    };
    Open();
    Press("imgFK");
    EXPECT_EQ(ColumnTexts(Grid(), 6), (QStringList{"未反馈", ""}));
    TickAll();
    Run();
    EXPECT_TRUE(host.results.at(0).text.startsWith("获取反馈结果汇总信息，申报成功1家，申报失败1家"));
}

TEST_F(BatchScreenTest, FeedbackSumsUpSuccessesOrFailuresAloneAndStaysWhileEnterprisesAreLeft)
{
    service->afterCheck = [](int agentId, TQYMode mode, bool& belongs) {
        belongs = belongs || (mode == QYMODE_FK && agentId == PlainAgent);
    };
    Open();
    Press("imgFK");
    // Only one of the two rows is processed, so the one added by the hook is left and the screen
    // stays on this step. The output badge still rises, from 1 to 2.
    Tick({AwaitingAgent});
    Run();
    EXPECT_TRUE(host.results.at(0).text.startsWith("获取反馈结果汇总信息，申报成功1家，申报失败0家"));
    EXPECT_EQ(Step(), QYSTEP_FK);
    EXPECT_EQ(Agents(Grid()), QList<int>{PlainAgent});
    EXPECT_EQ(Badges(), "3 4 1 2"); // the output step has all that the tax office has accepted

    Tick({PlainAgent});
    Run();
    EXPECT_TRUE(host.results.at(1).text.startsWith("获取反馈结果汇总信息，申报成功0家，申报失败1家"));
}

// Amounts and counts stand on the right, codes, names, months and states on the left.
TEST_F(BatchScreenTest, AlignsTheFiguresOfEveryStepRight)
{
    // Each letter is a column, beginning with the check box at 0. Generating has one more L for
    // the source month, and feedback ends with an L for the state.
    const struct {
        const char* button;
        const char* alignments;
    } steps[] = {
        {"imgBB", "LLLLRRR"},
        {"imgSB", "LLLRRR"},
        {"imgFK", "LLLRRRL"},
        {"imgBGSCBtn", "LLLRRR"},
    };
    Open();
    for (const auto& [button, alignments] : steps) {
        Press(button);
        QString shown;
        for (int column = 0; column < Grid()->ColumnCount(); ++column)
            shown += Grid()->Column(column).Alignment & Qt::AlignRight ? 'R' : 'L';
        EXPECT_EQ(shown, alignments) << button;
    }
}

TEST_F(BatchScreenTest, ARefusedEnterpriseIsRedAndTellsWhy)
{
    Open();
    Press("imgSB");
    EXPECT_TRUE(HasRedText(RowOf(RefusedAgent)));
    EXPECT_FALSE(HasRedText(RowOf(LargeAgent)));

    for (int again = 0; again < 2; ++again) {
        ClickCell(Grid(), RowOf(RefusedAgent), NameColumn);
        EXPECT_EQ(BalloonLines().join(""), host.Stored(RefusedAgent).feedbackMessage);
    }
    ClickCell(Grid(), RowOf(RefusedAgent), CodeColumn);
    EXPECT_EQ(BalloonLines(), QStringList());
    ClickCell(Grid(), RowOf(LargeAgent), NameColumn);
    EXPECT_EQ(BalloonLines(), QStringList());

    // The balloon is open when the screen closes. Being a window of its own it could outlive the
    // screen, so no top level widget may remain.
    ClickCell(Grid(), RowOf(RefusedAgent), NameColumn);
    host.Close(screen);
    EXPECT_EQ(QApplication::topLevelWidgets().size(), 0);
}

TEST_F(BatchScreenTest, SharesTheGridsWidthAmongTheColumns)
{
    // The columns in view add up to the grid's width less 20: at 906 the declare step has 28 + 200
    // + 298 + 3 * 120 = 886. At 791 the generate step's first six make 771 and the seventh lies
    // beyond the edge. At 1582 all seven fit, with a sum of 1562.
    const struct {
        const char* button;
        int gridWidth;
        QList<int> widths;
    } cases[] = {
        {"imgBB", 791, {28, 200, 183, 120, 120, 120, 120}},
        {"imgBB", 1582, {28, 400, 294, 240, 240, 240, 120}}, // wide enough to show the last column too
        {"imgSB", 906, {28, 200, 298, 120, 120, 120}},
        {"imgFK", 906, {28, 200, 198, 120, 120, 120, 100}},
        {"imgBGSCBtn", 1000, {28, 252, 247, 151, 151, 151}},
    };
    Open();
    for (const auto& [button, gridWidth, expected] : cases) {
        Press(button);
        Grid()->setFixedWidth(gridWidth);
        QList<int> widths;
        for (int column = 0; column < Grid()->ColumnCount(); ++column)
            widths += Grid()->columnWidth(column);
        EXPECT_EQ(widths, expected) << button;
    }
}

TEST_F(BatchScreenTest, ItsWindowButtonsAskTheHost)
{
    Open();
    const auto shown = [&] {
        QStringList names;
        for (const char* name : {"btnMax", "btnForm"}) {
            if (Child(screen, name)->isVisible())
                names += name;
        }
        return names.join(' ');
    };
    QStringList buttons{shown()};
    for (const char* button : {"btnMax", "btnForm", "btnMax"}) {
        Press(button);
        buttons += shown();
    }
    EXPECT_EQ(buttons, (QStringList{"btnMax", "btnForm", "btnMax", "btnForm"}));
    Press("btnClose");
    host.Settle();
    // Three presses send max, reset and max. Closing the maximised screen sends one more reset
    // before its closing message, hence the fourth entry.
    EXPECT_EQ(host.copyData, (QStringList{"1329 max", "1329 reset", "1329 max", "1329 reset", "1302 batch"}));
    EXPECT_EQ(host.questions, QStringList()) << "nothing imported, so nothing to lose";
}

} // namespace

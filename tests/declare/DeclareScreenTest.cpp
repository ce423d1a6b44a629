/*
 * Runs the declaration screen in a simulated host through the life of a declaration: generation on
 * opening, sending by network or media file, feedback, and revoking a media send. Tests prepare
 * records in the host's books, open the screen, use a button or a cell, and compare the grid, the
 * messages, the result windows and the store. Changes made in the books after opening stay unknown
 * to the screen until it reloads, which is how operations are made to fail in the host. A table of
 * outcomes checks how long the two network buttons are held back afterwards.
 */
#include "declare/f_FrmDeclareFeedback.h"
#include "host/f_CommonIntf.h"
#include "refhost/services/CommonServices.h"
#include "refhost/services/DeclarationServices.h"
#include "refhost/services/Managers.h"
#include "tests/support/FullDisk.h"
#include "tests/support/TestHost.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QLabel>
#include <QScopedValueRollback>

using namespace refhost;

namespace {

// The values are the grid's column numbers, from 0 for Check to 10 for Operation, and the loops
// over a whole row count on this order.
enum Column { Check, Report, State, PersonTimes, Income, Tax, Payable, Paid, SendTime, Type, Operation };

class DeclareScreen : public testing::Test
{
protected:
    // Network operations need no pause between them unless a test sets an interval of its own
    // before Open.
    DeclareScreen() { host.settings.sendInterval = 0; }
    void TearDown() override
    {
        EXPECT_EQ(host.exceptions, QStringList());
        EXPECT_EQ(host.log, QStringList());
        EXPECT_EQ(host.openProgressWindows, 0);
    }

    // Settling lets the work begun by opening run out, so a test finds the reports generated and
    // listed. The ASSERT leaves just this function: when no screen opens, the test itself goes on,
    // so one that expects a refusal calls host.Open directly.
    void Open(int agentId, const QString& params = {})
    {
        host.SwitchAgent(agentId);
        screen = host.Open(refhost::DeclareScreen, params);
        ASSERT_TRUE(screen);
        grid = Child<TVirtualStringTree>(screen, "VSTSBFKGrid");
        host.Settle();
    }

    // The buttons are held back after a network operation, so the next press has to wait for them.
    // On a timeout the failure is recorded and the button returned all the same.
    QWidget* Ready(const char* button)
    {
        EXPECT_TRUE(WaitFor([&] { return Child(screen, button)->isEnabled(); }));
        return Child(screen, button);
    }
    void Send(const QString& how) { ClickMenu(Ready("btnFSSB"), how); }
    void Fetch(const QString& how) { ClickMenu(Ready("btnHQFK"), how); }
    /// The first in the feedback folder; a failure when there is none.
    QString FeedbackFile()
    {
        const QFileInfoList files = QDir(host.books.FeedbackFolder()).entryInfoList(QDir::Files, QDir::Name);
        if (files.isEmpty()) {
            ADD_FAILURE() << "no feedback file was written";
            return {};
        }
        return files.first().filePath();
    }

    /// The agent's first file in the feedback folder.
    QString FeedbackFileOf(int agentId)
    {
        // Finds the file by the agent's code in its name. Unlike FeedbackFile it gives an empty
        // path without a failure when there is none, since many outcomes need no file.
        const QString pattern = '*' + host.books.FindAgent(agentId).code + '*';
        return QDir(host.books.FeedbackFolder()).entryInfoList({pattern}, QDir::Files, QDir::Name).value(0).filePath();
    }

    /// "enabled" when both network buttons stayed so; else "disabled" and what the countdown showed, a number each
    /// second, until they came back.
    QString Countdown()
    {
        // Each poll also checks that the two buttons change together; one coming back before the
        // other would be a failure.
        const auto enabled = [&] {
            EXPECT_EQ(Child(screen, "btnFSSB")->isEnabled(), Child(screen, "btnHQFK")->isEnabled());
            return Child(screen, "btnFSSB")->isEnabled();
        };
        if (enabled())
            return "enabled";
        const QLabel* time = Child<QLabel>(screen, "lblTime");
        QStringList shown{"disabled"};
        // Polls until the buttons are back and adds the label's text when it is neither empty nor
        // the one added last, so a number seen in many polls counts once. An interval of 2 gives
        // "disabled 1 0"; buttons that return before a number was shown give just "disabled".
        EXPECT_TRUE(WaitFor([&] {
            if (!time->text().isEmpty() && shown.last() != time->text())
                shown += time->text();
            return enabled();
        }));
        EXPECT_EQ(time->text(), "");
        return shown.join(' ');
    }

    /// The caption of the last result window, and the messages.
    QString Shown()
    {
        // The part before the first bar is the caption and the rest the messages, so "|" alone
        // means that neither a result window nor a message appeared.
        return (host.results.empty() ? "" : host.results.back().caption) + '|' + host.messages.join('|');
    }

    TestHost host;
    TForm* screen = nullptr;
    TVirtualStringTree* grid = nullptr;
};

TEST_F(DeclareScreen, GoesFromGenerationToFeedback)
{
    Open(FourReportsAgent);
    EXPECT_EQ(Child<QLabel>(screen, "lblSDYF")->text(), "2026年11月");
    EXPECT_EQ(host.progressTexts.first(), "正在生成[202611]上市公司派发股息红利报告表数据，请稍等");
    EXPECT_EQ(host.results.at(0).text.count("生成成功！"), 4);
    EXPECT_EQ(ColumnTexts(grid, State), QStringList(4, "未报送"));
    EXPECT_EQ(grid->Text(2, Income), "375,000.00");
    EXPECT_EQ(grid->Text(2, Payable), "75,000.00");
    EXPECT_EQ(grid->Text(0, SendTime), "");

    Send("网络申报");
    EXPECT_EQ(host.messages, QStringList{"没有申报记录可申报！"});

    ClickCell(grid, 0, Check);
    ClickCell(grid, 2, Check);
    Send("网络申报");
    EXPECT_EQ(host.results.back().caption, "网络申报结果");
    EXPECT_EQ(ColumnTexts(grid, State), (QStringList{"未反馈", "未报送", "未反馈", "未报送"}));
    EXPECT_EQ(grid->Text(0, SendTime), "2026/12/10 09:30:00");
    // Even with an interval of 0 the button is not back as soon as the send returns, so Fetch
    // relies on Ready.
    EXPECT_FALSE(Child(screen, "btnHQFK")->isEnabled());
    EXPECT_EQ(host.usageEvents, (QStringList{"WLSB", "SB0603", "SB0636", "WLSB"}));

    // The send has left no row ticked, so a fetch right after it finds nothing chosen and changes
    // no state.
    Fetch("网络反馈");
    EXPECT_EQ(host.messages.last(), "没有选择报表记录！");
    // Selecting all rows ticks them too. Rows 1 and 3 were never sent: they are refused by name at
    // the head of the result text, while the fetch goes on for the other two.
    QTest::keyClick(grid, Qt::Key_A, Qt::ControlModifier);
    Fetch("网络反馈");
    EXPECT_TRUE(host.results.back().text.startsWith(
        "报表名称为[特定行业工资薪金报告表]，报表状态为[未报送]的报表不允许反馈。\r\n"
        "报表名称为[上市公司派发股息红利报告表]，报表状态为[未报送]的报表不允许反馈。\r\n[2026年11月扣缴所得税报告表]"));
    EXPECT_EQ(ColumnTexts(grid, State), (QStringList{"申报成功未扣款", "未报送", "申报成功未扣款", "未报送"}));
    EXPECT_EQ(host.Stored(FourReportsAgent).state, SBSTATE_DECLARED_UNPAID);
    EXPECT_TRUE(QDir(host.dataFolder.filePath("results")).isEmpty());

    host.Close(screen);
    EXPECT_EQ(host.Received(WM_HOST_DATACHANGED), QList<LPARAM>(3, DATACHANGED_DECLARE));
}

// Four declarations whose figures a slip could confuse: more person-times than taxpayers, income, payable and paid
// all different, and each with another state, send time and type.
TEST_F(DeclareScreen, ShowsEachFigureOfEachDeclarationInItsOwnColumn)
{
    // Takes the record by value to put the key into its own copy. Members that a call leaves out
    // keep their defaults, which the grid shows as not sent, a normal declaration and an empty
    // send time.
    const auto save = [&](const char* report, DeclarationRecord record) {
        record.key = {PlainAgent, WorkingMonth, report};
        host.books.Save(record);
    };
    save(REPORT_SB0603, {.state = SBSTATE_DECLARED_UNPAID,
                         .feedbackResult = FKRESULT_SUCCESS,
                         .lastSendTime = ToDateTime({2026, 12, 3}, {14, 5, 9}),
                         .income = Yuan(100),
                         .payable = Yuan(10),
                         .paid = Yuan(9),
                         .taxpayers = 3,
                         .personTimes = 5});
    save(REPORT_SB0611, {.type = SBTYPE_CORRECTION,
                         .state = SBSTATE_NO_PAYMENT,
                         .feedbackResult = FKRESULT_SUCCESS,
                         .lastSendTime = ToDateTime({2026, 12, 5}),
                         .income = Yuan(2000.5),
                         .taxpayers = 2,
                         .personTimes = 4});
    // A correction has taken away the tax that was paid.
    save(REPORT_SB0636, {.type = SBTYPE_CORRECTION,
                         .state = SBSTATE_PAID,
                         .feedbackResult = FKRESULT_SUCCESS,
                         .lastSendTime = ToDateTime({2026, 12, 7}, {8, 0, 0}),
                         .income = Yuan(10),
                         .paid = Yuan(0.01),
                         .taxpayers = 7,
                         .personTimes = 8});
    save(REPORT_SB0639, {.type = SBTYPE_SUPPLEMENT,
                         .income = Yuan(1234567.89),
                         .payable = Yuan(246913.58),
                         .paid = Yuan(0.01),
                         .taxpayers = 1,
                         .personTimes = 6});
    Open(PlainAgent);

    QStringList captions;
    for (int column = Check; column <= Operation; ++column)
        captions += grid->model()->headerData(column, Qt::Horizontal).toString();
    EXPECT_EQ(captions, (QStringList{"", "申报种类", "报表状态", "纳税人次", "收入总额", "应纳税额", "实际应纳税额",
                                     "已缴税额", "最近发送时间", "申报类型", "操作"}));
    EXPECT_TRUE(grid->isColumnHidden(Tax) && grid->isColumnHidden(Operation));

    // Tax is payable plus paid: 10 + 9 gives 19.00 in the first row, 246,913.58 + 0.01 gives
    // 246,913.59 in the last. Accepted declarations with nothing payable say that no payment is
    // needed, even where 0.01 was paid. The count is the person-times, 5 and not 3 in the first
    // row.
    const QStringList rows[] = {
        {"", "扣缴所得税报告表", "申报成功未扣款", "5", "100.00", "19.00", "10.00", "9.00", "2026/12/3 14:05:09",
         "正常申报", ""},
        {"", "特定行业工资薪金报告表", "申报成功", "4", "2,000.50", "0.00", "0.00", "无需缴款", "2026/12/5", "更正申报",
         ""},
        {"", "限售股转让所得报告表", "已扣款", "8", "10.00", "0.01", "0.00", "无需缴款", "2026/12/7 08:00:00",
         "更正申报", ""},
        {"", "上市公司派发股息红利报告表", "未报送", "6", "1,234,567.89", "246,913.59", "246,913.58", "0.01", "",
         "补录申报", ""},
    };
    ASSERT_EQ(grid->RootNodeCount(), std::size(rows));
    for (int row = 0; row < grid->RootNodeCount(); ++row) {
        for (int column = Check; column <= Operation; ++column)
            EXPECT_EQ(grid->Text(row, column), rows[row].value(column)) << row << ' ' << column;
    }
}

TEST_F(DeclareScreen, ShowsEveryAcceptedState)
{
    Open(DeclaredAgent);
    EXPECT_EQ(ColumnTexts(grid, State), (QStringList{"申报成功未扣款", "申报成功", "已扣款", "撤销处理中"}));
    EXPECT_EQ(ColumnTexts(grid, Paid), (QStringList{"0.00", "无需缴款", "24,000.00", "0.00"}));

    ClickCell(grid, 2, Report);
    // The click on the row has ticked it, but a declaration that is already paid is refused before
    // anything is sent, so the host gets no notice of changed data.
    Send("介质申报");
    EXPECT_EQ(host.messages, QStringList{"报表名称为[限售股转让所得报告表]，报表状态为[已扣款]的报表不允许申报。"});
    EXPECT_TRUE(host.Received(WM_HOST_DATACHANGED).isEmpty());
}

// A host may keep the invalidation of a declaration after the tax office has answered it.
TEST_F(DeclareScreen, SaysBeingRevokedOnlyWhileTheInvalidationIsUnanswered)
{
    struct Invalidation : BusinessObject<IInvalidInfo> {
        explicit Invalidation(int state) : state(state) {}
        int GetState() override { return state; }
        int state;
    };
    struct WithInvalidation : Declaration {
        WithInvalidation(const DeclarationRecord& record, int state) : Declaration(record), state(state) {}
        Ref<IInvalidInfo> GetInvalidInfo() override { return Make<Invalidation>(state); }
        int state;
    };
    // Builds a new list in which the declarations named in the table are replaced by copies that
    // carry an invalidation. Reports without an entry pass through unchanged, so their own state
    // still counts.
    struct KeepsInvalidations : DeclarationContext {
        using DeclarationContext::DeclarationContext;
        Ref<IDeclareInfos> GetSBList() override
        {
            const Ref<IDeclareInfos> list = NewSBList();
            for (const Ref<IDeclareInfo>& declaration : DeclarationsOf(DeclarationContext::GetSBList())) {
                const DeclarationRecord& record = ObjectOf<Declaration>(declaration).record;
                const auto state = invalidations.find(record.key.reportCode);
                list->Add(state == invalidations.end() ? declaration : Make<WithInvalidation>(record, *state));
            }
            return list;
        }
        QHash<QString, int> invalidations;
    };
    const auto context = Make<KeepsInvalidations>(host.books);
    // The last row is being invalidated in the store.
    context->invalidations = {{REPORT_SB0603, INVALIDSTATE_REVOKING + 1},
                              {REPORT_SB0611, INVALIDSTATE_REVOKING},
                              {REPORT_SB0636, INVALIDSTATE_REVOKING - 1}};
    host.services->Set<ISBInfo>(context);
    Open(DeclaredAgent);
    EXPECT_EQ(ColumnTexts(grid, State), (QStringList{"申报成功未扣款", "撤销处理中", "已扣款", "撤销处理中"}));
}

TEST_F(DeclareScreen, ListsNeitherWhatIsStillToGenerateNorWhatHasNobody)
{
    // Its withholding report, with people from before, fails to generate; of two more reports one holds nobody.
    DeclarationRecord failing = host.Stored(WrongIncomeAgent);
    // With four taxpayers the report cannot be left out for holding nobody, so its absence has to
    // come from the failed generation.
    failing.taxpayers = 4;
    host.books.Save(failing);
    for (const auto& [report, people] : {std::pair{REPORT_SB0636, 0}, {REPORT_SB0639, 2}})
        host.books.Save({.key = {WrongIncomeAgent, WorkingMonth, report}, .taxpayers = people});
    Open(WrongIncomeAgent);
    EXPECT_EQ(ColumnTexts(grid, Report), QStringList{"上市公司派发股息红利报告表"});
}

TEST_F(DeclareScreen, PaidWithNothingPayableNeedsNoPayment)
{
    DeclarationRecord paid = host.Stored(DeclaredAgent, REPORT_SB0636);
    // The same agent's third row shows 24,000.00 in the test of accepted states. With both amounts
    // at zero the state is still paid, but the column must say that no payment is needed.
    paid.payable = paid.paid = Money();
    host.books.Save(paid);
    Open(DeclaredAgent);
    EXPECT_EQ(ColumnTexts(grid, Paid), (QStringList{"0.00", "无需缴款", "无需缴款", "0.00"}));
}

// The revoke picture is the button of a media declaration that awaits its feedback, and of no other. The rows differ
// in state and in channel, and the first, a middle and the last take part.
TEST_F(DeclareScreen, OffersToRevokeJustTheMediaDeclarationsThatAwaitFeedback)
{
    const struct {
        const char* report;
        int state;
        int channel;
        bool offered;
    } rows[] = {
        {REPORT_SB0603, SBSTATE_NO_FEEDBACK, CHANNEL_NETWORK, false},
        {REPORT_SB0611, SBSTATE_NO_FEEDBACK, CHANNEL_MEDIA, true},
        {REPORT_SB0636, SBSTATE_DECLARED_UNPAID, CHANNEL_MEDIA, false},
        {REPORT_SB0639, SBSTATE_NO_FEEDBACK, CHANNEL_MEDIA, true},
    };
    for (const auto& [report, state, channel, offered] : rows) {
        // The declared state gets a successful feedback result to go with it; the rows that still
        // wait have 0.
        host.books.Save({.key = {PlainAgent, WorkingMonth, report},
                         .state = state,
                         .feedbackResult = state == SBSTATE_DECLARED_UNPAID ? FKRESULT_SUCCESS : 0,
                         .sendMode = channel,
                         .lastSendTime = ToDateTime({2026, 12, 3}),
                         .taxpayers = 1,
                         .personTimes = 1});
    }
    Open(PlainAgent);
    ASSERT_EQ(ColumnTexts(grid, Report), (QStringList{"扣缴所得税报告表", "特定行业工资薪金报告表",
                                                      "限售股转让所得报告表", "上市公司派发股息红利报告表"}));
    ASSERT_FALSE(grid->isColumnHidden(Operation));

    const QPixmap picture = Child<QLabel>(screen, "imgCancel")->pixmap();
    for (int row = 0; row < std::ssize(rows); ++row) {
        const QRect cell = CellRect(grid, row, Operation);
        const QPoint origin =
            cell.topLeft() + QPoint((cell.width() - picture.width()) / 2, (cell.height() - picture.height()) / 2);
        EXPECT_EQ(ShowsPicture(grid, picture, origin), rows[row].offered) << row;
        EXPECT_EQ(CursorAt(grid, cell.center()), rows[row].offered ? Qt::PointingHandCursor : Qt::ArrowCursor) << row;
        EXPECT_EQ(CursorAt(grid, cell.topLeft() + QPoint(1, 1)), Qt::ArrowCursor) << row;
    }
}

TEST_F(DeclareScreen, TellsTheHostToReadItsListsAgainAfterTheFirstLoad)
{
    struct CountingContext : DeclarationContext {
        using DeclarationContext::DeclarationContext;
        // Still calls the base class, so the list loads as usual. The count must be exactly 1:
        // none would leave the host's lists old, and a second would be one refresh too many.
        void Refresh() override
        {
            ++refreshes;
            DeclarationContext::Refresh();
        }
        int refreshes = 0;
    };
    const auto context = Make<CountingContext>(host.books);
    host.services->Set<ISBInfo>(context);
    Open(LargeAgent);
    EXPECT_EQ(context->refreshes, 1);
}

TEST_F(DeclareScreen, ChecksFollowTheSelectionAndTheReverse)
{
    Open(DeclaredAgent);
    EXPECT_EQ(grid->CheckedCount(), 0);
    ClickCell(grid, 1, Report);
    // Shift and Down extend the selection from row 1 to row 2, and both become ticked. The click
    // on the first box then takes away tick and selection of row 1 and leaves row 2 alone.
    QTest::keyClick(grid, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_TRUE(grid->Node(1).Checked() && grid->Node(2).Checked());
    ClickCell(grid, 1, Check);
    EXPECT_FALSE(grid->Selected(grid->Node(1)));
    EXPECT_EQ(grid->CheckedCount(), 1);
    EXPECT_TRUE(grid->Node(2).Checked());
}

TEST_F(DeclareScreen, RefusedDeclarationCanBeSentAgain)
{
    Open(ToBeRefusedAgent);
    Send("网络申报"); // a single row is checked by itself
    Fetch("网络反馈");
    EXPECT_TRUE(host.results.back().text.contains("已注销"));
    EXPECT_EQ(grid->Text(0, State), "申报失败");
    Send("网络申报");
    EXPECT_EQ(grid->Text(0, State), "未反馈");
}

TEST_F(DeclareScreen, MediaDeclarationIsRevokedOrAnsweredByItsOwnFile)
{
    Open(MediaAgent);
    const QString outdatedFile = FeedbackFile();
    grid->setColumnWidth(Report, 60);
    grid->grab();
    // In a cell 200 wide the middle is 100 pixels from the edge. A click 60 pixels left of it must
    // miss the picture and ask nothing, so a hit area kept from the old width would show up here.
    grid->setColumnWidth(Operation, 200); // the picture moves to the new middle
    ClickCell(grid, 0, Operation, {-60, 0});
    EXPECT_TRUE(host.questions.isEmpty());
    // The single no declines the first click. The second click finds the answers used up, which
    // counts as yes, and revokes.
    host.answers = {false};
    ClickCell(grid, 0, Operation);
    EXPECT_EQ(grid->Text(0, State), "未反馈");
    ClickCell(grid, 0, Operation);
    EXPECT_EQ(host.messages, QStringList{"撤销成功。"});
    EXPECT_EQ(grid->Text(0, State), "未报送");
    EXPECT_TRUE(grid->isColumnHidden(Operation));

    Send("介质申报");
    EXPECT_TRUE(Child(screen, "btnFSSB")->isEnabled());
    host.fileToOpen = outdatedFile;
    Fetch("介质反馈");
    // The store keeps only the name of the latest send, so the revoked one is as unknown to it as another store's.
    EXPECT_EQ(host.messages,
              (QStringList{"撤销成功。",
                           "该反馈文件所对应的申报不是在当前数据库中所做的，或者已被之后的申报取代，不能导入当前"
                           "数据库。"}));
    EXPECT_EQ(grid->Text(0, State), "未反馈");
    // FeedbackFile returns the first file by name, so with the outdated one gone it can only find
    // the file of the new send.
    QFile::remove(outdatedFile);
    host.fileToOpen = FeedbackFile();
    Fetch("介质反馈");
    EXPECT_EQ(grid->Text(0, State), "申报成功未扣款");
}

// The feedback file has come in by other means since the list was shown.
TEST_F(DeclareScreen, AMediaRevokeThatTheHostRefusesSaysWhyAndNotThatItWorked)
{
    Open(MediaAgent);
    ASSERT_EQ(grid->Text(0, State), "未反馈");
    host.books.ReadFeedbackFile(MediaAgent, FeedbackFile());
    ClickCell(grid, 0, Operation);
    // The screen still shows the old state and therefore asks. The refusal comes from the host
    // after the yes, and the list is then loaded again with the true state.
    EXPECT_EQ(host.questions.size(), 1);
    EXPECT_EQ(host.messages, QStringList{"2026年11月扣缴所得税报告表的状态为[申报成功未扣款]，不能撤销。"});
    EXPECT_EQ(grid->Text(0, State), "申报成功未扣款");
}

TEST_F(DeclareScreen, CountdownResumesFromTheLastSend)
{
    host.settings.sendInterval = 60;
    // TDateTime counts days, so seconds are divided by SecondsPerDay. Of the 60 seconds 58 are
    // over, which leaves 2: the label goes through 1 and 0 before the buttons return.
    host.services->Get<IUserConfig>()->SetLastSendTime(Now() - 58 / SecondsPerDay);
    Open(LargeAgent);
    const QLabel* time = Child<QLabel>(screen, "lblTime");
    for (const char* shown : {"1", "0"}) {
        ASSERT_TRUE(WaitFor([&] { return time->text() == shown; }));
        EXPECT_FALSE(Child(screen, "btnFSSB")->isEnabled());
    }
    Ready("btnFSSB");
    EXPECT_EQ(time->text(), "");
}

// What happens behind the screen's back once it has loaded, so that the operation is refused by the host.
enum class Meanwhile { Nothing, SentByNetwork, FetchedTwice, FeedbackRead, ChoiceCancelled, Declined };

// One row of the table: who declares, what happens meanwhile, what is pressed, and the results
// expected in the formats of Shown() and Countdown().
struct Outcome {
    const char* name;
    int agent;
    Meanwhile meanwhile;
    const char* operation; // an entry of a button's menu, or "撤销"
    QString shown;
    QString buttons;
};

// A refusal by the screen itself names the report's state and leaves the buttons enabled. A
// network operation refused by the host disables them, but without a number, as no earlier send
// has started a wait. A success counts down 1 and 0 from the interval of 2. Media operations leave
// the buttons enabled in each case.
const Outcome Outcomes[] = {
    {"NetworkSend", LargeAgent, Meanwhile::Nothing, "网络申报", "网络申报结果|", "disabled 1 0"},
    {"NetworkSendRefused", AwaitingAgent, Meanwhile::Nothing, "网络申报",
     "|报表名称为[扣缴所得税报告表]，报表状态为[未反馈]的报表不允许申报。", "enabled"},
    {"NetworkSendFails", LargeAgent, Meanwhile::SentByNetwork, "网络申报",
     "|2026年11月扣缴所得税报告表的状态为[未反馈]，不能申报。", "disabled"},
    {"NetworkFeedback", AwaitingAgent, Meanwhile::Nothing, "网络反馈", "网络反馈结果|", "disabled 1 0"},
    {"NetworkFeedbackRefused", LargeAgent, Meanwhile::Nothing, "网络反馈",
     "|报表名称为[扣缴所得税报告表]，报表状态为[未报送]的报表不允许反馈。", "enabled"},
    {"NetworkFeedbackFails", AwaitingAgent, Meanwhile::FetchedTwice, "网络反馈",
     "|2026年11月扣缴所得税报告表的状态为[已扣款]，不能获取反馈。", "disabled"},
    {"MediaSend", LargeAgent, Meanwhile::Nothing, "介质申报", "介质申报结果|", "enabled"},
    {"MediaSendRefused", AwaitingAgent, Meanwhile::Nothing, "介质申报",
     "|报表名称为[扣缴所得税报告表]，报表状态为[未反馈]的报表不允许申报。", "enabled"},
    {"MediaSendFails", LargeAgent, Meanwhile::SentByNetwork, "介质申报",
     "|2026年11月扣缴所得税报告表的状态为[未反馈]，不能申报。", "enabled"},
    {"MediaFeedback", MediaAgent, Meanwhile::Nothing, "介质反馈", "介质反馈结果|", "enabled"},
    {"MediaFeedbackCancelled", MediaAgent, Meanwhile::ChoiceCancelled, "介质反馈", "|", "enabled"},
    {"MediaFeedbackFails", MediaAgent, Meanwhile::FeedbackRead, "介质反馈",
     "|该反馈文件已经导入过，或者对应的申报已被撤销。", "enabled"},
    {"Revoke", MediaAgent, Meanwhile::Nothing, "撤销", "|撤销成功。", "enabled"},
    {"RevokeDeclined", MediaAgent, Meanwhile::Declined, "撤销", "|", "enabled"},
    {"RevokeFails", MediaAgent, Meanwhile::FeedbackRead, "撤销",
     "|2026年11月扣缴所得税报告表的状态为[申报成功未扣款]，不能撤销。", "enabled"},
};

// A class of its own, so that the table multiplies just the test below and not the others of the
// fixture.
class DeclareOutcome : public DeclareScreen, public testing::WithParamInterface<Outcome>
{
};

// Each operation ends in success, refusal or failure. A network one keeps both buttons back until the wait between two
// of them has run out: after a success the whole wait, after a failure what is left of it, which is nothing at first.
TEST_P(DeclareOutcome, ButtonsFollowIt)
{
    const auto& [name, agent, meanwhile, operation, shown, buttons] = GetParam();
    host.settings.sendInterval = 2;
    // The screen has to load before the switch below changes the books. In the reverse order it
    // would know the new state and refuse by itself, and the host's own refusal would not be
    // reached.
    Open(agent);
    const DeclarationKey key{agent, WorkingMonth};
    host.fileToOpen = FeedbackFileOf(agent);
    switch (meanwhile) {
    case Meanwhile::Nothing:
        break;
    case Meanwhile::SentByNetwork:
        host.books.SendByNetwork({key});
        break;
    case Meanwhile::FetchedTwice:
        // The key is given twice so that the declaration gets as far as paid, the state that the
        // expected refusal names.
        host.books.FetchFeedback({key, key});
        break;
    case Meanwhile::FeedbackRead:
        host.books.ReadFeedbackFile(agent, host.fileToOpen);
        break;
    case Meanwhile::ChoiceCancelled:
        host.fileToOpen.clear();
        break;
    case Meanwhile::Declined:
        host.answers = {false};
        break;
    }
    // Taken after opening and after the change behind the screen's back, so a last send time at or
    // after it can only come from the operation itself.
    const TDateTime before = Now();
    if (QString(operation) == "撤销")
        ClickCell(grid, 0, Operation);
    else if (QString(operation).endsWith("申报"))
        Send(operation);
    else
        Fetch(operation);
    EXPECT_EQ(Shown(), shown);
    EXPECT_EQ(Countdown(), buttons);
    // Only a network operation that the host has carried out starts the wait anew for the next start.
    EXPECT_EQ(host.services->Get<IUserConfig>()->GetLastSendTime() >= before,
              buttons == "disabled 1 0" && !QString(operation).startsWith("介质"));
}

// Test names come from the table, so they must be unique and consist of letters and digits, as
// GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Operations, DeclareOutcome, testing::ValuesIn(Outcomes),
                         [](const testing::TestParamInfo<Outcome>& info) { return info.param.name; });

// After a countdown has run out, a failed network operation waits the whole interval again.
TEST_F(DeclareScreen, AFailureAfterAFinishedCountdownWaitsTheWholeInterval)
{
    host.settings.sendInterval = 2;
    Open(LargeAgent);
    Send("网络申报");
    EXPECT_EQ(Countdown(), "disabled 1 0");
    const DeclarationKey key{LargeAgent, WorkingMonth};
    // Brings the declaration to paid without the screen knowing, so the fetch gets past the
    // screen's own check and fails in the host. The caption expected below is still that of the
    // earlier send, as the failure opens no result window.
    host.books.FetchFeedback({key, key});
    Fetch("网络反馈");
    EXPECT_EQ(Shown(), "网络申报结果|2026年11月扣缴所得税报告表的状态为[已扣款]，不能获取反馈。");
    EXPECT_EQ(Countdown(), "disabled 1 0");
}

TEST(SendWait, EndsForATimeLongAgoOrInTheFuture)
{
    const TDateTime now = Now();
    EXPECT_EQ(RemainingSendWait(now, now - 30 / SecondsPerDay, 60), 30);
    EXPECT_EQ(RemainingSendWait(now, now, 60), 60);
    // A wait of zero or less means that sending is allowed: exactly 60 seconds ago, a time in the
    // future, and times long past. The last value is 2 to the power of 32 plus 10 seconds ago; cut
    // to 32 bits it would look like 10 seconds and leave 50 to wait.
    for (const TDateTime lastSend :
         {now - 60 / SecondsPerDay, now + 1 / SecondsPerDay, NEVER_SENT, 0.0, now - 4294967306.0 / SecondsPerDay})
        EXPECT_LE(RemainingSendWait(now, lastSend, 60), 0) << lastSend;
}

TEST_F(DeclareScreen, Region31ActsAtOnceOnTheAgentsChannel)
{
    const auto captions = [&] {
        return Child<QAbstractButton>(screen, "btnFSSB")->text() + ' ' +
               Child<QAbstractButton>(screen, "btnHQFK")->text();
    };
    Open(LargeAgent);
    EXPECT_EQ(captions(), "发送申报▼ 获取反馈▼");
    host.settings.areaCode = "310000";
    // Opened again because the area code is to take effect on a new screen. Without the arrows a
    // click acts at once and shows no menu: by network for LargeAgent, through a feedback file for
    // MediaAgent.
    Open(LargeAgent);
    EXPECT_EQ(captions(), "发送申报 获取反馈");
    Click(Ready("btnFSSB"));
    Click(Ready("btnHQFK"));
    EXPECT_EQ(grid->Text(0, State), "申报成功");
    EXPECT_EQ(host.usageEvents, QStringList{"SB0603"});

    Open(MediaAgent);
    host.fileToOpen = FeedbackFile();
    Click(Ready("btnHQFK"));
    EXPECT_EQ(host.results.back().caption, "介质反馈结果");
}

TEST_F(DeclareScreen, OnlyRegion35OffersTaxPayment)
{
    const auto shown = [&] {
        QStringList names;
        for (const char* name : {"btnSKJN", "ImageTip", "lblHint", "img2"}) {
            if (Child(screen, name)->isVisible())
                names += name;
        }
        return names.join(' ');
    };
    Open(LargeAgent);
    EXPECT_EQ(shown(), "");
    host.settings.areaCode = "350200";
    Open(LargeAgent);
    EXPECT_EQ(shown(), "btnSKJN ImageTip lblHint img2");
    EXPECT_EQ(grid->height(), 185);
    Click(Child(screen, "btnSKJN"));
    EXPECT_EQ(host.messages, QStringList{"参考宿主程序没有“税款缴纳”功能。"});
}

TEST_F(DeclareScreen, ColumnsGrowWithTheDisplay)
{
    struct WideScreen : TScreen {
        int Width() const override { return 1280; }
    } wide;
    // Puts the global pointer back at the end of the test. It is declared after wide and so
    // destroyed before it, which keeps Screen from pointing at an object that is gone.
    const QScopedValueRollback<TScreen*> replaced(Screen, &wide);
    Open(MediaAgent);
    EXPECT_EQ(grid->columnWidth(Check), 22);
    EXPECT_EQ(grid->columnWidth(Report), 187);
    // MediaAgent has a declaration to revoke, so this column is visible; Qt reports a width of 0
    // for a hidden one.
    EXPECT_EQ(grid->columnWidth(Operation), 100);
}

TEST_F(DeclareScreen, MergeModeSendsThreeReportsAsOne)
{
    host.settings.mergeMode = true;
    Open(FourReportsAgent);
    ASSERT_EQ(ColumnTexts(grid, Report), QStringList{"扣缴所得税报告表"});
    // The row adds up the person-times of the merged reports, 9 in all, while the stored SB0603
    // record keeps its own 5. The send then changes the state of each of the three records.
    EXPECT_EQ(grid->Text(0, PersonTimes), "9");
    Send("介质申报");
    // In merge mode the column stays hidden although a media declaration now awaits its feedback.
    EXPECT_TRUE(grid->isColumnHidden(Operation));
    for (const char* report : {REPORT_SB0603, REPORT_SB0611, REPORT_SB0636})
        EXPECT_EQ(host.Stored(FourReportsAgent, report).state, SBSTATE_NO_FEEDBACK) << report;
    EXPECT_TRUE(host.Stored(FourReportsAgent, REPORT_SB0639).needsBuild);
    EXPECT_EQ(host.Stored(FourReportsAgent).personTimes, 5);
}

TEST_F(DeclareScreen, SimpleFillModeHidesTwoReports)
{
    host.settings.simpleFillMode = true;
    Open(DeclaredAgent);
    EXPECT_EQ(ColumnTexts(grid, Report), (QStringList{"扣缴所得税报告表", "上市公司派发股息红利报告表"}));
}

TEST_F(DeclareScreen, FailedChecksStopTheWork)
{
    Open(IncompleteStaffAgent);
    EXPECT_TRUE(host.messages.last().contains("测试无证"));
    EXPECT_TRUE(host.Stored(IncompleteStaffAgent).needsBuild);
    ASSERT_EQ(grid->RootNodeCount(), 0);
    Fetch("网络反馈"); // an empty list is nothing to choose from
    EXPECT_EQ(host.messages.size(), 1);
    // No progress text was ever shown, so the failed check stopped the work before generation
    // began.
    EXPECT_EQ(host.progressTexts, QStringList());

    Open(ApprovedAgent);
    Send("网络申报");
    EXPECT_TRUE(host.messages.last().endsWith("申报税额与核定税额不符。"));
    EXPECT_EQ(grid->Text(0, State), "未报送");
    host.settings.approvedCheck = false;
    Send("网络申报");
    EXPECT_EQ(grid->Text(0, State), "未反馈");
}

TEST_F(DeclareScreen, EntryPointSwitchesTheMonthAndObeysTheMenu)
{
    // The parameters are pairs separated by semicolons; the month is read from KeyValue and the
    // other pair does no harm. A value that is no month brings a message instead of a switch.
    Open(FourReportsAgent, "a=1;KeyValue=202607");
    EXPECT_EQ(grid->Text(0, Type), "补录申报");
    Open(FourReportsAgent, "KeyValue=never");
    EXPECT_EQ(host.messages, QStringList{"切换所得月份失败"});

    struct Forbidding : MenuManager {
        bool CanOpenMenu(const QString& params) override { return params != "role=guest"; }
    };
    host.services->Set<IMenuManager>(Make<Forbidding>());
    // The refused entry yields no form, so the count stays at the two screens opened before.
    EXPECT_FALSE(host.Open(refhost::DeclareScreen, "role=guest"));
    EXPECT_EQ(Application->Forms().size(), 2);
}

TEST_F(DeclareScreen, FailedSendKeepsTheLastSendTimeAndJoinsTheRefusals)
{
    Open(FourReportsAgent);
    // After the reload the screen knows of this send and refuses row 1 itself. The next send comes
    // after the reload, so row 0 passes the screen's check and is refused by the host. Both
    // reasons end up in one message, the screen's first.
    host.books.SendByNetwork({{FourReportsAgent, WorkingMonth, REPORT_SB0611}});
    host.ReloadScreens();
    host.books.SendByNetwork({{FourReportsAgent, WorkingMonth}}); // behind the screen's back
    ClickCell(grid, 0, Check);
    ClickCell(grid, 1, Check);
    Send("网络申报");
    EXPECT_EQ(host.messages, QStringList{"报表名称为[特定行业工资薪金报告表]，报表状态为[未反馈]的报表不允许申报。"
                                         "2026年11月扣缴所得税报告表的状态为[未反馈]，不能申报。"});
    EXPECT_EQ(host.services->Get<IUserConfig>()->GetLastSendTime(), NEVER_SENT);
    EXPECT_EQ(grid->Text(0, State), "未反馈");
}

TEST_F(DeclareScreen, ResultFileStaysWholeWhenTheRefusalsDoNotFit)
{
    // Fills the disk at the moment the error information is asked for, that is, after the host has
    // done its work but before the refusals are added to the result file. The optional keeps the
    // disk full until it is reset.
    struct FillsTheDisk : FilingService {
        using FilingService::FilingService;
        Ref<IErrorInfo> GetErrorInfo() override
        {
            disk.emplace(20);
            return FilingService::GetErrorInfo();
        }
        std::optional<FullDisk> disk;
    };
    const auto service = Make<FillsTheDisk>(host);
    host.services->Set<IDeclareFeedback>(service);
    // Frees the disk as soon as the screen waits for the user.
    host.whileWaiting = [&] { service->disk.reset(); };
    Open(DeclaredAgent);
    ClickCell(grid, 0, Check);
    ClickCell(grid, 2, Check);
    Fetch("网络反馈");
    // The refusal of the paid report comes as a message, since it could not be added to the file.
    // The result window must still show the host's answer whole, with no part of the refusal
    // behind it.
    EXPECT_EQ(host.messages, QStringList{"报表名称为[限售股转让所得报告表]，报表状态为[已扣款]的报表不允许反馈。"});
    EXPECT_EQ(host.results.at(0).text, "[2026年11月扣缴所得税报告表]模拟税局：已扣款744.60元。\r\n");
    EXPECT_EQ(grid->Text(0, State), "已扣款");
}

TEST_F(DeclareScreen, SurvivesAPressAReloadAndACloseDuringASend)
{
    host.settings.areaCode = "310000";
    Open(LargeAgent);
    const QPointer<QWidget> alive(screen);
    // Serves as the last serial given out before the send. If LargeAgent then has the next number,
    // the second press during the wait has sent nothing.
    const int serial = host.Stored(DeclaredAgent, REPORT_SB0639).serial;
    // Presses the button again, reloads and closes the screen while the first send is still
    // waiting. The form must outlive that wait, because the send has yet to return into it; only
    // after settling may the guarded pointer become null. The check for a closed screen makes this
    // happen once.
    host.whileWaiting = [&] {
        ASSERT_TRUE(alive);
        if (screen->IsClosed())
            return;
        Click(Child(screen, "btnFSSB"));
        host.ReloadScreens();
        SendWindowMessage(screen->Handle(), WM_HOST_CLOSEFORM);
    };
    Click(Child(screen, "btnFSSB"));
    host.Settle();
    EXPECT_FALSE(alive);
    EXPECT_EQ(host.Stored(LargeAgent).serial, serial + 1);
    EXPECT_EQ(host.results.size(), 1u);
    EXPECT_EQ(host.messages, QStringList());
}

} // namespace

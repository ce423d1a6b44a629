/*
 * Runs the correction screen in a simulated host and compares what the user sees with what the
 * host's store holds afterwards. The fixture opens the screen, picks a month range and clicks by
 * pixel in the last column, while the host object scripts the answers and collects messages,
 * questions and log entries. Tests usually pick one month of a sample history, because the state
 * of its declaration decides which pictures the row shows and what a click starts. Replaced
 * services and changed settings have to be in place before the click that should feel them. The
 * last test calls the correction rules without a screen.
 */
#include "declare/CorrectionRules.h"
#include "host/f_CommonIntf.h"
#include "refhost/services/DeclarationServices.h"
#include "tests/support/TestHost.h"

#include <QComboBox>
#include <QLabel>

using namespace refhost;

namespace {

constexpr int MonthColumn = 0;
constexpr int OperationColumn = 8;
constexpr QPoint LeftPicture(-30, 0);
constexpr QPoint RightPicture(30, 0);

// The history of the first sample enterprise.
constexpr char NeverSent[] = "202605";
// The six months follow one another without a gap, so in a list without a range a month's row is
// its distance from 202605: 202608 stands in row 3, 202610 in row 5.
constexpr char BeingInvalidated[] = "202606";
constexpr char Supplement[] = "202607";
constexpr char BeingCorrected[] = "202608";
constexpr char Paid[] = "202609";
constexpr char Unpaid[] = "202610";

class CorrectScreen : public testing::Test
{
protected:
    // A leftover log entry fails the test, so a test that provokes one has to compare it and clear
    // host.log itself. The window count must be back at 0 after failed actions too.
    void TearDown() override
    {
        EXPECT_EQ(host.exceptions + host.log, QStringList());
        EXPECT_EQ(host.openProgressWindows, 0);
    }

    void Open()
    {
        screen = host.Open(refhost::CorrectScreen);
        grid = Child<TVirtualStringTree>(screen, "VSTInfoList");
    }

    /// An empty month chooses "－请选择－".
    void Search(const QString& from, const QString& to)
    {
        // A combo box that cannot be edited ignores setCurrentText when no entry matches, so a
        // month that is not in the list would leave the former choice standing.
        Child<QComboBox>(screen, "cbbQSSBYF")->setCurrentText(from.isEmpty() ? NO_SELECTION : MonthText(from));
        Child<QComboBox>(screen, "cbbZZSBYF")->setCurrentText(to.isEmpty() ? NO_SELECTION : MonthText(to));
        Click(Child(screen, "btnSearch"));
    }

    // Gives the month as both ends of the range, so that its declaration comes first, and paints
    // the grid through grab() before clicking. The empty default offset means the middle of the
    // cell.
    void ClickPicture(const QString& month, QPoint place = {})
    {
        Open();
        Search(month, month);
        grid->grab();
        ClickCell(grid, 0, OperationColumn, place);
    }

    DeclarationRecord Stored(const QString& month) { return host.Stored(FourReportsAgent, REPORT_SB0603, month); }

    /// Where the grid's viewport shows a picture of that size in the row's operation cell: in the "left" or "right"
    /// half, or in the "middle".
    QRect PicturePlace(int row, const QString& slot, QSize size)
    {
        const QRect cell = CellRect(grid, row, OperationColumn);
        const int middle = cell.width() / 2;
        // With a cell 100 wide and a picture 20 wide, the middle slot starts at 40, the left one
        // at (50 - 20) / 2 + 3 = 18 and the right one at 50 + 15 - 3 = 62. Both side pictures are
        // thus moved 3 pixels towards the centre and keep 18 pixels to the cell's edges.
        const int left = slot == "middle" ? (cell.width() - size.width()) / 2
                         : slot == "left" ? (middle - size.width()) / 2 + 3
                                          : middle + (cell.width() - middle - size.width()) / 2 - 3;
        return {cell.topLeft() + QPoint(left, (cell.height() - size.height()) / 2), size};
    }

    /// The pictures in the row's operation cell, by name and place.
    QString PicturesOf(int row)
    {
        // Probes the four pictures at one place after the other, so a left picture is named before
        // a right one and expected strings must keep that order. A picture painted elsewhere is
        // not found; no match gives an empty string.
        QStringList shown;
        for (const char* slot : {"left", "middle", "right"}) {
            for (const char* name : {"imgModify", "imgCancel", "imgZF", "imgZFCLZ"}) {
                const QPixmap picture = Child<QLabel>(screen, name)->pixmap();
                if (ShowsPicture(grid, picture, PicturePlace(row, slot, picture.size()).topLeft()))
                    shown += QString(name) + ' ' + slot;
            }
        }
        return shown.join(", ");
    }

    // Works on the form that is last in the application's list, so the declaration screen has to
    // be the newest. Settling first lets a correction screen that has closed itself leave that
    // list.
    void SendOrFetch(const char* button, const QString& entry)
    {
        host.Settle();
        TForm* declare = Application->Forms().last();
        ClickMenu(Child(declare, button), entry);
    }

    TestHost host;
    TForm* screen = nullptr;
    TVirtualStringTree* grid = nullptr;
};

TEST_F(CorrectScreen, ListsTheRangeAndRefusesAWrongOne)
{
    host.SwitchMonth(Paid);
    Open();
    for (const char* name : {"cbbQSSBYF", "cbbZZSBYF"}) {
        const auto* months = Child<QComboBox>(screen, name);
        QStringList items;
        for (int index = 0; index < months->count(); ++index)
            items += months->itemText(index);
        EXPECT_EQ(items, (QStringList{NO_SELECTION, "2026年11月", "2026年10月", "2026年09月", "2026年08月",
                                      "2026年07月", "2026年06月", "2026年05月"}))
            << name;
        EXPECT_EQ(months->currentText(), "2026年09月") << name;
    }
    EXPECT_EQ(ColumnTexts(grid, MonthColumn), QStringList{"2026年09月"});
    Search({}, {});
    EXPECT_EQ(grid->RootNodeCount(), 6); // the working month has no taxpayers before it is generated

    // Run by the host while a message holds up the screen, so it shows that the old rows are gone
    // before the refusal appears and not only after it is dismissed.
    host.whileWaiting = [&] { EXPECT_EQ(grid->RootNodeCount(), 0); };
    // Three refusals in turn: 202610 to 202609 runs backwards, the next range has no end and the
    // last has no start. Leaving both empty is no error, as the search above shows: it lifts the
    // limit.
    Search(Unpaid, Paid);
    Search(Paid, {});
    EXPECT_EQ(screen->focusWidget(), Child(screen, "cbbZZSBYF"));
    Search({}, Paid);
    EXPECT_EQ(host.messages, (QStringList{"所得月份起不能大于所得月份止。", "请输入终止月份。", "请输入起始月份。"}));
    EXPECT_EQ(grid->RootNodeCount(), 0);

    // A month without declarations is not in the lists, which then choose none.
    host.SwitchMonth("202604");
    Open();
    for (const char* name : {"cbbQSSBYF", "cbbZZSBYF"})
        EXPECT_EQ(Child<QComboBox>(screen, name)->currentText(), NO_SELECTION) << name;
    EXPECT_EQ(grid->RootNodeCount(), 6);
}

// The first, a middle and the last row get figures that a slip could confuse: taxpayers apart from person-times,
// income, payable and paid all different.
TEST_F(CorrectScreen, ShowsEachFigureOfEachDeclarationInItsOwnColumn)
{
    const struct {
        const char* month;
        TDateTime sent;
        Money income, payable, paid;
        int taxpayers, personTimes;
    } figures[] = {
        {NeverSent, NEVER_SENT, Yuan(9), Yuan(0.9), Yuan(0), 4, 9},
        {BeingCorrected, ToDateTime({2026, 9, 8}, {10, 21, 1}), Yuan(100), Yuan(10), Yuan(1), 3, 5},
        {Unpaid, ToDateTime({2026, 11, 9}), Yuan(1234567.89), Yuan(246913.58), Yuan(0), 1, 12},
    };
    for (const auto& [month, sent, income, payable, paid, taxpayers, personTimes] : figures) {
        DeclarationRecord record = Stored(month);
        // Both lists must name the fields in the same order. Income, payable and paid share one
        // type, as do the two counts, so a swapped pair would still compile.
        std::tie(record.lastSendTime, record.income, record.payable, record.paid, record.taxpayers,
                 record.personTimes) = std::tie(sent, income, payable, paid, taxpayers, personTimes);
        host.books.Save(record);
    }
    Open();
    Search({}, {});

    QStringList captions;
    for (int column = MonthColumn; column <= OperationColumn; ++column)
        captions += grid->model()->headerData(column, Qt::Horizontal).toString();
    EXPECT_EQ(captions, (QStringList{"所得月份", "申报种类", "申报时间", "纳税人数", "收入总额", "应纳税额",
                                     "实际应纳税额", "申报类型", "操作"}));
    EXPECT_TRUE(grid->isColumnHidden(5));

    // The sixth text is payable plus paid, the seventh payable alone: for 202608, 10 + 1 gives
    // 11.00 beside 10.00. The count is the 3 taxpayers, not the 5 person-times. A send time at
    // midnight shows the date only, and NEVER_SENT shows nothing.
    const struct {
        int row;
        QStringList texts;
    } rows[] = {
        {0, {"2026年05月", "扣缴所得税报告表", "", "4", "9.00", "0.90", "0.90", "正常申报", ""}},
        {3, {"2026年08月", "扣缴所得税报告表", "2026/9/8 10:21:01", "3", "100.00", "11.00", "10.00", "更正申报", ""}},
        {5,
         {"2026年10月", "扣缴所得税报告表", "2026/11/9", "1", "1,234,567.89", "246,913.58", "246,913.58", "正常申报",
          ""}},
    };
    ASSERT_EQ(grid->RootNodeCount(), 6);
    EXPECT_EQ(ColumnTexts(grid, MonthColumn),
              (QStringList{"2026年05月", "2026年06月", "2026年07月", "2026年08月", "2026年09月", "2026年10月"}));
    EXPECT_EQ(grid->Text(2, 7), ""); // a supplementary declaration is neither a normal one nor a correction
    for (const auto& [row, texts] : rows) {
        for (int column = 0; column < texts.size(); ++column)
            EXPECT_EQ(grid->Text(row, column), texts[column]) << row << ' ' << column;
    }
}

// The pictures stand where the grid looks for clicks, and the pointer becomes a hand on them.
TEST_F(CorrectScreen, EachRowShowsThePicturesOfWhatItAllows)
{
    const struct {
        const char* month;
        const char* pictures;
        QPoint picture; // from the middle of the cell
    } rows[] = {
        {NeverSent, "imgCancel middle", {}}, {BeingInvalidated, "imgZFCLZ middle", {}},
        {Supplement, "imgZF middle", {}},    {BeingCorrected, "imgCancel middle", {}},
        {Paid, "imgModify middle", {}},      {Unpaid, "imgModify left, imgZF right", RightPicture},
    };
    Open();
    Search({}, {});
    ASSERT_EQ(grid->RootNodeCount(), std::ssize(rows));
    for (int row = 0; row < std::ssize(rows); ++row) {
        EXPECT_EQ(PicturesOf(row), rows[row].pictures) << rows[row].month;
        const QRect cell = CellRect(grid, row, OperationColumn);
        EXPECT_EQ(CursorAt(grid, cell.center() + rows[row].picture), Qt::PointingHandCursor) << rows[row].month;
        EXPECT_EQ(CursorAt(grid, cell.topLeft() + QPoint(1, 1)), Qt::ArrowCursor) << rows[row].month;
    }

    // Each picture is hit on its edges, and not beside them.
    const QSize size = Child<QLabel>(screen, "imgModify")->pixmap().size();
    for (const auto& [row, slot] : {std::pair{5, "left"}, {5, "right"}, {4, "middle"}}) {
        const QRect place = PicturePlace(row, slot, size);
        const int y = place.center().y();
        // QRect::right() is the last column inside the rectangle: a picture 20 wide that starts at
        // 18 has its right edge at 37, so 18 and 37 must hit while 17 and 38 must miss.
        for (const int x : {place.left(), place.right()})
            EXPECT_EQ(CursorAt(grid, {x, y}), Qt::PointingHandCursor) << slot << ' ' << x - place.left();
        for (const int x : {place.left() - 1, place.right() + 1})
            EXPECT_EQ(CursorAt(grid, {x, y}), Qt::ArrowCursor) << slot << ' ' << x - place.left();
    }
}

// A host may allow several operations at once: correcting goes before revoking, revoking before invalidating, and
// an invalidation that may be asked for again before the one that waits for its feedback.
TEST_F(CorrectScreen, ARowThatAllowsSeveralOperationsShowsThoseThatComeFirst)
{
    enum Flag { Modify = 1, Revoke = 2, Invalid = 4, Invaliding = 8 };
    // Answers four questions from a table of bits instead of the declaration's state, which allows
    // combinations beyond those of the sample history. The rest is left to AmendService.
    struct GivenFlags : AmendService {
        using AmendService::AmendService;
        bool CanModify(const Ref<IDeclareInfo>& declaration) override { return Has(declaration, Modify); }
        bool CanRevoke(const Ref<IDeclareInfo>& declaration) override { return Has(declaration, Revoke); }
        bool CanInvalid(const Ref<IDeclareInfo>& declaration) override { return Has(declaration, Invalid); }
        bool IsInvaliding(const Ref<IDeclareInfo>& declaration) override { return Has(declaration, Invaliding); }
        bool Has(const Ref<IDeclareInfo>& declaration, Flag flag) const
        {
            // A month that is not in the table yields 0 and so allows nothing.
            return flags.value(declaration->GetSDYF()) & flag;
        }
        QHash<QString, int> flags;
    };
    // Two pictures appear here just for correcting together with invalidating. With all four bits
    // set, revoking gives way to correcting and the pending mark to invalidating, which leaves
    // imgModify on the left and imgZF on the right.
    const struct {
        const char* month;
        int flags;
        const char* pictures;
    } rows[] = {
        {NeverSent, Modify | Revoke, "imgModify middle"},
        {BeingInvalidated, Invalid | Invaliding, "imgZF middle"},
        {Supplement, Revoke | Invalid, "imgCancel middle"},
        {BeingCorrected, Modify | Revoke | Invalid | Invaliding, "imgModify left, imgZF right"},
        {Paid, Revoke | Invaliding, "imgCancel middle"},
        {Unpaid, Modify | Invaliding, "imgModify middle"},
    };
    const auto amend = Make<GivenFlags>(host.books);
    for (const auto& [month, flags, pictures] : rows)
        amend->flags[month] = flags;
    host.services->Set<IAmendDeclare>(amend);
    Open();
    Search({}, {});
    ASSERT_EQ(grid->RootNodeCount(), std::ssize(rows));
    for (int row = 0; row < std::ssize(rows); ++row)
        EXPECT_EQ(PicturesOf(row), rows[row].pictures) << rows[row].month;
}

// The screen opens on one month and lists two reports. Once both ends of the range are empty the
// filter no longer applies, and ten declarations appear.
TEST_F(CorrectScreen, AgencyEditionLeavesOutTwoReportsOnlyWithinARange)
{
    host.settings.onlySB0603 = true;
    host.SwitchAgent(DeclaredAgent);
    Open();
    EXPECT_EQ(ColumnTexts(grid, 1), (QStringList{"扣缴所得税报告表", "上市公司派发股息红利报告表"}));
    Search({}, {});
    EXPECT_EQ(grid->RootNodeCount(), 10);

    host.settings.monthLocked = true;
    Open();
    EXPECT_FALSE(Child(screen, "cbbQSSBYF")->isEnabled() || Child(screen, "cbbZZSBYF")->isEnabled());
}

TEST_F(CorrectScreen, EachPictureStartsItsOwnOperationAndNothingElseDoes)
{
    // An empty question stands for a click that must ask nothing: between the two pictures of
    // 202610, 45 pixels beside the middle for 202609, and on the mark of a pending invalidation,
    // which shows a hand but starts no operation.
    const struct {
        const char* month;
        QPoint place;
        QString question;
    } cases[] = {
        {Unpaid, LeftPicture, "确定要对[2026年10月]进行更正申报吗？"},
        {Unpaid, RightPicture, "您确定要撤销[2026年10月]的申报吗？"},
        {Unpaid, {}, ""},
        {Paid, {}, "确定要对[2026年09月]进行更正申报吗？"},
        {Paid, {45, 0}, ""},
        {BeingCorrected, {}, "您确定要撤销[2026年08月]的更正申报吗？"},
        {Supplement, {}, "您确定要撤销[2026年07月]的申报吗？"},
        {BeingInvalidated, {}, ""},
        {NeverSent, {}, "您确定要撤消[2026年05月]的申报数据吗？"},
    };
    for (const auto& [month, place, question] : cases) {
        const QString before = Stored(month).StateText();
        host.questions.clear();
        // Both answers are no, because a correction takes one for the box in its hint and another
        // for its question. The list is set anew each round, so an unused answer does not carry
        // over.
        host.answers = {false, false};
        ClickPicture(month, place);
        EXPECT_EQ(host.questions.join(""), question) << month;
        EXPECT_EQ(Stored(month).StateText(), before);
        host.Close(screen);
    }
}

TEST_F(CorrectScreen, CorrectionIsStartedAndThenSent)
{
    host.answers = {true}; // do not show the hint again
    // The single answer goes to the hint's box. The question that follows finds no scripted answer
    // left and counts as agreed to, which other tests rely on as well.
    ClickPicture(Paid);
    EXPECT_TRUE(host.messages.at(0).startsWith("1、更正申报将覆盖"));
    // The reference host lacks the filling function and says so, which proves that the screen
    // asked for it.
    EXPECT_EQ(host.messages.at(1), "参考宿主程序没有“扣缴所得税报告表填写”功能。");
    EXPECT_TRUE(screen->IsClosed());
    EXPECT_EQ(host.books.IncomeMonth(), Paid);
    EXPECT_EQ(host.Received(WM_HOST_DATACHANGED), QList<LPARAM>{DATACHANGED_DECLARE});

    host.Open(refhost::DeclareScreen);
    SendOrFetch("btnFSSB", "网络申报");
    EXPECT_EQ(Stored(Paid).type, SBTYPE_CORRECTION);
    EXPECT_EQ(Stored(Paid).state, SBSTATE_NO_FEEDBACK);

    // Messages pile up over the test, so these are running totals: the agent that ticked the box
    // stays at 1, PlainAgent brings 2 because the choice is kept per agent, and then 3 because
    // that agent did not tick it.
    const auto hints = [&] { return host.messages.filter("更正申报将覆盖").size(); };
    ClickPicture(Unpaid, LeftPicture);
    EXPECT_EQ(hints(), 1);
    host.SwitchAgent(PlainAgent);
    ClickPicture(Paid);
    EXPECT_EQ(hints(), 2);
    // Its box was left unticked, so the hint comes again; here the correction is then declined.
    host.answers = {false, false};
    ClickPicture(Unpaid);
    EXPECT_EQ(hints(), 3);
    EXPECT_TRUE(host.questions.last().startsWith("确定要对["));
}

TEST_F(CorrectScreen, ACorrectionOpensTheFillingFunctionOfItsReport)
{
    const struct {
        const char* name;
        QPoint place; // of its correction picture: an unpaid declaration may be invalidated too
        const char* function;
    } cases[] = {
        {"扣缴所得税报告表", LeftPicture, "扣缴所得税报告表填写"},
        {"特定行业工资薪金报告表", LeftPicture, "特定行业工资薪金报告表填写"},
        {"限售股转让所得报告表", {}, "限售股转让所得报告表填写"},
    };
    host.answers = {true}; // no hint
    host.SwitchAgent(DeclaredAgent);
    for (const auto& [name, place, function] : cases) {
        Open();
        Search(WorkingMonth, WorkingMonth);
        grid->grab();
        const int row = int(ColumnTexts(grid, 1).indexOf(name));
        ASSERT_GE(row, 0) << name;
        host.messages.clear();
        ClickCell(grid, row, OperationColumn, place);
        // value() returns an empty string for index -1, so a click that brought no message fails
        // the comparison instead of reading outside the list.
        EXPECT_EQ(host.messages.value(host.messages.size() - 1), Format("参考宿主程序没有“%s”功能。", function))
            << name;
        EXPECT_TRUE(screen->IsClosed()) << name;
    }
}

TEST_F(CorrectScreen, RevokingACorrectionBringsBackTheDeclaration)
{
    const DeclarationRecord before = Stored(Paid);
    // This click corrects the paid declaration and moves the host to its month. The same call
    // after the switch back finds a revoke picture in the middle of the cell, and so undoes the
    // correction.
    ClickPicture(Paid);
    host.SwitchMonth(WorkingMonth);
    ClickPicture(Paid);
    EXPECT_EQ(host.messages.last(), "撤销成功！");
    EXPECT_EQ(host.books.IncomeMonth(), Paid);
    const DeclarationRecord after = Stored(Paid);
    EXPECT_EQ(std::tie(after.type, after.state, after.feedbackResult, after.paid, after.lastSendTime),
              std::tie(before.type, before.state, before.feedbackResult, before.paid, before.lastSendTime));
    EXPECT_EQ(grid->Text(0, 7), "正常申报");
}

TEST_F(CorrectScreen, RevokesTheDataOfAnyMonthButTheWorkingOne)
{
    host.SwitchMonth(NeverSent); // the month chosen for filling in is not the working month
    ClickPicture(NeverSent);
    EXPECT_FALSE(host.books.Find({FourReportsAgent, NeverSent}));
    EXPECT_EQ(grid->RootNodeCount(), 0);
    host.SwitchAgent(LargeAgent);
    ClickPicture(WorkingMonth);
    EXPECT_EQ(host.messages, (QStringList{"撤销成功！", "当前所得月份的申报数据不能撤销！"}));
    EXPECT_EQ(grid->RootNodeCount(), 1);
}

TEST_F(CorrectScreen, InvalidationIsPendingUntilItsFeedbackIsFetched)
{
    ClickPicture(Unpaid, RightPicture);
    EXPECT_EQ(host.messages, QStringList{"当前【2026年10月】申报表已向局端发起作废请求，请在申报表报送中获取作废反馈"});
    host.Settle();
    // Starting an invalidation leads to the declaration screen and closes this one, so after
    // settling a single form is left.
    ASSERT_EQ(Application->Forms().size(), 1);
    auto* declarations = Child<TVirtualStringTree>(Application->Forms().first(), "VSTSBFKGrid");
    EXPECT_EQ(declarations->Text(0, 2), "撤销处理中");
    SendOrFetch("btnHQFK", "网络反馈");
    EXPECT_EQ(declarations->Text(0, 2), "未报送");
}

TEST_F(CorrectScreen, FailedMonthSwitchIsNotSilent)
{
    struct StuckMonth : WithholdingManager {
        using WithholdingManager::WithholdingManager;
        int ChangeSDYF(const QString&, const QString&, int, const Ref<IProgressView>&) override
        {
            return Attempt([] { throw Exception("月份已锁定"); });
        }
    };
    host.services->Set<ITavikManager>(Make<StuckMonth>(host));
    // Correcting, revoking a correction and revoking a declaration: the three months differ from
    // the current one, so each operation needs the switch and has to report its failure.
    for (const char* month : {Paid, BeingCorrected, Supplement}) {
        host.messages.clear();
        ClickPicture(month);
        EXPECT_EQ(host.messages.value(host.messages.size() - 1), "月份已锁定") << month;
        EXPECT_FALSE(screen->IsClosed());
    }

    // Nothing to switch when the declaration's month is the current one already.
    host.SwitchMonth(Unpaid);
    host.messages.clear();
    ClickPicture(Unpaid, LeftPicture);
    EXPECT_FALSE(host.messages.contains("月份已锁定"));
    EXPECT_TRUE(screen->IsClosed());
}

TEST_F(CorrectScreen, AProgressWindowThatCannotCloseFailsTheAction)
{
    // The inner lambda copies the text, because the parameter may refer to a temporary that is
    // gone when the check runs. The screen is read through this at that later moment, so the
    // checks see the form that ClickPicture has just opened.
    const auto told = [&](const QString& message) {
        return [this, message] { return host.messages.contains(message); };
    };
    const auto closed = [&] { return screen->IsClosed(); };
    // Pairs the method named in the log with the sign of its success. For 202609 a call for the
    // filling function or a closed screen would each count as success, so both must stay away.
    const struct {
        const char* month;
        QPoint place;
        const char* action;
        std::function<bool()> succeeded; // what follows only once the window has closed
    } cases[] = {
        {Paid,
         {},
         "DoModifyAction",
         [&] { return told("参考宿主程序没有“扣缴所得税报告表填写”功能。")() || closed(); }},
        {BeingCorrected, {}, "RevokedAmend", told("撤销成功！")},
        {Unpaid, RightPicture, "DoInvalidAction", closed},
    };
    host.answers = {true}; // no hint
    host.failingProgress = "Close";
    for (const auto& [month, place, action, succeeded] : cases) {
        host.messages.clear();
        ClickPicture(month, place);
        EXPECT_EQ(host.log, QStringList{Format("[TFrmCorrectDeclare.%s]Close failed", action)});
        EXPECT_FALSE(succeeded()) << action;
        // The next round expects a list of exactly one entry, and TearDown an empty one.
        host.log.clear();
        host.Close(screen);
    }
}

TEST_F(CorrectScreen, ARevokeLoadsNoListOnceTheHostHasClosedTheScreen)
{
    host.settings.trace = true;
    for (const char* month : {BeingCorrected, NeverSent}) {
        Open();
        Search(month, month);
        grid->grab();
        // Closes the screen from within the wait of the revoke. Clearing the trace then drops the
        // loads of opening and searching, so a LoadData entry found later stems from after the
        // close.
        host.whileWaiting = [&] {
            // Without this check a second run of the callback would clear the trace again and wipe
            // out the very entry looked for.
            if (screen->IsClosed())
                return;
            SendWindowMessage(screen->Handle(), WM_HOST_CLOSEFORM);
            host.trace.clear();
        };
        ClickCell(grid, 0, OperationColumn);
        // Removed before Settle, which can delete the closed form that the callback would still
        // reach through screen.
        host.whileWaiting = nullptr;
        EXPECT_FALSE(host.trace.contains("> TFrmCorrectDeclare.LoadData")) << month;
        host.Settle();
    }
}

TEST_F(CorrectScreen, SuspensionAndRulesStartNothing)
{
    host.settings.correctionOpen = false;
    ClickPicture(Paid);
    EXPECT_TRUE(host.messages.last().startsWith("尊敬的纳税人:\r\n        由于"));
    host.settings.correctionOpen = true;
    // Flag -1 refuses months before switchMonth, and 202609 lies before 202610. The suspension has
    // to be lifted first, or its own message would come instead.
    host.settings.switchFlag = "-1";
    host.settings.switchMonth = Unpaid;
    ClickPicture(Paid);
    EXPECT_TRUE(host.messages.last().startsWith("尊敬的纳税人，"));
    EXPECT_EQ(Stored(Paid).state, SBSTATE_PAID);
}

TEST_F(CorrectScreen, SimpleFillModeWarnsOfOtherIncome)
{
    host.settings.simpleFillMode = true;
    ClickPicture(Paid);
    EXPECT_EQ(host.questions.last(), "确定要对[2026年09月]进行更正申报吗？");
    EXPECT_TRUE(host.messages.last().contains("工资薪金简易填写"));

    // Rewrites sdxm in that month's rows with nsrid 1, behind the screen's back. The question then
    // becomes a different one, which can still be agreed to; the total of two shows that each
    // click asked once.
    host.database.Run("UPDATE kjsdsbgb SET sdxm = '0700' WHERE sdyf = ? AND nsrid = 1", {Unpaid});
    ClickPicture(Unpaid, LeftPicture);
    EXPECT_TRUE(host.questions.last().startsWith("你所更正[202610]月份的申报"));
    EXPECT_EQ(host.questions.size(), 2);
    EXPECT_EQ(Stored(Unpaid).type, SBTYPE_CORRECTION);
}

TEST(CorrectionRules, RefuseOldMonthsAndOtherDepartments)
{
    // With the settings below, flag -1 refuses months before 201510, so 201509 fails and 201510
    // passes, and flag 0 refuses those before 201612. An empty flag or 1 lets even 200001 pass.
    // Department 01 is refused for DepartmentAgent but not for PlainAgent. Where month and
    // department both offend, the month's refusal must be in the text. nullptr stands for no
    // refusal, which is an empty text.
    const struct {
        const char* flag;
        const char* month;
        int agent;
        const char* department;
        const char* refusal;
    } cases[] = {
        {"-1", "201509", PlainAgent, "", "2015年09月及以前的"},
        {"-1", "201510", PlainAgent, "", nullptr},
        {"0", "201611", PlainAgent, "", "2016年12月以前的"},
        {"0", "201612", PlainAgent, "", nullptr},
        {"", "200001", PlainAgent, "", nullptr},
        {"1", "200001", PlainAgent, "01", nullptr},
        {"", "202601", DepartmentAgent, "01", "部门[第二营业部_02]"},
        {"", "202601", DepartmentAgent, "02", nullptr},
        {"-1", "201501", DepartmentAgent, "01", "2015年09月及以前的"},
    };
    TestHost host;
    host.settings.switchMonth = "201510";
    host.settings.switchDate = "20170115";
    for (const auto& [flag, month, agent, department, refusal] : cases) {
        host.settings.switchFlag = flag;
        host.SwitchAgent(agent);
        const QString text =
            CorrectionRefusal(Make<Declaration>(DeclarationRecord{.key = {agent, month}, .deptCode = department}));
        EXPECT_TRUE(refusal ? text.contains(refusal) : text.isEmpty()) << flag << ' ' << month << qPrintable(text);
    }
}

} // namespace

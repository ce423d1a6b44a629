/*
 * Opens a report's detail dialog by double-clicking its row on the declaration screen, then checks
 * paging, footers, sorting, printing and failures through the dialog's own widgets. The fixture
 * puts a watched query manager into the test host's services, and tests steer it with a failure
 * name and a paging callback. A test calls OpenScreen first and then Details, whose script works
 * the dialog through pointers that hold for that dialog alone. The last two tests need no screen:
 * they compare column setup and money formatting with tables of expected results.
 */
#include "declare/f_FrmShowQueryData.h"
#include "host/f_BusinessIntf.h"
#include "refhost/services/CommonServices.h"
#include "refhost/services/QueryResult.h"
#include "refhost/services/TaxItemManager.h"
#include "tests/support/Documents.h"
#include "tests/support/NextDialog.h"
#include "tests/support/TestHost.h"

#include <QLabel>

#include <ranges>

using namespace refhost;

namespace {

// Positions in the grid of the SB0603 report, so the order must match that report's column list.
// Income is the first of the amounts, and the sorting test relies on this when it takes all
// columns from there on as numbers.
enum Column { Name, StaffNumber, DocumentType, DocumentNumber, IncomeItem, PeriodStart, PeriodEnd, Income };

/// The reference host's query, which a test can make fail, and which watches the rows that it hands out.
struct WatchedQuery : TaxItemManager {
    using TaxItemManager::TaxItemManager;

    int OpenQuery(QString& message) override { return failing == "open" ? Fail() : TaxItemManager::OpenQuery(message); }
    int QueryItems(Ref<ITaxItems>& list, bool replace, int, const Ref<ITaxItemQueryParam>& conditions,
                   const Ref<IInterface>&, int) override
    {
        // Counted before the failure check, so a query that is made to fail counts as well.
        ++queries;
        // The caller's two integers and its interface argument are dropped for zero and null, so
        // the rows cannot depend on them. The result is one above the base class's, so a caller
        // that accepted nothing but that exact value would fail here.
        return failing == "query" ? Fail() : TaxItemManager::QueryItems(list, replace, 0, conditions, nullptr, 0) + 1;
    }
    Ref<ITaxItemPrintParam> GetPrintParam() override
    {
        // Unlike the other two failures, this exception leaves the method and reaches the caller,
        // which has to catch it: TearDown accepts no exception recorded by the host.
        return failing == "print" ? throw Exception("不能打印") : TaxItemManager::GetPrintParam();
    }
    Ref<IPageInfo> GetPageInfo() override
    {
        // The callback runs before the base class answers, so it sees the grid as it stands while
        // the page is still being asked for.
        if (onPaging)
            onPaging();
        return TaxItemManager::GetPageInfo();
    }
    int Fail()
    {
        return Attempt([this] { throw Exception(failing + "失败"); });
    }

    // "open", "query" or "print" makes that one step fail; empty lets all of them through. The
    // text also begins the message, so "open" gives "open失败".
    QString failing;
    int queries = 0;
    std::function<void()> onPaging;
};

class DetailView : public testing::Test
{
protected:
    // The watched manager is registered under the code SB0603, so the failure switch and the
    // paging callback serve tests of that report.
    DetailView() { host.services->Set<ITaxItemManager>(query, REPORT_SB0603); }
    void TearDown() override { EXPECT_EQ(host.exceptions, QStringList()); }

    void OpenScreen(int agentId)
    {
        host.SwitchAgent(agentId);
        reports = Child<TVirtualStringTree>(host.Open(DeclareScreen), "VSTSBFKGrid");
        host.Settle();
    }

    /// Double-clicks a report and works the dialog; false when none came to rest.
    bool Details(int row, const std::function<void()>& script)
    {
        // The watcher must exist before the double-click that brings up the dialog. It fills in
        // dialog and rows before the script runs; once Details returns they point to a form that
        // is gone, until the next dialog sets them again.
        const NextDialog next([&](TForm* shown) {
            dialog = shown;
            rows = Child<TVirtualStringTree>(dialog, "vstMain");
            script();
        });
        DoubleClickCell(reports, row, 1);
        // A dialog that came must also have been freed, and if none came, none may be counted as
        // freed.
        EXPECT_EQ(next.Freed(), next.Came());
        return next.Came();
    }

    /// Such as "<2/5>", with an arrow for each button that is enabled.
    QString Paging()
    {
        return (Child(dialog, "btnPagePrev")->isEnabled() ? "<" : "") + Child<QLabel>(dialog, "lblPageInfo")->text() +
               (Child(dialog, "btnPageNext")->isEnabled() ? ">" : "");
    }
    QString RecordCount() { return Child<QLabel>(dialog, "lblPageRecCount")->text(); }
    // A print folder that does not exist yet gives an empty list, the same as one without files.
    QFileInfoList Printed() { return QDir(host.dataFolder.filePath("prints")).entryInfoList(QDir::Files); }

    TestHost host;
    // Built from host, so it has to be declared after it: members are initialised in the order of
    // their declaration.
    Ref<WatchedQuery> query = Make<WatchedQuery>(host, REPORT_SB0603);
    TVirtualStringTree* reports = nullptr;
    TForm* dialog = nullptr;
    TVirtualStringTree* rows = nullptr;
};

double Number(QString text)
{
    return text.remove(',').remove('%').toDouble();
}

TEST_F(DetailView, ThePagesHoldEveryRowOfTheDeclarationOnce)
{
    OpenScreen(LargeAgent);
    EXPECT_TRUE(Details(0, [&] {
        EXPECT_EQ(dialog->windowTitle(), "查询2026年11月扣缴所得税报告表数据");
        EXPECT_EQ(RecordCount(), "共93条记录");
        EXPECT_TRUE(rows->isColumnHidden(PeriodStart) && rows->isColumnHidden(PeriodEnd));

        // While the host turns the page, the grid must show nothing of the old one.
        query->onPaging = [&] { EXPECT_EQ(rows->RootNodeCount(), 0); };
        QStringList pages;
        QSet<QString> people;
        Money income;
        // The 93 rows make four pages of 20 and one of 13. The fifth click falls on the last page,
        // where the button is disabled, and must change nothing: the step back afterwards has to
        // arrive at 4/5.
        for (int page = 0; page < 5; ++page) {
            pages += Paging();
            for (const QString& number : ColumnTexts(rows, DocumentNumber))
                people += number;
            income += Yuan(Number(Child<TVirtualStringTree>(dialog, "vstFooter")->Text(0, Income)));
            Click(Child(dialog, "btnPageNext"));
        }
        EXPECT_EQ(pages.join(' '), "1/5> <2/5> <3/5> <4/5> <5/5");
        // The set shows that no person is missing, but it would swallow a row shown twice. The
        // income added up from the page footers catches that, since it must equal the stored total
        // of the declaration.
        EXPECT_EQ(people.size(), 93);
        EXPECT_EQ(income, host.Stored(LargeAgent).income);
        Click(Child(dialog, "btnPagePrev"));
        EXPECT_EQ(Paging(), "<4/5>");
        Click(Child(dialog, "btnSearch"));
        EXPECT_EQ(dialog->ModalResult(), mrCancel);
        // Cleared before the next dialog opens, because rows still points to this dialog's grid
        // until the next one is shown, and the callback would read it.
        query->onPaging = nullptr;
    }));
    // A dialog opened anew starts at the first page, although the previous one was left on the
    // fourth.
    EXPECT_TRUE(Details(0, [&] { EXPECT_EQ(Paging(), "1/5>"); }));
    EXPECT_EQ(host.log, QStringList(2, "[学习中心]运行"));
}

TEST_F(DetailView, PrintsThePageInTheGridsOrder)
{
    OpenScreen(LargeAgent);
    EXPECT_TRUE(Details(0, [&] {
        // Clicks a print button, reads the PDF and deletes it, so that the next call again finds
        // exactly one file. An ASSERT in here leaves this lambda alone; the test goes on with its
        // next step.
        const auto expectPrintedAsShown = [&](const char* button) {
            Click(Child(dialog, button));
            ASSERT_EQ(Printed().size(), 1);
            const QString paper = ReadPdfPages(Printed().first().filePath()).join("");
            QFile::remove(Printed().first().filePath());
            // Each search starts where the previous number was found. A number printed ahead of
            // its predecessor is therefore not found, and the -1 ends the check.
            qsizetype at = 0;
            for (const QString& number : ColumnTexts(rows, DocumentNumber))
                ASSERT_GE(at = paper.indexOf(number, at), 0) << number.toStdString() << paper.toStdString();
            EXPECT_TRUE(paper.contains("第2/5页，20条记录"));

            // The heads of the columns that the grid shows, then its cells, row by row, and nothing else.
            EXPECT_TRUE(paper.startsWith("扣缴所得税报告表明细")) << paper.left(100).toStdString();
            const qsizetype table = paper.indexOf("姓名");
            for (const QString& head :
                 {host.books.FindAgent(LargeAgent).name, QString("所得期间：2026-11-01至2026-11-30")}) {
                const qsizetype place = paper.indexOf(head);
                EXPECT_TRUE(place >= 0 && place < table) << head.toStdString();
            }
            QString shown;
            // Row -1 stands for the header line, so the captions come first and the cells follow.
            // Hidden columns are left out of both.
            for (int row = -1; row < rows->RootNodeCount(); ++row) {
                for (int column = 0; column < rows->ColumnCount(); ++column) {
                    if (!rows->isColumnHidden(column))
                        shown += row < 0 ? rows->model()->headerData(column, Qt::Horizontal).toString()
                                         : rows->Text(row, column);
                }
            }
            // Compares everything from the first caption to the end of the paper, so an extra cell
            // or a second sheet would fail. Spaces are taken out of the grid's text before the
            // comparison.
            EXPECT_EQ(paper.mid(table),
                      shown.remove(' ') + "以上为查询结果的第2/5页，20条记录；全部共93条记录。" + "第1页共1页");
        };
        Click(Child(dialog, "btnPageNext"));
        expectPrintedAsShown("btnAdd");

        ClickHeader(rows, Income);
        EXPECT_TRUE(std::ranges::is_sorted(ColumnTexts(rows, Income), {}, Number));
        expectPrintedAsShown("btnModify");

        ClickHeader(rows, StaffNumber);
        // The first click on a header sorts upwards and the second downwards, hence the check with
        // std::greater.
        ClickHeader(rows, StaffNumber);
        EXPECT_TRUE(std::ranges::is_sorted(ColumnTexts(rows, StaffNumber), std::greater(), Number));
        expectPrintedAsShown("btnAdd");
    }));
}

// The fields of the withholding report's columns, in their order.
QStringList FieldsOf(const QString& reportCode)
{
    QStringList fields;
    const ColumnList columns(reportCode);
    for (const Ref<ColumnInfo>& column : columns.columns)
        fields += column->record.field;
    return fields;
}

// A deduction, a rate or a quick deduction is the same for many rows, so that its sum would mean nothing.
TEST_F(DetailView, TheFooterSumsTheAmountsCountsTheRowsAndLeavesTheRestEmpty)
{
    enum Footer { Empty, Count, Sum };
    const std::map<QString, Footer> footers{
        {"XM", Count},     {"GH", Empty},     {"ZZLX", Empty}, {"ZZHM", Empty}, {"SDXM", Empty},
        {"QSRQ", Empty},   {"ZZRQ", Empty},   {"SRE", Sum},    {"MSSD", Sum},   {"MSXMHJ", Sum},
        {"FYKCBZ", Empty}, {"ZYKCDJZE", Sum}, {"YNSSDE", Sum}, {"SL", Empty},   {"SSKCS", Empty},
        {"YNSE", Sum},     {"JMSE", Sum},     {"YJSE", Sum},   {"SJYNSE", Sum},
    };
    // The sums of the first page and of the last, which has 13 rows.
    const std::map<QString, std::pair<QString, QString>> sums{
        {"SRE", {"218,270.00", "143,554.00"}},
        {"MSSD", {"0.00", "0.00"}},
        {"MSXMHJ", {"39,288.60", "25,839.72"}},
        {"ZYKCDJZE", {"0.00", "0.00"}},
        {"YNSSDE", {"78,981.40", "52,714.28"}},
        {"YNSE", {"2,369.40", "1,581.34"}},
        {"JMSE", {"0.00", "0.00"}},
        {"YJSE", {"0.00", "0.00"}},
        {"SJYNSE", {"2,369.40", "1,581.34"}},
    };
    const QStringList fields = FieldsOf(REPORT_SB0603);
    OpenScreen(LargeAgent);
    EXPECT_TRUE(Details(0, [&] {
        auto* footer = Child<TVirtualStringTree>(dialog, "vstFooter");
        for (const auto& [page, rowCount] : {std::pair{1, 20}, {5, 13}}) {
            // Page 1 is already showing, so its loop ends at once; page 5 takes four clicks. The
            // limit of five keeps a button that does nothing from looping forever, and the row
            // count below then reports the failure.
            for (int turn = 0; turn < 5 && !Paging().contains(Format("%d/5", page)); ++turn)
                Click(Child(dialog, "btnPageNext"));
            ASSERT_EQ(rows->RootNodeCount(), rowCount);
            ASSERT_EQ(rows->ColumnCount(), fields.size());
            for (int column = 0; column < fields.size(); ++column) {
                Money sum;
                for (const QString& cell : ColumnTexts(rows, column))
                    sum += Yuan(Number(cell));
                // at throws for a field that the table lacks, so a column added to the report
                // needs an entry in footers, and in sums too if it is summed.
                const Footer kind = footers.at(fields[column]);
                const QString expected =
                    kind == Count ? Format("记录数：%d", rowCount)
                    : kind == Sum ? (page == 1 ? sums.at(fields[column]).first : sums.at(fields[column]).second)
                                  : QString();
                EXPECT_EQ(footer->Text(0, column), expected) << page << ' ' << fields[column].toStdString();
                if (kind == Sum) {
                    // Checks the figures written in the table against the cells on the page, so
                    // that a footer and a table that are wrong alike do not pass.
                    EXPECT_EQ(Yuan(Number(expected)), sum) << page << ' ' << fields[column].toStdString();
                }
            }
        }
    }));
}

// Text by pinyin, staff numbers, rates and amounts as numbers: "10" after "9", 20% after 3%, and 10,000.00 after
// 9,000.00.
TEST_F(DetailView, SortsEachColumnBothWaysByWhatItHolds)
{
    const QStringList fields = FieldsOf(REPORT_SB0603);
    // The first page's names in pinyin order, which is not that of their UTF-16 codes: 丁 4E01 comes before 丙 4E19.
    const QStringList names{"测试丙",   "测试丙丑", "测试丁",   "测试丁丑", "测试庚",   "测试庚丑", "测试癸",
                            "测试癸丑", "测试己",   "测试己丑", "测试甲",   "测试甲丑", "测试壬",   "测试壬丑",
                            "测试戊",   "测试戊丑", "测试辛",   "测试辛丑", "测试乙",   "测试乙丑"};
    // Joins the cells of each row, hidden ones included, and sorts the lines. The result does not
    // depend on the grid's order, but it changes if sorting loses a row or mixes cells of
    // different rows.
    const auto rowsAsText = [&] {
        QStringList texts;
        for (int row = 0; row < rows->RootNodeCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < rows->ColumnCount(); ++column)
                cells += rows->Text(row, column);
            texts += cells.join('|');
        }
        texts.sort();
        return texts;
    };
    // Rates whose texts sort otherwise than their values: 10% after 3% and before 20%.
    for (const auto& [rate, staffNumber] : {std::pair{1000, "9"}, {2000, "10"}}) {
        // Rates are stored in hundredths of a percent: 1000 is shown as 10%. As texts the three
        // rates would run 10%, 20%, 3%, and by value 3%, 10%, 20%.
        host.database.Run("UPDATE kjsdsbgb SET sl = ? WHERE kjywrid = ? AND nsrid = (SELECT id FROM taxpayers WHERE "
                          "kjywrid = ? AND staff_number = ?)",
                          {rate, LargeAgent, LargeAgent, staffNumber});
    }
    OpenScreen(LargeAgent);
    EXPECT_TRUE(Details(0, [&] {
        const QStringList before = rowsAsText();
        const QStringList numbers = ColumnTexts(rows, StaffNumber);
        // Without these values on the first page, a grid that sorts numbers as text could pass
        // unnoticed.
        ASSERT_TRUE(numbers.contains("9") && numbers.contains("10"));
        const QStringList rates = ColumnTexts(rows, int(fields.indexOf("SL")));
        ASSERT_TRUE(rates.contains("3%") && rates.contains("10%") && rates.contains("20%"));
        for (int column = 0; column < fields.size(); ++column) {
            if (rows->isColumnHidden(column))
                continue;
            const bool asNumbers = fields[column] == "GH" || fields[column] == "SL" || (column >= Income);
            const auto precedes = [&](const QString& first, const QString& second) {
                return asNumbers ? Number(first) < Number(second) : CompareText(first, second) < 0;
            };
            // Brings the column into view first, since a header outside the visible part could not
            // be clicked.
            rows->scrollTo(rows->model()->index(0, column));
            ClickHeader(rows, column);
            const QStringList ascending = ColumnTexts(rows, column);
            EXPECT_TRUE(std::ranges::is_sorted(ascending, precedes)) << fields[column].toStdString();
            ClickHeader(rows, column);
            const QStringList descending = ColumnTexts(rows, column);
            // Read backwards, the descending column must satisfy the ascending order. Equal
            // neighbours pass in both directions, so repeated rates or amounts do no harm.
            EXPECT_TRUE(std::ranges::is_sorted(descending | std::views::reverse, precedes))
                << fields[column].toStdString();
            // The check above relies on CompareText itself, so the names are also compared with a
            // fixed list, which would expose a wrong pinyin order.
            if (fields[column] == "XM") {
                EXPECT_EQ(ascending, names);
                EXPECT_EQ(descending, QStringList(names.rbegin(), names.rend()));
            }
        }
        EXPECT_EQ(rowsAsText(), before);
    }));
}

TEST_F(DetailView, EachReportHasItsOwnRowsAndTheDividendReportNone)
{
    OpenScreen(FourReportsAgent);
    const QStringList names = ColumnTexts(reports, 1);
    for (const char* code : {REPORT_SB0611, REPORT_SB0636}) {
        EXPECT_TRUE(Details(names.indexOf(ReportName(code)), [&] {
            EXPECT_TRUE(dialog->windowTitle().contains(ReportName(code)));
            const int tax = rows->ColumnCount() - 1;
            // The footer sums the page shown, so this equality also requires that the report's
            // rows fit on one page.
            EXPECT_EQ(Yuan(Number(Child<TVirtualStringTree>(dialog, "vstFooter")->Text(0, tax))),
                      host.Stored(FourReportsAgent, code).payable);
        }));
    }
    EXPECT_FALSE(Details(names.indexOf(ReportName(REPORT_SB0639)), [] {}));
}

TEST_F(DetailView, FailuresOfTheHostAreShownOrLogged)
{
    OpenScreen(LargeAgent);
    query->failing = "open";
    EXPECT_FALSE(Details(0, [] {}));
    EXPECT_EQ(query->queries, 1);

    query->failing = "query";
    EXPECT_TRUE(Details(0, [&] {
        // With no rows the dialog still opens, and neither paging button is enabled, so no arrow
        // surrounds "0/0". The trailing spaces are part of the label's text.
        EXPECT_EQ(Paging() + RecordCount(), "0/0共0条记录      ");
        EXPECT_TRUE(dialog->isEnabled());
    }));
    EXPECT_EQ(host.messages, (QStringList{"open失败", "query失败"}));

    query->failing = "print";
    EXPECT_TRUE(Details(0, [&] {
        Click(Child(dialog, "btnModify"));
        EXPECT_EQ(host.log.last(), "[TFrmShowQueryData.DoPrint]不能打印");

        query->failing.clear();
        // A plain file takes the name of the print folder, so nothing can be written below it.
        // This works because no print has succeeded in this test, and the folder does not exist
        // yet.
        QFile inTheWay(host.dataFolder.filePath("prints"));
        ASSERT_TRUE(inTheWay.open(QIODevice::WriteOnly));
        Click(Child(dialog, "btnModify"));
        EXPECT_TRUE(host.messages.last().startsWith("无法写入文件"));
    }));
}

TEST_F(DetailView, OutlastsTheScreenThatOpenedIt)
{
    OpenScreen(LargeAgent);
    // QPointer turns null when the form is destroyed, so the last line can test for that without
    // touching a freed object.
    const QPointer<TForm> screen = TForm::Of(reports);
    EXPECT_TRUE(Details(0, [&] {
        SendWindowMessage(screen->Handle(), WM_HOST_CLOSEFORM);
        // Lets the event loop run, so that the closing of the screen can take its course while the
        // dialog is still open.
        QTest::qWait(10);
        Click(Child(dialog, "btnPageNext"));
        EXPECT_EQ(Paging(), "<2/5>");
    }));
    host.Settle();
    EXPECT_FALSE(screen);
}

TEST(QueryColumns, TheDataTypeAndTheFieldDecideSortingAndSummary)
{
    const struct {
        const char* field;
        int dataType;
        Qt::AlignmentFlag alignment;
        TSortType sort;
        TDisplayKind display;
        TSummaryKind summary;
    } cases[] = {
        {"BZ", 12, Qt::AlignLeft, stText, dkText, skNone},
        {"GH", 0, Qt::AlignLeft, stEvent, dkText, skNone},
        {"XM", 2, Qt::AlignRight, stNumber, dkNumber, skCount},
        {"RS", 1, Qt::AlignRight, stNumber, dkNumber, skNone},
        {"SRE", 3, Qt::AlignRight, stNumber, dkNumber, skSum},
        {"SSKCS", 2, Qt::AlignRight, stNumber, dkNumber, skNone},
        {"RQ", 7, Qt::AlignRight, stText, dkDate, skNone},
        {"SL", 10, Qt::AlignRight, stEvent, dkNumber, skNone},
        {"SF", 11, Qt::AlignLeft, stText, dkBoolean, skNone},
        {"QT", 9, Qt::AlignLeft, stNumber, dkText, skNone},
    };
    TVSTColumns columns;
    for (const auto& [field, dataType, alignment, sort, display, summary] : cases) {
        const auto description = Make<ColumnInfo>(ColumnRecord{field, "", 50, ColumnType(dataType)});
        // AddColumn returns a reference to the column it has put into columns; it is used within
        // this turn and not kept while more columns are added.
        TVSTColumn& column = TFrmShowQueryData::AddColumn(columns, *description);
        TFrmShowQueryData::SetColumnFormat(*description, column);
        EXPECT_EQ(std::tuple(column.Alignment, column.SortType, column.DisplayKind, column.FooterColumn.SummaryKind),
                  std::tuple(Qt::Alignment(alignment), sort, display, summary))
            << field;
    }
}

// The host's amounts, as the detail view and its paper show them. They are taken to four decimals first, so that 0.005
// is half a cent whichever way the double misses it; 1234567.125 is a double exactly, and its half rounds away too.
TEST(FormatMoney, GroupsThousandsAndRoundsHalfAwayFromZero)
{
    // Some rows catch a particular slip: 999.995 must carry into a new group and give 1,000.00,
    // 0.0049 must not be lifted to a cent by the first rounding, and 2.5 without decimals gives 3,
    // where rounding half to even would give 2.
    const struct {
        double yuan;
        int decimals;
        const char* text;
    } cases[] = {
        {0, 2, "0.00"},
        {0.005, 2, "0.01"},
        {-0.005, 2, "-0.01"},
        {0.0049, 2, "0.00"},
        {999.995, 2, "1,000.00"},
        {-1234567.125, 2, "-1,234,567.13"},
        {1234567.115, 2, "1,234,567.12"},
        {-999, 2, "-999.00"},
        {123456, 2, "123,456.00"},
        {2.5, 0, "3"},
        {-1234.5, 0, "-1,235"},
        {1234.56785, 4, "1,234.5679"},
    };
    for (const auto& [yuan, decimals, text] : cases)
        EXPECT_EQ(BaseFuncs().FormatMoney(yuan, decimals), QString(text)) << yuan << ' ' << decimals;
}

} // namespace

/*
 * Drives the batch export through the screen's buttons and dialogs, then reads the written .xls
 * files back to check values, cell looks, merged ranges and file names. A test adds its
 * enterprises first, opens the screen with all of them ticked, and then exports. The host records
 * what the user is asked and told, and the tests compare those records in order. Services that
 * fail on purpose take the place of the host's own to show that one bad enterprise does not stop
 * the others. The naming rules are also tested directly, without a screen.
 */
#include "tests/batch/output/OutputScreen.h"

#include "batch/output/ReportFileNames.h"
#include "refhost/objects/TaxItem.h"
#include "refhost/services/BatchService.h"
#include "refhost/services/ExcelService.h"
#include "refhost/services/TaxItemManager.h"
#include "refhost/store/Files.h"
#include "tests/support/Documents.h"
#include "tests/support/FullDisk.h"

#include <QTimer>

#include <set>

using namespace refhost;

namespace {

using ReportExport = OutputScreen;

// Texts in quotes, so that a number that was written as a text shows.
QString Cells(const QVariantList& row)
{
    QStringList cells;
    for (const QVariant& cell : row)
        cells += cell.typeId() == QMetaType::Double ? FloatToStr(cell.toDouble()) : '\'' + cell.toString() + '\'';
    return cells.join(' ');
}

// The count is of files written, not of enterprises ticked, so a run that saves nothing can end
// with 0.
QString Done(int count)
{
    return Format("导出完成,共导出%d份", count);
}

TEST_F(ReportExport, PutsHeaderDetailsTotalsAndDateInTheirPlaces)
{
    // The ids follow this order, so the report with one row belongs to enterprise 2.
    const int counts[] = {0, 1, 300};
    // Row n has n × 1000 + 0.25 as its first amount, so 300 rows give 1000 × 300 × 301 / 2 + 300 ×
    // 0.25 = 45150075.
    const std::map<int, QString> totals{{0, "0"}, {1, "1000.25"}, {300, "45150075"}};
    for (const int count : counts)
        AddEnterprise(Format("𠮷祥%d", count), count, count == 1);
    host.books.EnterFiscalPayrollTax(2, WorkingMonth, Yuan(100.5));
    OpenAndTickAll();

    for (const bool fiscal : {false, true}) {
        // 1145 contains 45 but does not begin with it, so a match anywhere in the code would fail
        // here.
        host.settings.areaCode = fiscal ? "4501" : "1145";
        Export();
        for (int id = 1; const int count : counts) {
            SCOPED_TRACE(Format("%d rows in area %s", count, host.settings.areaCode).toStdString());
            const QList<QVariantList> sheet = ReadWithXlrd(ExportPath(Format("𠮷祥%d", count)));
            // Seven head rows stand above the details, and seven rows run from the totals to the
            // end. The fiscal area adds two under the totals.
            ASSERT_EQ(sheet.size(), count + (fiscal ? 16 : 14));
            EXPECT_EQ(Cells({sheet[1][3], sheet[2][3], sheet[3][3], sheet[2][24], sheet[6][26]}),
                      Format("'2026年11月01日 至 2026年11月30日' '𠮷祥%d' '0%d' '%s' '27'", count, id++,
                             count == 1 ? "□一般行业 ■特定行业月份申报" : "■一般行业 □特定行业月份申报"));
            EXPECT_EQ(Cells({sheet[count + 7][0], sheet[count + 7][6]}), "'合计' " + totals.at(count));
            EXPECT_EQ(sheet.last()[0].toString(), "填表日期：2026年 12月 10日");
            // The single row has 1180.25 to pay, and 1180.25 - 100.50 leaves 1079.75. Without the
            // fiscal rows, row 9 is blank and the statement stands at row 10.
            if (count == 1) {
                EXPECT_EQ(Cells({sheet[9][0], sheet[10][0]}),
                          fiscal ? "'财政统发当月已缴税额：100.50' '实际应缴税额：1079.75'"
                                 : "'' '本表所填内容真实、完整。'");
            }
        }
    }

    const QList<QVariantList> sheet = ReadWithXlrd(ExportPath("𠮷祥300"));
    // The print titles are a defined name of the workbook and not a cell. Its rows 5 to 7 are rows
    // 4 to 6 counted from 0, the last three above the details.
    const QString printTitles = RunPython({}, R"(
import sys, xlrd
for name in xlrd.open_workbook(sys.argv[1]).name_obj_list:
    print(name.name, name.scope, name.result.text)
)",
                                          {ExportPath("𠮷祥300")});
    EXPECT_EQ(printTitles, QString("Print_Titles 0 扣缴个人所得税报告表!$A$5:$IV$7"))
        << "the column heads on every page";
    // The amounts climb by 10 from place to place. The rate 0.03 stands where 1130.25 would be,
    // and -10 is none of the amounts that Row enters.
    EXPECT_EQ(Cells(sheet[7]), "'1' '金马1' '居民身份证' '001X' '正常工资薪金' '2026-11-01 至 2026-11-30' "
                               "1000.25 1010.25 1020.25 1030.25 1040.25 1050.25 1060.25 1070.25 1080.25 1090.25 "
                               "1100.25 1110.25 1120.25 0.03 1140.25 1150.25 1160.25 -10 1170.25 1180.25 '注1'");
    EXPECT_EQ(Cells(sheet[8].first(4)), "'2' 'John\r\n约翰' '外国护照' 'P2'");
    EXPECT_EQ(Cells(sheet[306].first(2)), "'300' '金马300'");
    // Neighbouring amounts differ by 10 in each row, so their totals differ by 300 × 10 = 3000,
    // and the -10 of each row becomes -3000. A dash marks a column without a total, such as the
    // rate.
    EXPECT_EQ(Cells(sheet[307].sliced(6)),
              "45150075 45153075 45156075 45159075 45162075 45165075 45168075 45171075 45174075 45177075 "
              "'—' 45183075 45186075 '—' '—' 45195075 45198075 -3000 45201075 45204075 '—'");
    EXPECT_EQ(host.messages, QStringList(2, Done(3)));
    // The run switches the host from one enterprise to the next and leaves it on the last.
    EXPECT_EQ(host.books.CurrentAgentId(), 3);
}

// The export writes only values: each cell shows the look that the template gives its kind, the rows that it adds take
// that of the pattern row, and every other row keeps its own look and merged ranges as the rows around it move.
TEST_F(ReportExport, EveryCellHasTheLookOfItsKind)
{
    AddEnterprise("三行", 3);
    AddEnterprise("空", 0);
    OpenAndTickAll();
    const QString value = "@ 宋体10 left wrap 18pt";
    const QString head = "General 宋体9 bold center wrap boxed shaded ";
    const QString text = "@ 宋体9 center wrap boxed 28pt";
    const QString amount = "#,##0.00 宋体9 right shrink boxed 28pt";
    const QString total = "#,##0.00 宋体9 bold right shrink boxed shaded 22pt";
    const QString line = "General 宋体10 left wrap 18pt";

    for (const bool fiscal : {false, true}) {
        host.settings.areaCode = fiscal ? "4501" : "1145";
        Export();
        for (const int count : {3, 0}) {
            SCOPED_TRACE(Format("%d rows in area %s", count, host.settings.areaCode).toStdString());
            struct Case {
                QString cell;
                int row;
                int column;
                QString look;
            };
            std::vector<Case> cases{{"tax period", 1, 3, value},
                                    {"agent name", 2, 3, value},
                                    {"agent code", 3, 3, value},
                                    {"industry", 2, 24, value},
                                    {"currency", 3, 24, value},
                                    {"head of the names", 4, 1, head + "18pt"},
                                    {"head of a deduction", 5, 11, head + "28pt"},
                                    {"number of the last column", 6, 26, "@ 宋体9 center wrap boxed shaded 14pt"}};
            // First, middle and last detail row. With no rows the formula would give 0 and -1,
            // which are the totals row and the last head row, hence the empty set.
            const std::set<int> details = count == 0 ? std::set<int>() : std::set{0, count / 2, count - 1};
            for (const int detail : details) {
                const QString row = Format("detail %d: ", detail + 1);
                const int at = 7 + detail;
                cases.insert(cases.end(), {{row + "number", at, 0, text},
                                           {row + "name", at, 1, text},
                                           {row + "income period", at, 5, text},
                                           {row + "income", at, 6, amount},
                                           {row + "standard deduction", at, 16, amount},
                                           {row + "rate", at, 19, "0.00% 宋体9 right wrap boxed 28pt"},
                                           {row + "tax to pay", at, 25, amount},
                                           {row + "remark", at, 26, text}});
            }
            const int totals = count + 7;
            cases.insert(cases.end(), {{"totals: caption", totals, 0, head + "22pt"},
                                       {"totals: income", totals, 6, total},
                                       {"totals: standard deduction", totals, 16, head + "22pt"},
                                       {"totals: rate", totals, 19, head + "22pt"},
                                       {"totals: tax withheld", totals, 23, total},
                                       {"totals: tax to pay", totals, 25, total},
                                       {"totals: remark", totals, 26, head + "22pt"}});
            if (fiscal)
                cases.insert(cases.end(), {{"fiscal tax paid", count + 8, 0, line}, {"tax due", count + 9, 0, line}});
            // The two fiscal rows push everything below them down by two.
            cases.push_back({"statement", count + (fiscal ? 11 : 9), 0, line});
            cases.push_back({"fill date", count + (fiscal ? 15 : 13), 0, line});

            const QString path = ExportPath(count == 0 ? "空" : "三行");
            QList<std::pair<int, int>> cells;
            QStringList expected;
            for (const Case& each : cases) {
                cells += {each.row, each.column};
                expected += each.cell + ": " + each.look;
            }
            const QStringList looks = ReadLooksWithXlrd(path, cells);
            QStringList read;
            // value() gives an empty text when too few looks come back, so the comparison fails
            // under the cell's name instead of stopping at a bad index.
            for (size_t index = 0; index < cases.size(); ++index)
                read += cases[index].cell + ": " + looks.value(index);
            EXPECT_EQ(read, expected);

            const QString templatePath = host.TemplateFolder() + "扣缴所得税报告表_导出模板.xls";
            // The seven head rows do not move, so the template itself is the measure for them. The
            // ranges below shift with the count and are worked out here.
            EXPECT_EQ(ReadMergedWithXlrd(path, 0, 7), ReadMergedWithXlrd(templatePath, 0, 7));
            const auto merged = [&](int row, int first, int last) {
                return Format("rows %d-%d columns %d-%d", row, row, first, last);
            };
            QStringList below{merged(totals, 0, 5)};
            if (fiscal)
                below += {merged(count + 8, 0, 5), merged(count + 9, 0, 5)};
            // The statement is two rows above the signatures and the fill date two below: with
            // three details in the plain area, rows 12, 14 and 16.
            const int signatures = count + (fiscal ? 13 : 11);
            below += {merged(signatures - 2, 0, 26), merged(signatures, 0, 5), merged(signatures, 8, 13),
                      merged(signatures, 18, 23), merged(signatures + 2, 0, 5)};
            EXPECT_EQ(ReadMergedWithXlrd(path, 7), below);
        }
    }
}

TEST_F(ReportExport, AsksBeforeItWritesAndBeforeItReplaces)
{
    AddEnterprise("A", 1);
    AddEnterprise("B", 1);
    OpenAndTickAll();
    // A no to the first question ends the run before it is counted as a use.
    host.answers = {false};
    Export();
    EXPECT_EQ(host.usageEvents, QStringList());
    // Here the question is accepted and the folder dialog cancelled, so the use is counted but no
    // folder is made.
    Export({});
    EXPECT_EQ(host.usageEvents, QStringList{"PLDC"});
    EXPECT_FALSE(ExportFolder().exists());
    EXPECT_EQ(host.questions, QStringList(2, "确定要导出这2家企业吗？"));

    // Only A exists, so a no to replacing keeps A while B is still written. The two earlier
    // questions were not cleared, which puts this one at index 3.
    WriteWholeFile(ExportPath("A"), "older");
    host.answers = {true, false};
    Export();
    EXPECT_EQ(host.questions.value(3), "当前路径下存在已选企业本月扣缴报告，是否覆盖？");
    EXPECT_EQ(ReadWholeFile(ExportPath("A"), 5), "older");

    // Has to stay open through the next export, because this handle is what makes B count as in
    // use. A is replaced all the same.
    QFile inUse(ExportPath("B"));
    ASSERT_TRUE(inUse.open(QIODevice::ReadOnly));
    Export();
    EXPECT_GT(QFileInfo(ExportPath("A")).size(), 5);

    Click(Child(Child(screen, "frame_vstBGSC"), "chkAll"));
    Export();
    EXPECT_EQ(
        host.messages,
        (QStringList{Done(1), "\"扣缴个人所得税报告表_202611_B.xls\"文件正在被使用，请先关闭该文件，再进行本操作。",
                     Done(1), "您没有选择任何企业，请选择"}));
}

TEST_F(ReportExport, EveryEnterpriseGetsAFileOfItsOwnInTheFolder)
{
    for (const QString& name : QStringList{"同名", "同名", "/../a\\b:*?\"<>|\n", QString(200, u'长'), "普通"})
        AddEnterprise(name, 1);
    OpenAndTickAll();
    // Unticks the first 同名. The second still gets its code, so its name does not depend on the
    // first being exported.
    ClickCell(Grid(), 0, 0);
    Export();
    // The title takes 30 bytes, _202611_ takes 8 and .xls takes 4. Of the 248 bytes that a file
    // name may have here, 206 are left: 68 characters of 3 bytes make 204, and a 69th would not
    // fit.
    EXPECT_EQ(Exported(), (QStringList{"_.._a_b________", "同名_02", "普通", QString(68, u'长')}));
    EXPECT_EQ(host.messages, QStringList{Done(4)});
}

TEST_F(ReportExport, AFolderThatCannotBeMadeIsToldOnceAndNothingIsSaved)
{
    AddEnterprise("A", 1);
    AddEnterprise("B", 1);
    OpenAndTickAll();
    // A file under the folder's name makes creating the folder fail. That ends the whole run, so
    // there is one message for two enterprises and no final count, though the use is already
    // recorded.
    WriteWholeFile(ExportFolder().path(), "in the way");
    Export();
    const QString reason = QString::fromStdString(std::make_error_code(std::errc::file_exists).message());
    EXPECT_EQ(host.messages, QStringList{"无法创建导出文件夹“" + ExportFolder().path() + "”：" + reason});
    EXPECT_EQ(host.usageEvents, QStringList{"PLDC"});
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{ExportFolder().dirName()});
}

// Of both kinds: one that leads to a file elsewhere, and one that leads nowhere.
TEST_F(OutputScreen, ALinkInAnOutputFolderIsTakenForAFileAndNeverWrittenThrough)
{
    AddEnterprise("A", 1);
    AddEnterprise("B", 1);
    OpenAndTickAll();
    const QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath("target");
    WriteWholeFile(target, "elsewhere");
    const auto putLinks = [&](const QString& toTarget, const QString& toNowhere) {
        // A link cannot be made in a folder that does not exist yet.
        QDir().mkpath(QFileInfo(toTarget).path());
        ASSERT_TRUE(QFile::link(target, toTarget) && QFile::link(elsewhere.filePath("nowhere"), toNowhere));
    };
    putLinks(ExportPath("A"), ExportPath("B"));
    const QString prints = host.dataFolder.filePath("prints/扣缴个人所得税报告表_0");
    putLinks(prints + "1_A.pdf", prints + "2_B.pdf");

    // Both links count as existing files, even the one without a target, so a no leaves nothing to
    // export.
    host.answers = {true, false};
    Export();
    EXPECT_EQ(host.questions.value(1), "当前路径下存在已选企业本月扣缴报告，是否覆盖？");
    host.answers = {true, true};
    Export();
    EXPECT_EQ(host.messages, (QStringList{Done(0), Done(2)}));
    // Each link has been replaced by a real file of 14 + 1 rows.
    for (const char* name : {"A", "B"})
        EXPECT_FALSE(QFileInfo(ExportPath(name)).isSymLink() || ReadWithXlrd(ExportPath(name)).size() != 15) << name;

    // Printing does not replace a taken name: the links stay, and the new files get (2) after the
    // name.
    Print();
    EXPECT_TRUE(QFileInfo(prints + "1_A.pdf").isSymLink() && QFileInfo(prints + "2_B.pdf").isSymLink());
    EXPECT_TRUE(ReadPdfPages(prints + "1_A (2).pdf").at(0).contains("金马1"));
    EXPECT_TRUE(ReadPdfPages(prints + "2_B (2).pdf").at(0).contains("金马1"));
    EXPECT_EQ(ReadWholeFile(target, 100), "elsewhere");
    EXPECT_EQ(QDir(elsewhere.path()).entryList(QDir::Files), QStringList{"target"});
}

// A name or a code that fills its bytes exactly is kept whole: the 211 bytes of a name leave a file name of 248.
TEST(ReportFileNames, StayApartWhenCaseShorteningOrACodeWouldJoinThem)
{
    // Each 𠮷 is 4 bytes in UTF-8, so the two long names, at over 360 bytes, differ only beyond the
    // cut.
    const QString longName = QString("𠮷").repeated(90);
    const QString fullName(211, u'n');
    const QString fullCode(64, u'k');
    // Names that differ only in case get their codes. The first thereby becomes ab_1, so the
    // enterprise really named ab_1 needs its code too. The codes x/y and x:y both turn into x_y,
    // and the last number then separates them. The codes of 64 and 63 characters would become
    // equal if the longer one were cut.
    QStringList names = ReportFileNames({{"1", "ab", "1", 1},
                                         {"1", "AB", "2", 2},
                                         {"1", "ab_1", "3", 3},
                                         {"1", "c", "x/y", 4},
                                         {"1", "c", "x:y", 5},
                                         {"1", longName + "一", "6", 6},
                                         {"1", longName + "二", "7", 7},
                                         {"1", fullName, "8", 8},
                                         {"1", QString(212, u'p'), "9", 9},
                                         {"1", "d", fullCode, 10},
                                         {"1", "d", fullCode.first(63), 11}});
    // 30 bytes of title, 3 of _1_, 211 of name and 4 of .xls. This has to come before
    // replaceInStrings, which changes the list itself.
    EXPECT_EQ(names[7].toUtf8().size(), 248);
    // 52 characters make 208 bytes and a 53rd would make 212, over the 211. Each takes two QString
    // units, hence the factor 2.
    const QString shortened = longName.first(2 * 52);
    EXPECT_EQ(names.replaceInStrings("扣缴个人所得税报告表_1_", ""),
              (QStringList{"ab_1.xls", "AB_2.xls", "ab_1_3.xls", "c_x_y_4.xls", "c_x_y_5.xls", shortened + "_6.xls",
                           shortened + "_7.xls", fullName + ".xls", QString(211, u'p') + ".xls",
                           "d_" + fullCode + ".xls", "d_" + fullCode.first(63) + ".xls"}));
}

// Enterprise 1 has no declaration.
class ForgetfulBatchService : public BatchService
{
public:
    using BatchService::BatchService;

    int CheckKjywr(const Ref<IKjywrInfo>& agent, TQYMode mode) override
    {
        // Set anew at each check, so that the enterprises after the first get their result again.
        // This relies on the check coming before GetLastResult.
        m_forgotten = agent->GetKjywrId() == 1;
        return BatchService::CheckKjywr(agent, mode);
    }
    Ref<IPLCLDQYYWLJ> GetLastResult() override
    {
        if (m_forgotten)
            BeginLoad();
        return BatchService::GetLastResult();
    }

private:
    bool m_forgotten = false;
};

// The query of enterprise 2 fails, that of 3 throws, and the others' rows have no taxpayer.
class TroubledRows : public TaxItemManager
{
public:
    explicit TroubledRows(Host& host) : TaxItemManager(host, REPORT_SB0603), m_books(host.books) {}

    int QueryItems(Ref<ITaxItems>& list, bool, int, const Ref<ITaxItemQueryParam>&, const Ref<IInterface>&,
                   int) override
    {
        // Without a taxpayer object the name has to come from the row itself.
        struct RowWithoutTaxpayer : TaxItem {
            using TaxItem::TaxItem;
            Ref<INsrItem> GetNsrItem() override { return nullptr; }
        };
        // The current enterprise picks the outcome, so the screen must have switched the host
        // before it asks for rows. This failure comes back as a result, while that of enterprise 3
        // leaves the call as an exception, and only the latter is expected in the log.
        if (m_books.CurrentAgentId() == 2)
            return Attempt([] { throw Exception("the query failed"); });
        if (m_books.CurrentAgentId() == 3)
            throw Exception("the query threw");
        ObjectOf<TaxItemList>(list).items = {Make<RowWithoutTaxpayer>(IncomeRow{{.name = "本名"}})};
        return 0;
    }

private:
    Books& m_books;
};

TEST_F(OutputScreen, AFailedEnterpriseIsReportedAndTheRunGoesOn)
{
    for (const char* name : {"A", "B", "C", "D"})
        AddEnterprise(name, 1);
    host.services->Set<IPLCLDQYYWK>(Make<ForgetfulBatchService>(host));
    host.services->Set<ITaxItemManager>(Make<TroubledRows>(host), REPORT_SB0603);
    OpenAndTickAll();
    const QStringList failures{"A没有本期的申报记录，无法输出报告表。", "the query failed", "the query threw"};

    Export();
    EXPECT_EQ(host.messages, failures + QStringList{Done(1)});
    // The number moves on only after a written file. A, B and C fail, so D is still announced as
    // the first.
    EXPECT_EQ(host.waitTexts, QStringList(4, "正在导出第1家企业"));
    EXPECT_EQ(host.log, QStringList{"[TfrmPLQYCLBase.DoLoadDetailData]the query threw"});
    EXPECT_EQ(ReadWithXlrd(ExportPath("D")).at(7).at(1).toString(), "本名");

    host.messages.clear();
    Print();
    EXPECT_EQ(host.messages.mid(0, 3), failures);
    ASSERT_EQ(PrintedPaths().size(), 1);
    EXPECT_TRUE(ReadPdfPages(PrintedPaths()[0]).at(0).contains("本名"));
}

TEST_F(ReportExport, AFailedSaveSaysWhyAndLeavesTheOlderFile)
{
    AddEnterprise("A", 1);
    OpenAndTickAll();
    RemoveTemplate("PrinterSet.xml"); // the others now lie in a folder whose name is not in GBK
    Export();
    const QByteArray older = ReadWholeFile(ExportPath("A"), 1 << 20);
    ASSERT_LT(older.size(), 16384) << "small enough to fail only when it is flushed";

    struct WithoutRoom : ExcelService {
        bool SaveToFile(const QString& fileName) override
        {
            // Lasts only while this save runs, so the test's other reads and writes are not
            // affected.
            const FullDisk disk(1000);
            return ExcelService::SaveToFile(fileName);
        }
    };
    host.services->Set<IExcelService>(Make<WithoutRoom>());
    host.messages.clear();
    Export();

    ASSERT_EQ(host.messages.size(), 2);
    EXPECT_TRUE(host.messages[0].startsWith("写文件失败，失败原因：无法写入文件"));
    EXPECT_EQ(host.messages[1], Done(0));
    // Nothing but A is in the folder, so the failed save has left no partial file beside it.
    EXPECT_EQ(Exported(), QStringList{"A"});
    EXPECT_TRUE(ReadWholeFile(ExportPath("A"), 1 << 20) == older);

    // PrinterSet.xml is still missing as well, which does not hinder an export.
    RemoveTemplate("扣缴所得税报告表_导出模板.xls");
    Export();
    EXPECT_EQ(host.messages.value(2), "读取模板文件[" + host.TemplateFolder() + "扣缴所得税报告表_导出模板.xls]出错！");
}

TEST_F(ReportExport, ClicksBetweenTheRowsDoNotDisturbItAndACloseEndsItAfterTheFile)
{
    for (const char* name : {"A", "B", "C"})
        AddEnterprise(name, 5);
    OpenAndTickAll();

    // From the event loop that each detail row lets run, once the host has switched to that enterprise.
    const auto exportAndAt = [&](int agentId, const std::function<void()>& action) {
        QTimer user;
        user.callOnTimeout([&] {
            // The open wait window shows that a run is under way, and the current enterprise shows
            // how far it has come.
            if (host.waitWindowOpen && host.books.CurrentAgentId() == agentId) {
                // Stopped first, so that the action cannot be started again by events handled
                // while it runs.
                user.stop();
                action();
            }
        });
        user.start(0);
        Export();
        // The timer is stopped only in the branch above, so this proves that the action took
        // place.
        EXPECT_FALSE(user.isActive());
    };
    exportAndAt(2, [&] {
        for (const char* button : {"btnPLExport", "btnPLPrint", "imgBB"})
            Click(Child(screen, button));
        ClickCell(Grid(), 2, 0);
        ClickHeader(Grid(), 2);
    });
    // Three buttons were pressed, yet there is one warning, and the single question shows that no
    // second run began.
    EXPECT_EQ(host.messages, (QStringList{"请不要频繁切换状态", Done(3)}));
    EXPECT_EQ(host.questions.size(), 1);
    EXPECT_EQ(Exported(), (QStringList{"A", "B", "C"}));

    ExportFolder().removeRecursively();
    host.messages.clear();
    // The clicks during the run left the grid partly unticked, so this ticks every enterprise
    // again.
    Click(Child(Child(screen, "frame_vstBGSC"), "chkAll"));
    exportAndAt(2, [&] { screen->Close(); });
    host.Settle();
    EXPECT_FALSE(screen);
    EXPECT_FALSE(host.waitWindowOpen);
    // The close came while B was being written. B is finished with all its rows, C is not begun,
    // and no final count is shown.
    EXPECT_EQ(Exported().size(), 2);
    EXPECT_EQ(ReadWithXlrd(ExportPath("B")).size(), 5 + 14);
    EXPECT_EQ(host.messages + host.exceptions + host.log, QStringList());
}

} // namespace

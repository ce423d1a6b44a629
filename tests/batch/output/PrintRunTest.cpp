/*
 * Prints ticked enterprises from the batch screen and checks the PDF pages, the preview, the
 * messages about missing files and the end of a run on close. Reports land in the host's prints
 * folder, except where a recording printer takes over. The last test refuses the host's requests
 * one by one, in export and in print, and demands a report or a reason each time.
 */
#include "tests/batch/output/OutputScreen.h"

#include "refhost/services/CommonServices.h"
#include "tests/support/Documents.h"

#include <QRegularExpression>

using namespace refhost;

namespace {

using PrintRun = OutputScreen;

TEST_F(PrintRun, PrintsParametersRowsAndTotals)
{
    AddEnterprise("金龙公司", 60, true);
    AddEnterprise("空", 0);
    host.books.EnterFiscalPayrollTax(1, WorkingMonth, Yuan(100));
    OpenAndTickAll();

    for (const bool fiscal : {false, true}) {
        host.settings.areaCode = fiscal ? "4501" : "1101";
        host.messages.clear();
        // Otherwise the second pass would find the names taken and leave four files instead of
        // two.
        QDir(host.dataFolder.filePath("prints")).removeRecursively();
        Print();
        ASSERT_EQ(PrintedPaths().size(), 2);
        ASSERT_EQ(host.messages.size(), 1);
        EXPECT_TRUE(host.messages[0].contains(host.dataFolder.filePath("prints")));

        const QStringList pages = ReadPdfPages(PrintedPaths()[0]);
        ASSERT_GE(pages.size(), 3);
        for (const char* text : {"扣缴义务人名称：金龙公司", "扣缴义务人编码：01", "2026年11月01日至2026年11月30日",
                                 "□一般行业■特定行业月份申报", "身份证件号码"})
            EXPECT_EQ(pages.filter(text).size(), pages.size()) << text;
        // The page text has no blanks, so the cells run together: 1120.253% is the amount 1120.25
        // and the rate 3%.
        for (const char* text : {"1金马1居民身份证001X正常工资薪金2026-11-01至2026-11-30"
                                 "1000.251010.251020.251030.251040.251050.251060.251070.251080.251090.25"
                                 "1100.251110.251120.253%1140.251150.251160.25-10.001170.251180.25注1",
                                 "2John约翰外国护照P2"})
            EXPECT_TRUE(pages.first().contains(text)) << text << " in " << pages.first().left(600).toStdString();
        for (const char* text : {"60金马60", "合计1830015.00", "填表日期：2026年12月10日"})
            EXPECT_TRUE(pages.last().contains(text)) << text;
        // The first amounts add up to 1000 × 60 × 61 / 2 + 60 × 0.25 = 1830015. The tax to pay is
        // 180 more in each row, which gives 1840815, less the 100 already paid.
        for (const char* text : {"财政统发当月已缴税额：100.00", "实际应缴税额：1840715.00"})
            EXPECT_EQ(pages.last().contains(text), fiscal) << text;
        EXPECT_TRUE(ReadPdfPages(PrintedPaths()[1]).at(0).contains("合计0.00"));
    }
    EXPECT_EQ(host.usageEvents, QStringList(2, "PLDY"));
}

class RecordingPrinter : public PlatformManager
{
public:
    using PlatformManager::PlatformManager;

    bool PrintReport(const QString&, const QString&, const QString&, bool preview, bool showSettings, HWND,
                     const Ref<IMemDataSet>&, const Ref<IReportParams>&, int, int, int, int, int, QString& errorText,
                     int, int) override
    {
        // The first digit stands for the preview and the second for the settings, so 11 is a call
        // with both.
        calls += Format("%d%d", int(preview), int(showSettings));
        errorText = "out of paper";
        // Only the first call fails. The error text is set on success too, and must not be shown
        // then.
        return calls.size() != 1;
    }

    QStringList calls;
};

TEST_F(PrintRun, OnlyTheFirstEnterpriseIsPreviewedEvenWhenItFails)
{
    for (const char* name : {"A", "B", "C"})
        AddEnterprise(name, 1);
    const Ref<RecordingPrinter> printer = Make<RecordingPrinter>(host);
    host.services->Set<IPlatformManager>(printer);
    OpenAndTickAll();

    host.answers = {false};
    Print();
    EXPECT_EQ(host.questions, QStringList{"将为您生成首家企业扣缴报告预览，您可进行批量打印设置！"});
    EXPECT_EQ(host.usageEvents + printer->calls, QStringList());

    Print();
    ClickCell(Grid(), 0, 0);
    Print();
    // A fails with its preview, yet B and C print directly. With A unticked, B comes first and
    // gets the preview.
    EXPECT_EQ(printer->calls, (QStringList{"11", "00", "00", "11", "00"}));
    EXPECT_EQ(host.messages, QStringList{"out of paper"});
}

TEST_F(PrintRun, NamesTheFirstMissingFileAndACloseEndsIt)
{
    AddEnterprise("A", 1);
    AddEnterprise("B", 1);
    OpenAndTickAll();
    const std::pair<const char*, const char*> cases[] = {{"PrinterSet.xml", "打印配置文件不存在！"},
                                                         {"rpt_kjsdsbgb_normal.xml", "打印模板配置文件不存在！"},
                                                         {"rpt_kjsdsbgb_normal.rav", "打印模板文件不存在！"}};
    // Removed files stay removed from round to round. The list therefore runs against the order in
    // which the files are looked for, so that each newly removed one is the first found missing.
    for (const auto& [file, message] : cases) {
        RemoveTemplate(file);
        Print();
        EXPECT_EQ(std::exchange(host.messages, {}), QStringList(2, message));
    }

    // Closes once A has been reported, so a single message shows that B was not tried.
    host.whileWaiting = [&] {
        if (!host.messages.isEmpty())
            screen->Close();
    };
    Print();
    EXPECT_EQ(host.messages.size(), 1);
    EXPECT_EQ(host.exceptions, QStringList());
}

TEST_F(OutputScreen, WhicheverHostRequestFailsNoReportIsLostInSilence)
{
    AddEnterprise("A", 2);
    host.settings.areaCode = "45";
    OpenAndTickAll();

    for (const bool printing : {false, true}) {
        // Goes on as long as the last run reached the request that was to fail. If a run makes 5
        // requests, round 6 refuses nothing and is the last.
        for (int failing = 1, requests = 1; requests >= failing - 1; ++failing) {
            SCOPED_TRACE(Format("printing %d, request %d", int(printing), failing).toStdString());
            ExportFolder().removeRecursively();
            QDir(host.dataFolder.filePath("prints")).removeRecursively();
            host.messages = host.exceptions = {};
            requests = 0;
            host.services->OnRequest = [&] {
                if (++requests == failing)
                    throw Exception("refused");
            };
            printing ? Print() : Export();
            // Cleared before the checks, so that no request made by them is refused.
            host.services->OnRequest = nullptr;

            const bool written = !(printing ? PrintedPaths() : Exported()).isEmpty();
            const bool told =
                !(host.messages + host.exceptions).filter(QRegularExpression("refused|失败|不可用")).isEmpty();
            EXPECT_TRUE(written || told);
            EXPECT_TRUE(written || !host.messages.contains("导出完成,共导出1份"));
            EXPECT_FALSE(host.waitWindowOpen || QGuiApplication::overrideCursor() || screen->IsBusy());
        }
    }
}

} // namespace

/*
 * Runs the export and print commands of the output step through their outcomes, from nothing
 * ticked to a host that throws, and checks that the screen comes back to the same state each time.
 * The failing and previewing services defined first take the place of the host's own for the
 * length of one command. One test walks through a table of cases on a single open screen, so every
 * case has to leave the ticks and the services as it found them for the next one.
 */
#include "tests/batch/output/OutputScreen.h"

#include "refhost/objects/Objects.h"
#include "refhost/print/PrintData.h"
#include "refhost/print/ReportTemplate.h"
#include "refhost/services/CommonServices.h"
#include "refhost/services/ExcelService.h"
#include "refhost/store/Files.h"
#include "tests/support/Replies.h"
#include "ui/f_KivoImageButton.h"

#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QPushButton>

using namespace refhost;

namespace {

// The host's printer on a machine with a display but no printer: the first enterprise of a run is previewed.
class PreviewingPlatform : public PlatformManager
{
public:
    // The printer keeps a reference to the host for its messages, so the host must outlive this
    // object. The device list names a display and no printer, which makes the printer preview and
    // then save to the prints folder.
    explicit PreviewingPlatform(TestHost& host)
        : PlatformManager(host),
          m_printer(
              host.dataFolder.filePath("prints"), [&host](const QString& text) { host.messages += text; },
              [] { return PrintDevices{.HasDisplay = true}; })
    {
    }

    bool PrintReport(const QString& templateFile, const QString& configFile, const QString& printerSetFile,
                     bool preview, bool showSettings, HWND, const Ref<IMemDataSet>& data,
                     const Ref<IReportParams>& params, int, int, int, int, int, QString& errorText, int, int) override
    {
        // The template is filled from the implementation objects behind the interfaces, so data
        // and params must be the reference host's own classes. Only the outcome Done counts as
        // success, and only a cancelled preview gives an error text.
        PrintJob job = FillTemplate({templateFile, configFile, printerSetFile}, ObjectOf<MemDataSet>(data),
                                    ObjectOf<ReportParams>(params));
        job.Preview = preview;
        job.ShowSettings = showSettings;
        const ReportPrinter::Outcome outcome = m_printer.Print(job);
        errorText = outcome == ReportPrinter::Outcome::Cancelled ? "已取消打印，所选企业均未打印。" : "";
        return outcome == ReportPrinter::Outcome::Done;
    }

private:
    ReportPrinter m_printer;
};

// Fails in one of the two ways a host can: by an exception, or by returning false with a reason in
// errorText. The screen must show the user either text.
class FailingPrinter : public PlatformManager
{
public:
    FailingPrinter(Host& host, bool throws) : PlatformManager(host), m_throws(throws) {}

    bool PrintReport(const QString&, const QString&, const QString&, bool, bool, HWND, const Ref<IMemDataSet>&,
                     const Ref<IReportParams>&, int, int, int, int, int, QString& errorText, int, int) override
    {
        if (m_throws)
            throw Exception("打印服务不可用");
        errorText = "打印机缺纸";
        return false;
    }

private:
    const bool m_throws;
};

// The same two ways of failing for a workbook. When SaveToFile returns false, the reason has to be
// fetched with GetLastError.
class FailingWorkbook : public ExcelService
{
public:
    explicit FailingWorkbook(bool throws) : m_throws(throws) {}

    bool SaveToFile(const QString&) override
    {
        if (m_throws)
            throw Exception("表格服务不可用");
        return false;
    }
    QString GetLastError() override { return "磁盘已满"; }

private:
    const bool m_throws;
};

void PressButtonIn(QWidget* dialog, const QString& caption)
{
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        if (button->text() == caption)
            return Click(button);
    }
    // Reached only if no caption matched. The dialog then stays unanswered, so the failure names
    // the button that was looked for.
    ADD_FAILURE() << "no button " << caption.toStdString();
}

// After every outcome of both commands the bottom bar shows the same two buttons, each of which starts its command
// again, with the rows ticked as they were, and nothing of the command is left on screen.
TEST_F(OutputScreen, AfterEveryOutcomeBothButtonsStartTheirCommandAgain)
{
    AddEnterprise("A", 2);
    AddEnterprise("B", 1);
    AddEnterprise("C", 1);
    OpenAndTickAll();
    // Unticks the second row, so A and C stay ticked. This is the 2/3 that every case has to end
    // with, and the reason why a successful command makes two files.
    ClickCell(Grid(), 1, 0);
    const QString confirmExport = "确定要导出这2家企业吗？";
    const QString confirmPrint = "将为您生成首家企业扣缴报告预览，您可进行批量打印设置！";
    const QString noneTicked = "您没有选择任何企业，请选择";
    // A click on the check cell flips it, so the same two clicks that clear rows 0 and 2 tick them
    // again after the command.
    const auto withNoneTicked = [&](const std::function<void()>& command) {
        ClickCell(Grid(), 0, 0);
        ClickCell(Grid(), 2, 0);
        command();
        ClickCell(Grid(), 0, 0);
        ClickCell(Grid(), 2, 0);
    };
    // Service is deduced from the Ref passed in, so callers wrap the object in a Ref of the
    // interface. With the concrete class it would be registered under a type that the screen does
    // not ask for.
    const auto withService = [&]<class Service>(const Ref<Service>& service, const Ref<Service>& original,
                                                const std::function<void()>& command) {
        host.services->Set<Service>(service);
        command();
        host.services->Set<Service>(original);
    };
    const auto previewAndPress = [&](const char* caption) {
        // The reply is prepared before the dialog exists, because Print does not return while the
        // preview is open. AllGiven at the end proves that the preview did appear.
        const Replies user({[&](QWidget* dialog) {
            EXPECT_EQ(dialog->windowTitle(), "打印预览");
            PressButtonIn(dialog, caption);
        }});
        // From the event loop, as a user's click comes: a print run lasts until the click's handler returns to it.
        QEventLoop loop;
        QTimer::singleShot(0, [&] {
            withService(Ref<IPlatformManager>(Make<PreviewingPlatform>(host)),
                        Ref<IPlatformManager>(Make<PlatformManager>(host)), [&] { Print(); });
            loop.quit();
        });
        loop.exec();
        EXPECT_TRUE(user.AllGiven());
    };

    // A question without a prepared answer counts as agreed, so only cases that decline something
    // set host.answers. The failing cases expect their text twice, once for each ticked
    // enterprise, and an export adds its closing count of 0.
    const struct {
        const char* outcome;
        std::function<void()> command;
        QStringList told;
        QStringList asked;
        int filesAfter;
    } cases[] = {
        {"export with nothing ticked", [&] { withNoneTicked([&] { Export(); }); }, {noneTicked}, {}, 0},
        {"export declined",
         [&] {
             host.answers = {false};
             Export();
         },
         {},
         {confirmExport},
         0},
        {"export into no folder", [&] { Export({}); }, {}, {confirmExport}, 0},
        {"export without replacing",
         [&] {
             // Both target files exist beforehand, so the second question is asked. The first
             // answer starts the export and the second refuses to replace, which leaves the 2
             // files counted here as the older ones.
             QDir().mkpath(ExportFolder().path());
             WriteWholeFile(ExportPath("A"), "older");
             WriteWholeFile(ExportPath("C"), "older");
             host.answers = {true, false};
             Export();
         },
         {"导出完成,共导出0份"},
         {confirmExport, "当前路径下存在已选企业本月扣缴报告，是否覆盖？"},
         2},
        {"export", [&] { Export(); }, {"导出完成,共导出2份"}, {confirmExport}, 2},
        {"export whose saves fail",
         [&] {
             withService(Ref<IExcelService>(Make<FailingWorkbook>(false)), Ref<IExcelService>(Make<ExcelService>()),
                         [&] { Export(); });
         },
         {"写文件失败，失败原因：磁盘已满", "写文件失败，失败原因：磁盘已满", "导出完成,共导出0份"},
         {confirmExport},
         0},
        {"export whose host throws",
         [&] {
             withService(Ref<IExcelService>(Make<FailingWorkbook>(true)), Ref<IExcelService>(Make<ExcelService>()),
                         [&] { Export(); });
         },
         {"表格服务不可用", "表格服务不可用", "导出完成,共导出0份"},
         {confirmExport},
         0},
        {"print with nothing ticked", [&] { withNoneTicked([&] { Print(); }); }, {noneTicked}, {}, 0},
        {"print declined",
         [&] {
             host.answers = {false};
             Print();
         },
         {},
         {confirmPrint},
         0},
        {"print whose preview is cancelled",
         [&] { previewAndPress("取消"); },
         {"已取消打印，所选企业均未打印。"},
         {confirmPrint},
         0},
        {"print from the preview",
         [&] { previewAndPress("保存为PDF"); },
         {"没有可用的打印机，本次打印的报表保存为PDF文件，位置：\n" + host.dataFolder.filePath("prints")},
         {confirmPrint},
         2},
        {"print",
         [&] { Print(); },
         {"没有可用的打印机，本次打印的报表保存为PDF文件，位置：\n" + host.dataFolder.filePath("prints")},
         {confirmPrint},
         2},
        {"print whose printer fails",
         [&] {
             withService(Ref<IPlatformManager>(Make<FailingPrinter>(host, false)),
                         Ref<IPlatformManager>(Make<PlatformManager>(host)), [&] { Print(); });
         },
         {"打印机缺纸", "打印机缺纸"},
         {confirmPrint},
         0},
        {"print whose host throws",
         [&] {
             withService(Ref<IPlatformManager>(Make<FailingPrinter>(host, true)),
                         Ref<IPlatformManager>(Make<PlatformManager>(host)), [&] { Print(); });
         },
         {"打印服务不可用", "打印服务不可用"},
         {confirmPrint},
         0},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.outcome);
        // Each case begins with empty folders and empty records, so the counts and texts below
        // belong to it alone.
        ExportFolder().removeRecursively();
        QDir(host.dataFolder.filePath("prints")).removeRecursively();
        host.messages = host.questions = host.log = {};
        each.command();
        EXPECT_EQ(host.messages, each.told);
        EXPECT_EQ(host.questions, each.asked);
        // A case makes either workbooks or prints, never both, so the larger of the two counts is
        // the number of files it left.
        EXPECT_EQ(std::max(Exported().size(), PrintedPaths().size()), each.filesAfter);

        QStringList bar;
        for (const char* name : {"btnPLPrint", "btnPLExport"}) {
            auto* button = Child<TPNGImageButtonEx>(screen, name);
            // A button that is visible but disabled is left out, so the expected text also proves
            // that both can be pressed.
            if (button->isVisible() && button->isEnabled())
                bar += button->Caption();
        }
        bar += Child<QLabel>(screen, "lblTotal")->text();
        bar += Child(screen, "btnSure")->isVisible() ? "run" : "no run";
        EXPECT_EQ(bar.join(' '), "批量打印 批量导出 2/3 no run");
        EXPECT_FALSE(host.waitWindowOpen || QGuiApplication::overrideCursor() || QApplication::activeModalWidget() ||
                     screen->IsBusy());

        host.questions.clear();
        // Both commands are declined at their question. That is enough to show that each button
        // still starts its command, and it leaves no files or messages behind.
        host.answers = {false, false};
        Export();
        Print();
        EXPECT_EQ(host.questions, (QStringList{confirmExport, confirmPrint})) << "pressed again";
    }
    // Failures thrown by the host's services were expected among the messages above. None of them
    // may have escaped a command as an exception.
    EXPECT_EQ(host.exceptions, QStringList());
}

} // namespace

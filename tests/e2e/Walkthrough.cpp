// Works through one month in the reference host, with the real module and real input events.
// usage: velmora-walkthrough [FOLDER]   With a folder, what the run produces is kept in a new one below it.

#include "platform/Form.h"
#include "refhost/store/Files.h"
#include "tests/e2e/User.h"
#include "tests/support/Documents.h"

#include <QApplication>
#include <QComboBox>
#include <QDirIterator>
#include <QLabel>
#include <QTemporaryDir>

#include <cstdio>
#include <dlfcn.h>

using namespace refhost;

namespace {

constexpr QSize WindowSize(1180, 680);

void Say(const QString& text)
{
    std::puts(qUtf8Printable(text));
}

// QDirIterator promises no order, so a caller that takes value(0) needs a pattern that fits a
// single file.
QStringList FilesBelow(const QString& folder, const QString& pattern)
{
    QStringList paths;
    for (QDirIterator file(folder, {pattern}, QDir::Files, QDirIterator::Subdirectories); file.hasNext();)
        paths += file.next();
    return paths;
}

// One run through a month's work, in which the steps share a host, its stored data and an output
// folder. Each step builds on what the earlier ones left behind, such as declared reports, ticked
// rows and printed files, so they can't be reordered or run singly without changing the numbers
// they expect.
class Walkthrough
{
public:
    explicit Walkthrough(const QDir& output)
        : m_output(output), m_host({.dataFolder = output.filePath("data"), .areaCode = "350000"}),
          m_month(m_host.books.WorkingMonth())
    {
        // Keeps the countdown short that ChooseFromMenu waits out.
        m_host.settings.sendInterval = 1;
        m_host.resize(WindowSize);
        m_host.show();
    }

    void Run()
    {
        DeclareAndFetchFeedback();
        LookAtDetails();
        Correct();
        Import();
        RunBatchSteps();
        Export();
        Print();
        Check(m_host.close(), "the host closes");
    }

private:
    void Photograph(QWidget* window, const QString& name)
    {
        m_output.mkpath("screenshots");
        Check(window->grab().save(m_output.filePath("screenshots/" + name + ".png")), "a screenshot is saved");
    }

    // The grid is looked up anew for each use, because the screen in sight changes between steps
    // and Shown takes only a visible widget.
    TVirtualStringTree* Grid(const QString& name) { return Shown<TVirtualStringTree>(&m_host, name); }
    void ClickOn(const QString& name) { Click(Shown(&m_host, name)); }
    // The month is counted back from the working month: with monthsBack 2 the record of two months
    // earlier is read.
    DeclarationRecord Stored(int agentId, int monthsBack = 0, const QString& reportCode = REPORT_SB0603)
    {
        return m_host.books.Find({agentId, AddMonths(m_month, -monthsBack), reportCode}).value();
    }

    void ChooseFromMenu(const QString& button, const QString& entry)
    {
        // The button can still be disabled from the previous request, and its menu can't be opened
        // until it is enabled again.
        Check(WaitFor([&] { return Shown(&m_host, button)->isEnabled(); }), "the countdown ends");
        ClickMenu(Shown(&m_host, button), entry);
    }

    void DeclareAndFetchFeedback()
    {
        Say("Generating, sending and fetching the feedback of four reports");
        Do([&] { Press(&m_host, DeclareScreen.title); }, {Read("扣缴所得税报告表生成成功！")});
        Check(ColumnTexts(Grid("VSTSBFKGrid"), 2) == QStringList(4, "未报送"), "four reports wait to be sent");

        // Runs as the reply to the staff dialog. The number "12" is refused with a message about
        // 手机 and the dialog stays open, so the second number can be typed over it. The last press
        // stands outside an inner Do, since the window that follows it is answered by the next
        // reply of the outer call.
        const auto fillInStaffRecord = [&](QWidget* dialog) {
            Type(Child(dialog, "edt_XM"), "测试办税员");
            Type(Child(dialog, "edt_SJ"), "12");
            Do([&] { Press(dialog, "保存"); }, {Read("手机")});
            Type(Child(dialog, "edt_SJ"), "10000000000");
            Photograph(dialog, "staff");
            Press(dialog, "保存");
        };
        QTest::keyClick(Grid("VSTSBFKGrid"), Qt::Key_A, Qt::ControlModifier);
        Do([&] { ChooseFromMenu("btnFSSB", "网络申报"); }, {fillInStaffRecord, Read("已发送至模拟税局", "关闭")});
        Check(Stored(FourReportsAgent, 0, REPORT_SB0639).state == SBSTATE_NO_FEEDBACK, "the reports are sent");

        const QString saved = m_output.filePath("feedback.txt");
        // Saving opens a file dialog on top of the result window, which the inner Do answers. The
        // result window stays open after that, until Enter closes it.
        const auto saveResult = [&](QWidget* window) {
            Do([&] { Press(window, "保存"); }, {Choose(saved)});
            QTest::keyClick(window, Qt::Key_Return);
            Check(!window->isVisible(), "the Enter key closes the result window");
        };
        // Only three of the four rows are clicked in the check box column, which is why the saved
        // result must hold 申报成功 three times and not four.
        for (const int row : {0, 1, 2})
            ClickCell(Grid("VSTSBFKGrid"), row, 0);
        Do([&] { ChooseFromMenu("btnHQFK", "网络反馈"); }, {saveResult});
        Check(QString(ReadWholeFile(saved, 1 << 20)).count("申报成功") == 3, "the saved result names three successes");
        Check(Stored(FourReportsAgent).state == SBSTATE_DECLARED_UNPAID, "the withholding report is accepted");
        Photograph(&m_host, "declare");
    }

    void LookAtDetails()
    {
        Say("Paging through the detail rows of another enterprise");
        // Moves to the neighbouring enterprise. The Key_Up at the end of this step goes back,
        // because Correct works on the records of FourReportsAgent again.
        Do([&] { QTest::keyClick(Shown(&m_host, "agentPicker"), Qt::Key_Down); });
        const auto browse = [&](QWidget* dialog) {
            Click(Child(dialog, "btnPageNext"));
            Check(Child<QLabel>(dialog, "lblPageInfo")->text() == "2/5", "the second of five pages shows");
            Photograph(dialog, "details");
            // Printing reports its PDF file in a message above this dialog, so it is answered
            // here, before the dialog is closed.
            Do([&] { Press(dialog, "打印"); }, {Read("PDF")});
            Press(dialog, "关闭");
        };
        Do([&] { DoubleClickCell(Grid("VSTSBFKGrid"), 0, 1); }, {browse});
        // This one file stays in the data folder and is counted again in Print.
        Check(FilesBelow(m_host.dataFolder.path(), "*.pdf").size() == 1, "the page is printed");
        Check(PdfComplaintsBelow(m_host.dataFolder.path()).isEmpty(), "as a whole PDF file");
        Do([&] { QTest::keyClick(Shown(&m_host, "agentPicker"), Qt::Key_Up); });
    }

    void Correct()
    {
        Say("Correcting a month that is paid, and sending the correction");
        Do([&] { Press(&m_host, CorrectScreen.title); });
        QTest::keyClick(Shown(&m_host, "cbbQSSBYF"), Qt::Key_End);
        ClickOn("btnSearch");
        Photograph(&m_host, "correct");

        // The grid row of the month two months before the working month; the feedback file and the
        // stored record below are looked up with that same distance of 2.
        const int paidMonth = 4;
        // One click brings up three windows in turn: the warning that data will be overwritten,
        // the question that needs "是", and a notice. The replies must stand in this order.
        Do([&] { ClickCell(Grid("VSTInfoList"), paidMonth, 8); },
           {Read("更正申报将覆盖"), Read("进行更正申报吗", "是"), Read("参考宿主程序没有")});
        Check(ColumnTexts(Grid("VSTSBFKGrid"), 9) == QStringList{"更正申报"}, "the correction waits to be sent");
        Do([&] { ChooseFromMenu("btnFSSB", "介质申报"); }, {Read("已写入申报文件", "关闭")});

        // The month in the file name tells this feedback file from the others. If none matches,
        // value(0) gives an empty path instead of failing here.
        const QString ownFile = FilesBelow(m_host.books.FeedbackFolder(), "*" + AddMonths(m_month, -2) + "*").value(0);
        Do([&] { ChooseFromMenu("btnHQFK", "介质反馈"); }, {Choose(ownFile), Read("申报成功", "关闭")});
        const DeclarationRecord corrected = Stored(FourReportsAgent, 2);
        Check(corrected.type == SBTYPE_CORRECTION && corrected.IsAccepted(), "the correction is accepted");
    }

    void Import()
    {
        Say("Importing dividends from a workbook");
        Do([&] { Press(&m_host, BatchScreen.title); });
        TypeIntoTheNewScreen();
        ClickOn("imgPLDR");
        // The workbook has a single row, for PlainAgent, hence the one enterprise in the import
        // message. RunBatchSteps later finds this dividend beside the wages.
        const QString workbook = WriteDividends(m_output.path(), Format("(%d, 1234.5)", int(PlainAgent)));
        Do([&] { ClickOn("btnImport"); }, {Choose(workbook), Read("已导入1家企业", "关闭")});
        ClickOn("chkImportAll");
        Photograph(&m_host, "batch-import");
    }

    // Keys go where the window system sends them: to the window that it has made the active one.
    void TypeIntoTheNewScreen()
    {
        TVirtualStringTree* grid = Grid("vstQYDataBase");
        const auto press = [](Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
            QWindow* active = QGuiApplication::focusWindow();
            Check(active && active->isVisible(), "a window that is in sight has the keyboard");
            QTest::keyClick(active, key, modifiers);
        };
        // A click in column 1 gives the row the focus without ticking it, so the tick can come
        // only from the Space key.
        ClickCell(grid, 0, 1);
        press(Qt::Key_Space);
        press(Qt::Key_Down);
        press(Qt::Key_Space);
        Check(grid->Node(0).Checked() && grid->Node(1).Checked() && grid->CheckedCount() == 2,
              "Space ticks the row that was clicked, and the one below it");
        press(Qt::Key_End, Qt::ControlModifier);
        Check(grid->FocusedNode() == &grid->Node(grid->RootNodeCount() - 1), "Ctrl+End goes to the last row");
        // Column 0 holds the check boxes, and a click there takes back the ticks that Space made.
        // The steps that follow start with no row ticked.
        for (const int row : {0, 1})
            ClickCell(grid, row, 0);
        Check(grid->CheckedCount() == 0, "the rows are unticked again");
    }

    void RunBatchSteps()
    {
        Say("Generating, declaring and fetching feedback in a batch");
        ClickOn("imgFZLS");
        ClickOn("chkAll");
        Photograph(&m_host, "batch-generate");
        Do([&] { ClickOn("btnSure"); }, {Read("成功4家，失败0家", "关闭")});
        // Two items prove that the imported dividend was merged with the wages and did not replace
        // them.
        Check(Stored(PlainAgent).incomeItems.size() == 2, "wages and dividends are in one report");

        // The rows are ticked anew before each step of the batch.
        ClickOn("chkAll");
        Photograph(&m_host, "batch-declare");
        Do([&] { ClickOn("btnSure"); });
        Check(Stored(PlainAgent).state == SBSTATE_NO_FEEDBACK, "the enterprises are declared");

        ClickOn("chkAll");
        Photograph(&m_host, "batch-feedback");
        // Six accepted and two refused make the 8 enterprises that Export and Print count on.
        // ToBeRefusedAgent is one of the two.
        Do([&] { ClickOn("btnSure"); }, {Read("申报成功6家，申报失败2家", "关闭")});
        Check(Stored(PlainAgent).IsAccepted() && Stored(ToBeRefusedAgent).state == SBSTATE_REFUSED,
              "the tax office's answers are stored");

        // No btnSure follows: the ticks are left for Export and Print, which work on these rows.
        ClickOn("chkAll");
        Photograph(&m_host, "batch-output");
    }

    void Export()
    {
        Say("Exporting the reports");
        m_output.mkpath("workbooks");
        Do([&] { ClickOn("btnPLExport"); },
           {Read("这8家企业", "是"), Choose(m_output.filePath("workbooks")), Read("共导出8份")});

        const QString name = m_host.books.FindAgent(PlainAgent).name;
        const QList<QVariantList> rows =
            ReadWithXlrd(FilesBelow(m_output.filePath("workbooks"), "*" + name + ".xls").value(0));
        const DeclarationRecord declared = Stored(PlainAgent);
        // Seven rows stand above the persons, then comes one row for each of personTimes, then the
        // totals. With 3 of them the totals are in rows[10]. A missing row gives an empty list, so
        // the check below fails without reading out of range.
        const QVariantList totals = rows.value(7 + declared.personTimes);
        // Column 6 of the totals holds the income and column 25 the tax payable. Yuan turns the
        // workbook's doubles into the type of the stored amounts before they are compared.
        Check(rows.value(2).value(3) == name && Yuan(totals.value(6).toDouble()) == declared.income &&
                  Yuan(totals.value(25).toDouble()) == declared.payable,
              "the workbook's totals are those that were declared");
    }

    void Print()
    {
        Say("Printing the reports");
        Do([&] { ClickOn("btnPLPrint"); }, {Read("首家企业", "是"), Read("PDF")});
        const QStringList files = FilesBelow(m_host.dataFolder.path(), "*.pdf");
        const QString code = m_host.books.FindAgent(PlainAgent).code;
        // One file is left from LookAtDetails, and eight come from this step.
        Check(files.size() == 1 + 8, "each enterprise has a PDF file");
        Check(PdfComplaintsBelow(m_host.dataFolder.path()).isEmpty(), "each a whole PDF file");
        // The code must occur in exactly one file, so a report printed twice or under another
        // enterprise's data would show.
        Check(std::ranges::count_if(
                  files, [&](const QString& file) { return ReadPdfPages(file).join("").contains(code); }) == 1,
              "one of them is the imported enterprise's");
    }

    QDir m_output;
    // Must be declared before m_month, which is initialised from its books.
    MainWindow m_host;
    QString m_month;
};

} // namespace

// Sets up the display, runs the walkthrough from a timer inside the event loop, and then looks at
// what is left once the host is gone: the module must be unloaded and the log free of errors.
int main(int argc, char* argv[])
try {
    // Has to come before QApplication, which chooses its display when it is constructed.
    UseOffscreenDisplay();
    const QApplication application(argc, argv);
    SetUpChineseInterface();
    // Fixes the reported screen width at that of the host window. It lives in main and so outlasts
    // the forms of the walkthrough.
    struct : TScreen {
        int Width() const override { return WindowSize.width(); }
    } display;
    Screen = &display;

    const bool keep = argc > 1;
    const QDir parent = keep ? QDir(argv[1]) : QDir::temp();
    parent.mkpath(".");
    QTemporaryDir output(parent.absoluteFilePath("walkthrough-XXXXXX"));
    // Without a folder argument the output goes to the temporary folder and is removed at the end.
    output.setAutoRemove(!keep);
    Check(output.isValid(), "a folder can be made in " + parent.path());

    // Inside the event loop, as a user's commands are.
    QCursor::setPos(WindowSize.width() / 2, WindowSize.height());
    // The Walkthrough is a temporary, so its host is destroyed before exit is called. Exceptions
    // are caught here because they must not pass through Qt's event loop.
    QTimer::singleShot(0, [&] {
        try {
            Walkthrough(output.path()).Run();
        } catch (...) {
            Check(false, CurrentExceptionMessage());
        }
        QCoreApplication::exit();
    });
    // Closing the host window must not end the loop; the exit call above does that.
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::exec();

    const QByteArray module = QFile::encodeName(QCoreApplication::applicationDirPath() + '/' + ModuleFile);
    // With RTLD_NOLOAD, dlopen loads nothing and gives a handle only for a library that is still
    // in the process.
    Check(!dlopen(module, RTLD_LAZY | RTLD_NOLOAD), "the module is unloaded");
    for (const QString& line : SplitLines(ReadWholeFile(output.filePath("data/velmora.log"), 1 << 20)))
        Check(line.endsWith("[学习中心]运行"), "the log holds no error, but it has: " + line);

    Say("The walkthrough has passed.");
    if (keep) {
        Say("Screenshots: " + output.filePath("screenshots"));
        Say("Workbooks:   " + output.filePath("workbooks"));
        Say("PDF files:   " + output.filePath("data/prints"));
    }
    return 0;
} catch (...) {
    Check(false, CurrentExceptionMessage());
}

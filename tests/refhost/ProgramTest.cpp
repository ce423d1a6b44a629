#include "platform/controls/VirtualStringTree.h"
#include "refhost/shell/Dialogs.h"
#include "refhost/shell/MainWindow.h"
#include "refhost/store/DataFolder.h"
#include "refhost/store/Files.h"
#include "refhost/store/StoreFile.h"
#include "tests/support/Documents.h"
#include "tests/support/FolderContents.h"
#include "tests/support/Replies.h"
#include "tests/support/TestHost.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QProgressBar>
#include <QStatusBar>
#include <QThread>
#include <QTimer>

#include <xcb/xcb.h>

using namespace refhost;

namespace {

QString HostProgram()
{
    return QCoreApplication::applicationDirPath() + "/velmora-host";
}

// The lines that the program gave as its reasons.
QStringList Said(QProcess& program)
{
    return SplitLines(program.readAllStandardError()).filter("velmora-host: ");
}

TEST(Program, SaysInOneMessageWhyItCannotStart)
{
    const QTemporaryDir folder;
    const QByteArray garbage(5000, 'x');
    WriteWholeFile(folder.filePath("damaged/books.sqlite"), garbage);
    WriteWholeFile(folder.filePath("wrong/settings.ini"), "[system]\nsendInterval=soon\n");
    const std::pair<QStringList, QString> cases[] = {
        {{"--nonsense"}, "nonsense"},
        {{"--open", "payroll"}, "--open"},
        {{"--enterprises", "0"}, "--enterprises"},
        {{"--area", "abc"}, "--area"},
        {{"--data", folder.filePath("damaged/books.sqlite/below")}, "是普通文件，不是文件夹"},
        {{"--data", folder.filePath("damaged")}, "已损坏"},
        {{"--data", folder.filePath("wrong")}, "sendInterval"},
        {{"--data", folder.filePath("new"), "--module", folder.filePath("none.so")},
         Format("无法加载模块“%s”：没有这个文件或文件夹。请重新安装本程序，或用 --module 指定可用的模块。",
                folder.filePath("none.so"))},
        {{"--data", folder.filePath("new"), "--module", folder.filePath("wrong/settings.ini")},
         Format("无法加载模块“%s”：它不是本程序可用的模块，或缺少它所依赖的库。请重新安装本程序，或用 --module "
                "指定可用的模块。",
                folder.filePath("wrong/settings.ini"))},
        {{"--data", folder.filePath("new"), "--module", folder.path()},
         Format("无法加载模块“%s”：它是文件夹，不是普通文件。请重新安装本程序，或用 --module 指定可用的模块。",
                folder.path())},
        {{"--data", folder.filePath("new"), "--module", QFileInfo(HostProgram()).dir().filePath("ModuleLib.so")},
         Format("模块“%s”没有入口 ServicesFinal_50F165E61988。请重新安装本程序，或用 --module 指定可用的模块。",
                QFileInfo(HostProgram()).dir().filePath("ModuleLib.so"))},
    };
    for (const auto& [arguments, reason] : cases) {
        QProcess program;
        program.start(HostProgram(), arguments);
        ASSERT_TRUE(program.waitForFinished(120'000));
        EXPECT_EQ(program.exitCode(), 1);
        const QStringList lines = Said(program);
        EXPECT_TRUE(lines.size() == 1 && lines[0].contains(reason)) << qPrintable(reason + lines.join('\n'));
    }
    EXPECT_EQ(ReadWholeFile(folder.filePath("damaged/books.sqlite"), 9999), garbage);
    // A start that is refused leaves the data folder as it found it.
    for (const auto& [name, file] : {std::pair{"damaged", "books.sqlite"}, {"wrong", "settings.ini"}}) {
        EXPECT_EQ(QDir(folder.filePath(name)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{file});
    }
}

TEST(Program, RefusesAFolderThatAnotherHostUsesAndChangesNothing)
{
    TestHost host;
    const QStringList before = FolderContents(host.dataFolder);
    QProcess program;
    program.start(HostProgram(), {"--data", host.dataFolder.path()});
    if (!program.waitForFinished(30'000)) {
        ADD_FAILURE() << "it runs on the same folder";
        program.kill();
        program.waitForFinished();
    }
    EXPECT_EQ(program.exitCode(), 1);
    EXPECT_EQ(Said(program),
              QStringList{Format("velmora-host: 数据目录“%s”正被另一个运行中的本程序使用。请先关闭那个程序，"
                                 "或改用其他数据目录。",
                                 host.dataFolder.path())});
    EXPECT_EQ(FolderContents(host.dataFolder), before);
}

// Two first starts on one new folder a moment apart, as a double click makes them: one is refused, and wherever the
// other is killed, even as its store has just come, the folder holds no store or a whole one, and serves the next
// start.
TEST(Program, StartedTwiceOnANewFolderLeavesItWholeWhereverTheFirstIsKilled)
{
    for (const int killAfter : {1000, -1}) { // milliseconds, or once the store is there
        SCOPED_TRACE(killAfter);
        const QTemporaryDir folder;
        const QStringList arguments{"--data", folder.path(), "--enterprises", "1500"};
        QProcess hosts[2];
        hosts[0].start(HostProgram(), arguments);
        QThread::msleep(300);
        hosts[1].start(HostProgram(), arguments);
        QElapsedTimer clock;
        clock.start();
        const auto ended = [&](const QProcess& host) { return host.state() == QProcess::NotRunning; };
        const auto pause = [] { // in which the processes' ends are noticed
            QThread::msleep(5);
            QCoreApplication::processEvents();
        };
        while (!clock.hasExpired(30'000) && !std::ranges::any_of(hosts, ended))
            pause();
        QProcess& refused = ended(hosts[1]) ? hosts[1] : hosts[0];
        const QProcess& running = &refused == hosts ? hosts[1] : hosts[0];
        clock.start();
        while (!clock.hasExpired(60'000) && !ended(running) &&
               (killAfter >= 0 ? !clock.hasExpired(killAfter) : !QFile::exists(folder.filePath("books.sqlite"))))
            pause();
        for (QProcess& host : hosts) {
            host.kill();
            host.waitForFinished();
        }
        EXPECT_EQ(refused.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(Said(refused), QStringList{Format("velmora-host: 数据目录“%s”正被另一个运行中的本程序使用。"
                                                    "请先关闭那个程序，或改用其他数据目录。",
                                                    folder.path())});
        try {
            const DataFolder next(folder.path());
            PrepareStore(next, 3);
        } catch (const Exception&) {
            ADD_FAILURE() << qPrintable(CurrentExceptionMessage());
        }
    }
}

// With a display, the program says the same in a box before it ends.
TEST(Program, ShowsWhyItCannotStartInABox)
{
    const QString message = "数据库“<b>a</b>.sqlite”已损坏或不属于本程序。";
    QString shown;
    const Replies user({[&](QWidget* window) {
        auto* box = qobject_cast<QMessageBox*>(window);
        ASSERT_TRUE(box);
        shown = box->windowTitle() + '|' + box->text() + '|' + QString::number(box->textFormat());
        box->button(QMessageBox::Ok)->click();
    }});
    ShowStartFailure(message);
    EXPECT_EQ(shown, "Velmora 参考宿主程序|" + message + '|' + QString::number(Qt::PlainText));
}

// What the progress window's text and bar last drew on the screen.
class Drawn : public QObject
{
public:
    Drawn(QLabel* text, QProgressBar* bar) : m_text(text), m_bar(bar)
    {
        text->installEventFilter(this);
        bar->installEventFilter(this);
    }
    QString text;
    int percent = -1;
    /// How often each was painted.
    int textPaints = 0;
    int barPaints = 0;
    /// Whether the label had the room for all of its text when it was last painted.
    bool whole = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched == m_text) {
            text = m_text->text();
            ++textPaints;
            const QSize needed = m_text->fontMetrics().size(0, text);
            whole =
                m_text->contentsRect().width() >= needed.width() && m_text->contentsRect().height() >= needed.height();
        } else if (event->type() == QEvent::Paint && watched == m_bar) {
            percent = m_bar->value();
            ++barPaints;
        }
        return false;
    }

private:
    QLabel* m_text;
    QProgressBar* m_bar;
};

// A host call lets no events through while it waits, however long another program holds the store, so what the
// window says of each enterprise must be on the screen before the call for it begins. Only what changed is painted,
// once: painting more would slow a batch run down.
TEST(Program, TheProgressWindowShowsEachTextAndPositionBeforeTheWorkGoesOn)
{
    TestHost host;
    QWidget mainWindow;
    mainWindow.show();
    const Ref<IProgressView> progress = Make<Dialogs>(host, &mainWindow)->NewProgressView();
    progress->Show();
    progress->BeginStep(0, 100);
    progress->SetCaption("数据正在处理");
    auto* window = mainWindow.findChild<QDialog*>("busyWindow");
    ASSERT_TRUE(window);
    Drawn drawn(window->findChild<QLabel*>(), window->findChild<QProgressBar*>());
    // Of many enterprises, the bar may stay where it was while the text changes, and the text may stay too. A text of
    // two lines, or one wider than the window, makes the window grow before it is drawn.
    for (const auto& [text, percent] :
         {std::pair{"正在处理第1家企业，共200家企业", 0},
          {"正在处理第2家企业，共200家企业", 1},
          {"正在处理第3家企业，共200家企业", 1},
          {"正在处理第3家企业，共200家企业", 2},
          {"正在处理第4家企业，共200家企业\n北京市海淀区新华书店有限公司", 2},
          {"正在处理第5家企业，共200家企业：北京市海淀区中关村南大街新华书店连锁经营有限公司"
           "第三分公司",
           3},
          {"正在处理第200家企业，共200家企业", 100}}) {
        SCOPED_TRACE(text + std::to_string(percent));
        const QString textBefore = drawn.text;
        const int percentBefore = drawn.percent;
        const QSize sizeBefore = window->size();
        drawn.textPaints = drawn.barPaints = 0;
        progress->SetText(text);
        progress->SetPosition(percent);
        EXPECT_EQ(drawn.text, text);
        EXPECT_EQ(drawn.percent, percent);
        EXPECT_EQ(drawn.textPaints, int(text != textBefore));
        if (window->size() == sizeBefore) { // else the bar is laid out anew too
            EXPECT_EQ(drawn.barPaints, int(percent != percentBefore));
        }
        EXPECT_TRUE(drawn.whole);
    }
    EXPECT_EQ(window->windowTitle(), "数据正在处理");
    // A showing of the window that shows already draws nothing anew; a close leaves the keyboard with the main window.
    drawn.textPaints = drawn.barPaints = 0;
    progress->Show();
    EXPECT_EQ(drawn.textPaints + drawn.barPaints, 0);
    EXPECT_EQ(QApplication::activeWindow(), window);
    progress->Close();
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &mainWindow);
}

QWidget* ShownBusyWindow()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == "busyWindow" && window->isVisible())
            return window;
    }
    return nullptr;
}

// Where the progress window lets events through, a timer or a message may end the work and take the window with it:
// close it, release the view's last reference, or take away the main window, even while a box stands on the window.
// Each call then returns without touching what has gone, and no window stays behind; a box stays in sight until it is
// answered.
TEST(Program, TheProgressWindowSurvivesWhatTheEventsThatItLetsThroughDoToIt)
{
    TestHost host;
    struct Event {
        const char* name;
        std::function<void(std::unique_ptr<QWidget>& mainWindow, Ref<IProgressView>& progress)> action;
        bool closes = false;
    };
    const auto underABox = [&](const std::function<void(Ref<IProgressView>&)>& action, bool withCheck = false) {
        return [&, action, withCheck](auto&, Ref<IProgressView>& progress) {
            const Replies user({[&](QWidget* box) {
                EXPECT_EQ(box->parentWidget(), ShownBusyWindow());
                const QPointer<QDialog> stays = qobject_cast<QDialog*>(box);
                action(progress);
                if (stays) { // unless it went with its window; a call of the view's own holds that until it returns
                    // The window system may answer the box's showing only now.
                    EXPECT_TRUE(WaitFor([&] {
                        return !stays ||
                               (stays->isVisible() && stays->windowHandle() && stays->windowHandle()->isExposed());
                    }));
                    ASSERT_TRUE(stays && stays->isVisible());
                    stays->accept();
                }
            }});
            if (!withCheck)
                return Make<Dialogs>(host, nullptr)->ShowMessage("第3家企业未能处理", 0);
            bool checked = true;
            Make<Dialogs>(host, nullptr)->ShowCheckMessage("提示", "第3家企业未能处理", checked, "不再提示");
            EXPECT_TRUE(checked); // as it was, since nobody answered
        };
    };
    const Event events[] = {
        {"closed", [](auto&, Ref<IProgressView>& progress) { progress->Close(); }, true},
        {"released", [](auto&, Ref<IProgressView>& progress) { progress = nullptr; }},
        {"main window deleted", [](std::unique_ptr<QWidget>& mainWindow, auto&) { mainWindow.reset(); }},
        {"closed under a box", underABox([](Ref<IProgressView>& progress) { progress->Close(); }), true},
        {"released under a box", underABox([](Ref<IProgressView>& progress) { progress = nullptr; })},
        {"released under a check box", underABox([](Ref<IProgressView>& progress) { progress = nullptr; }, true)},
    };
    // Each call on a window in the state in which it lets events through: a showing, and a change some time after it.
    const std::pair<const char*, std::function<void(IProgressView*)>> calls[] = {
        {"Show", [](IProgressView* progress) { progress->Show(); }},
        {"SetText", [](IProgressView* progress) { progress->SetText("正在处理第2家企业，共200家企业"); }},
        {"Start", [](IProgressView* progress) { progress->Start("正在处理第1家企业，共200家企业", 0, "进度"); }},
    };
    for (const auto& [call, work] : calls) {
        for (const Event& event : events) {
            SCOPED_TRACE(std::string(call) + ", " + event.name);
            auto mainWindow = std::make_unique<QWidget>();
            mainWindow->show();
            Ref<IProgressView> progress = Make<Dialogs>(host, mainWindow.get())->NewProgressView();
            if (std::string_view(call) != "Show") {
                progress->Show();
                QThread::msleep(50);
            }
            QTimer::singleShot(0, [&] { event.action(mainWindow, progress); });
            work(progress.Get());
            QCoreApplication::processEvents();
            // Start shows the window after its text, once more.
            EXPECT_EQ(ShownBusyWindow() != nullptr, std::string_view(call) == "Start" && event.closes);
            if (progress && !mainWindow) { // every call of a view whose window has gone does nothing
                progress->SetCaption("进度");
                progress->SetText("正在处理第3家企业，共200家企业");
                progress->SetPosition(3);
                progress->Show();
                progress->Close();
                EXPECT_FALSE(ShownBusyWindow());
            }
            if (progress && mainWindow) {
                progress->Close();
                progress->Show(); // a new showing after one that ended early
                EXPECT_TRUE(ShownBusyWindow() && ShownBusyWindow()->windowHandle()->isExposed());
                progress->Close();
            }
            progress = nullptr;
            EXPECT_FALSE(ShownBusyWindow());
        }
    }
}

// The work may end while a file dialog stands on its progress window, or on a result window over it, and take the
// window with it. Closed, it leaves the dialog in sight, which then gives the file chosen; released, the dialog goes
// with it, and the call gives no file and writes none.
TEST(Program, TheFileDialogsSurviveTheWindowBelowThemGoing)
{
    TestHost host;
    const QString chosen = host.dataFolder.filePath("已选.txt");
    const auto open = [&](IUIService& dialogs, const Replies::Reply& inDialog) {
        const Replies user({inDialog});
        QString fileName = "old";
        const bool picked = dialogs.SelectOpenFile(fileName, "打开", "文本文件(*.txt)|*.txt", 0);
        EXPECT_EQ(picked, !fileName.isEmpty());
        return QVariant(fileName);
    };
    const auto save = [&](IUIService& dialogs, const Replies::Reply& inDialog) {
        QFile::remove(chosen);
        const Replies user({[&](QWidget* window) {
            const QPointer<QDialog> resultWindow = qobject_cast<QDialog*>(window);
            ASSERT_EQ(window->objectName(), "resultWindow");
            QAbstractButton* button = nullptr;
            for (auto* candidate : window->findChildren<QAbstractButton*>())
                button = candidate->text() == "保存" ? candidate : button;
            ASSERT_TRUE(button);
            const Replies inResultWindow({inDialog});
            Click(button);
            if (resultWindow)
                resultWindow->accept();
        }});
        dialogs.ShowResultText(GbkText("第1家企业：申报成功"), "保存;关闭", "申报结果");
        return QVariant(QFile::exists(chosen) ? ReadWholeFile(chosen, 9999) : QByteArray());
    };
    const struct {
        const char* name;
        std::function<QVariant(IUIService&, const Replies::Reply&)> call;
        QString shown;
        QVariant gives;
    } calls[] = {
        {"open", open, "打开|" + host.dataFolder.path() + "||&Open", chosen},
        {"save", save, "保存|" + host.dataFolder.path() + "|申报结果.txt|&Save", QByteArray("第1家企业：申报成功")},
    };
    for (const auto& call : calls) {
        for (const bool released : {false, true}) {
            SCOPED_TRACE(std::string(call.name) + (released ? ", released" : ", closed"));
            WriteWholeFile(chosen, "");
            QWidget mainWindow;
            mainWindow.show();
            const Ref<IUIService> dialogs = Make<Dialogs>(host, &mainWindow);
            Ref<IProgressView> progress = dialogs->NewProgressView();
            progress->Show();
            bool asked = false;
            const auto inDialog = [&](QWidget* window) {
                const QPointer<QFileDialog> dialog = qobject_cast<QFileDialog*>(window);
                ASSERT_TRUE(dialog);
                asked = true;
                EXPECT_EQ(dialog->windowTitle() + '|' + dialog->directory().path() + '|' +
                              Child<QLineEdit>(dialog, "fileNameEdit")->text() + '|' +
                              Child<QDialogButtonBox>(dialog, "buttonBox")->buttons().value(0)->text(),
                          call.shown);
                if (released)
                    progress = nullptr;
                else
                    progress->Close();
                if (dialog) {
                    EXPECT_FALSE(released);
                    EXPECT_TRUE(WaitFor([&] { return !dialog || dialog->isVisible(); }));
                    ASSERT_TRUE(dialog);
                    ChooseFile(dialog, chosen);
                }
            };
            EXPECT_EQ(call.call(*dialogs, inDialog), released ? QVariant(call.gives.metaType()) : call.gives);
            EXPECT_TRUE(asked);
            progress = nullptr;
            EXPECT_FALSE(ShownBusyWindow());
            for (QWidget* window : QApplication::topLevelWidgets())
                EXPECT_FALSE(window != &mainWindow && window->isVisible()) << window->metaObject()->className();
        }
    }
}

// A close while a screen is at work is refused, each time with a word in the status bar, and once the work is done it
// closes.
TEST(Program, RefusesToCloseWhileAScreenIsAtWorkAndSaysWhy)
{
    const QTemporaryDir folder;
    MainWindow host({.dataFolder = folder.path()});
    host.show();
    ASSERT_TRUE(host.OpenScreen(BatchScreen));
    ASSERT_TRUE(WaitFor([] { return std::ranges::none_of(Application->Forms(), IsUnsettled); }));
    QStringList said;
    QTimer::singleShot(0, &host, [&] { // while the progress window comes up
        for (int click = 0; click < 2; ++click) {
            host.statusBar()->clearMessage();
            EXPECT_FALSE(host.close());
            said += host.statusBar()->currentMessage();
        }
    });
    Replies user({});
    user.OnUnexpected = [](QWidget* window) { qobject_cast<QDialog*>(window)->accept(); };
    Click(Child<QWidget>(&host, "chkAll"));
    Click(Child<QWidget>(&host, "btnSure"));
    EXPECT_EQ(said, QStringList(2, "正在处理，处理完成后才能关闭本程序。"));
    EXPECT_TRUE(host.isVisible());
    EXPECT_TRUE(host.close());
}

// A close that a modal window keeps from the host's window: while a screen is at work it is refused with the same
// word as any close then, and the host stays once the work is done; under the box of a report that came after the
// work, nothing is said and the host closes once the box is answered.
TEST(Program, ACloseThatAModalWindowBlocksIsRefusedAtWorkAndOtherwiseDoneWhenItGoes)
{
    const QTemporaryDir folder;
    MainWindow host({.dataFolder = folder.path()});
    host.show();
    ASSERT_TRUE(host.OpenScreen(BatchScreen));
    ASSERT_TRUE(WaitFor([] { return std::ranges::none_of(Application->Forms(), IsUnsettled); }));
    const auto closeBlocked = [&] {
        host.statusBar()->clearMessage();
        host.CloseBlocked();
        QThread::msleep(100);
        QCoreApplication::processEvents();
        return host.statusBar()->currentMessage();
    };
    QStringList said;
    QTimer::singleShot(0, &host, [&] { said += closeBlocked(); }); // under the progress window
    {
        Replies user({});
        user.OnUnexpected = [&](QWidget* window) {
            said += closeBlocked(); // under the window of the results
            qobject_cast<QDialog*>(window)->accept();
        };
        Click(Child<QWidget>(&host, "chkAll"));
        Click(Child<QWidget>(&host, "btnSure"));
    }
    EXPECT_EQ(said, QStringList(2, "正在处理，处理完成后才能关闭本程序。"));
    QThread::msleep(100);
    QCoreApplication::processEvents();
    EXPECT_TRUE(host.isVisible());

    const Replies user({[&](QWidget* box) {
        ASSERT_TRUE(qobject_cast<QMessageBox*>(box));
        EXPECT_EQ(qobject_cast<QMessageBox*>(box)->text(), "第3家企业未能处理");
        EXPECT_EQ(closeBlocked(), "");
        EXPECT_TRUE(host.isVisible() && box->isVisible());
        qobject_cast<QDialog*>(box)->accept();
    }});
    Application->OnException("第3家企业未能处理");
    EXPECT_TRUE(WaitFor([&] { return user.AllGiven() && !host.isVisible(); }));
}

// A close that comes while the host's own close asks whether the imports may be lost: Qt lets the window system's
// close through the question to a window that is in its own close. It is refused as any close while a screen is at
// work, and so never taken for a yes: after a no the host stays and asks no more.
TEST(Program, ACloseWhileTheHostsOwnCloseAsksIsHeldByItsQuestion)
{
    const QTemporaryDir folder;
    MainWindow host({.dataFolder = folder.path()});
    host.show();
    ASSERT_TRUE(host.OpenScreen(BatchScreen));
    ASSERT_TRUE(WaitFor([] { return std::ranges::none_of(Application->Forms(), IsUnsettled); }));
    Click(Child<QWidget>(&host, "imgPLDR"));
    const QString workbook = WriteDividends(folder.path(), Format("(%d, 1234.5)", int(PlainAgent)));
    {
        const Replies user({[&](QWidget* dialog) { ChooseFile(dialog, workbook); },
                            [](QWidget* box) { qobject_cast<QDialog*>(box)->accept(); }});
        Click(Child<QWidget>(&host, "btnImport"));
        ASSERT_TRUE(user.AllGiven());
    }
    ASSERT_EQ(Child<TVirtualStringTree>(&host, "vstPLDR")->RootNodeCount(), 1);

    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "yes" : "no");
        QStringList asked;
        Replies user({[&](QWidget* window) {
            auto* box = qobject_cast<QMessageBox*>(window);
            ASSERT_TRUE(box);
            asked += box->text();
            // As the window system delivers it, and as the watch hears of it under a modal window.
            host.statusBar()->clearMessage();
            QCloseEvent close;
            QCoreApplication::sendEvent(host.windowHandle(), &close);
            host.CloseBlocked();
            QThread::msleep(100);
            QCoreApplication::processEvents();
            EXPECT_TRUE(host.isVisible() && box->isVisible());
            EXPECT_EQ(host.statusBar()->currentMessage(), "正在处理，处理完成后才能关闭本程序。");
            Click(box->button(yes ? QMessageBox::Yes : QMessageBox::No));
        }});
        user.OnUnexpected = [&](QWidget* window) {
            const auto* box = qobject_cast<QMessageBox*>(window);
            asked += box ? box->text() : window->windowTitle();
            qobject_cast<QDialog*>(window)->reject();
        };
        host.CloseBlocked(); // as when a box has gone that held the close: the host then closes itself
        EXPECT_TRUE(WaitFor([&] { return user.AllGiven(); }));
        QThread::msleep(200);
        QCoreApplication::processEvents();
        EXPECT_EQ(asked, QStringList{"退出个税批量处理后导入信息将会丢失，是否退出？"});
        EXPECT_EQ(host.isVisible(), !yes);
    }
}

// On X11 the window manager's close of a window that a modal one blocks never reaches the window. The watch hears of
// it, and only of it: not of another window's, another request, nor one that the window itself is to hear of.
TEST(Program, HearsOfTheCloseOfAWindowThatAModalOneBlocks)
{
    constexpr std::uint32_t Protocols = 301;
    constexpr std::uint32_t DeleteWindow = 302;
    constexpr std::uint32_t TakeFocus = 303;
    QWidget window;
    window.show();
    QWidget other;
    other.show();
    int heard = 0;
    BlockedCloseWatch watch(
        &window, [&] { ++heard; }, Protocols, DeleteWindow);
    const struct {
        const char* what;
        bool modal;
        xcb_window_t target;
        std::uint32_t type;
        std::uint32_t request;
        std::uint8_t responseType;
        bool heard;
    } cases[] = {
        {"the close under a modal window", true, xcb_window_t(window.winId()), Protocols, DeleteWindow,
         XCB_CLIENT_MESSAGE, true},
        {"the same, sent by another client", true, xcb_window_t(window.winId()), Protocols, DeleteWindow,
         XCB_CLIENT_MESSAGE | 0x80, true},
        {"with no modal window", false, xcb_window_t(window.winId()), Protocols, DeleteWindow, XCB_CLIENT_MESSAGE,
         false},
        {"of another window", true, xcb_window_t(other.winId()), Protocols, DeleteWindow, XCB_CLIENT_MESSAGE, false},
        {"another protocol", true, xcb_window_t(window.winId()), Protocols, TakeFocus, XCB_CLIENT_MESSAGE, false},
        {"another message", true, xcb_window_t(window.winId()), DeleteWindow, DeleteWindow, XCB_CLIENT_MESSAGE, false},
        {"another event", true, xcb_window_t(window.winId()), Protocols, DeleteWindow, XCB_PROPERTY_NOTIFY, false},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        QDialog modal(&window);
        modal.setModal(true);
        if (test.modal)
            modal.show();
        xcb_client_message_event_t event = {};
        event.response_type = test.responseType;
        event.format = 32;
        event.window = test.target;
        event.type = test.type;
        event.data.data32[0] = test.request;
        heard = 0;
        qintptr result = 0;
        EXPECT_FALSE(watch.nativeEventFilter("xcb_generic_event_t", &event, &result)); // Qt goes on with it
        EXPECT_EQ(heard, test.heard ? 1 : 0);
        EXPECT_FALSE(watch.nativeEventFilter("windows_generic_MSG", &event, &result));
        EXPECT_EQ(heard, test.heard ? 1 : 0);
    }
}

// The pickers of the host's window: every enterprise in the store's order, and the working month with the six before
// it, newest first.
TEST(Program, PicksAnyEnterpriseAndAnyMonthOfTheSampleHistory)
{
    const QTemporaryDir folder;
    MainWindow host({.dataFolder = folder.path()});
    const auto items = [&](const char* name) {
        auto* picker = host.findChild<QComboBox*>(name);
        QStringList shown;
        for (int index = 0; picker && index < picker->count(); ++index)
            shown += picker->itemText(index) + '=' + picker->itemData(index).toString();
        return shown;
    };
    QStringList agents;
    for (const AgentRecord& agent : host.books.Agents())
        agents += agent.name + '=' + QString::number(agent.id);
    ASSERT_EQ(agents.size(), DefaultEnterprises);
    EXPECT_EQ(items("agentPicker"), agents);
    EXPECT_EQ(items("monthPicker"),
              QStringList({"2026年11月=202611", "2026年10月=202610", "2026年09月=202609", "2026年08月=202608",
                           "2026年07月=202607", "2026年06月=202606", "2026年05月=202605"}));
}

// The open dialog starts in the data folder, or where the host's services ask, and lists only the files of the filter.
TEST(Program, TheOpenDialogShowsTheFilesOfItsFilterWhereTheHostAsks)
{
    TestHost host;
    QWidget mainWindow;
    const Ref<IUIService> dialogs = Make<Dialogs>(host, &mainWindow);
    const QString elsewhere = QDir(host.dataFolder.filePath("media")).absolutePath();
    QDir().mkpath(elsewhere);
    struct Case {
        QString filter;
        QString openFolder;
        QString chosen;
        QString shown;
    } cases[] = {
        {"Excel文件(*.xls;*.xlsx)|*.xls;*.xlsx", "", host.dataFolder.filePath("a.xlsx"),
         "打开|Excel文件 (*.xls *.xlsx)|" + host.dataFolder.path()},
        {"反馈文件(*.vmf)|*.vmf", elsewhere, elsewhere + "/b.vmf", "打开|反馈文件 (*.vmf)|" + elsewhere},
        {"反馈文件(*.vmf)|*.vmf", "", "", "打开|反馈文件 (*.vmf)|" + host.dataFolder.path()},
    };
    for (const Case& item : cases) {
        if (!item.chosen.isEmpty())
            WriteWholeFile(item.chosen, "");
        host.openFolder = item.openFolder;
        QString shown;
        const Replies user({[&](QWidget* window) {
            auto* dialog = qobject_cast<QFileDialog*>(window);
            ASSERT_TRUE(dialog);
            shown = dialog->windowTitle() + '|' + dialog->nameFilters().join(';') + '|' + dialog->directory().path();
            ChooseFile(dialog, item.chosen);
        }});
        QString fileName = "old";
        EXPECT_EQ(dialogs->SelectOpenFile(fileName, "打开", item.filter, 0), !item.chosen.isEmpty());
        EXPECT_EQ(shown, item.shown);
        EXPECT_EQ(fileName, item.chosen);
    }
    // Only a file that is there can be opened: a name typed in is refused with a word, and the dialog stays.
    const QString missing = host.dataFolder.filePath("无此文件.vmf");
    QString warned;
    const Replies user({[&](QWidget* window) {
        const Replies inDialog({[&](QWidget* box) {
            warned = qobject_cast<QMessageBox*>(box) ? qobject_cast<QMessageBox*>(box)->text() : "";
            qobject_cast<QDialog*>(box)->accept();
        }});
        ChooseFile(window, missing);
        EXPECT_TRUE(window->isVisible());
        ChooseFile(window, "");
    }});
    QString fileName = "old";
    EXPECT_FALSE(dialogs->SelectOpenFile(fileName, "打开", "反馈文件(*.vmf)|*.vmf", 0));
    EXPECT_EQ(fileName, "");
    EXPECT_TRUE(warned.startsWith("无此文件.vmf\n")) << warned.toStdString();
}

} // namespace

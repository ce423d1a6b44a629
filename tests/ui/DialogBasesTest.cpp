/*
 * Checks the two base dialogs, the classic one with online help beside it and the borderless one
 * with a title bar of its own, for skin, help key, dragging and threads. ShowModal blocks until
 * the dialog ends, so a test first sets up a NextDialog, whose action runs while the dialog is
 * open, and looks at the results afterwards.
 */
#include "host/interfaces/f_OnlineHelpMgrIntf.h"
#include "platform/controls/Brindle.h"
#include "platform/controls/KivoPanel.h"
#include "tests/support/NextDialog.h"
#include "tests/support/TestHost.h"
#include "ui/f_CustomDlgNew.h"
#include "ui/f_KivoImageButton.h"
#include "ui/f_ShadowFrame.h"
#include "ui/f_TavikCustomDlg.h"

#include <QLabel>
#include <QScreen>
#include <QThread>

namespace {

// Both calls append to one string, so a comparison also checks their order and that neither came
// twice.
struct RecordingHelp : TInterfacedObject<IOnlineHelpMgr> {
    QString OpenHelp(const QString& funcCode) override { return calls += "open " + funcCode + ';'; }
    QString CloseHelp() override { return calls += "close;"; }
    QString calls;
};

struct ResizableDialog : Tfrm_CustomDlgNew {
    ResizableDialog() { SetTitleButtons(true, true); }
};

// Positions are relative to the handle, which moves along with the dialog. After a move by `by`
// the pointer is over `grip` again, so the release there adds no further movement.
void Drag(QWidget* handle, QPoint by)
{
    const QPoint grip = handle->rect().center();
    QTest::mousePress(handle, Qt::LeftButton, {}, grip);
    QTest::mouseMove(handle, grip + by);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, grip);
}

TEST(ClassicDialog, HasTheCurrentFunctionsHelpOpenWhileShownAndFreesItself)
{
    TestHost host;
    const Ref<RecordingHelp> help = Make<RecordingHelp>();
    host.services->Set<IOnlineHelpMgr>(help);
    host.funcCode = "before";
    auto* dialog = CreateForm<Tfrm_TavikCustomDlg>(nullptr);
    // Changed between creation and showing: unlike a screen's closing notice, the help must take
    // the code that is current when the dialog appears.
    host.funcCode = "now";

    const NextDialog next([&](TForm*) {
        EXPECT_EQ(help->calls, "open now;");
        QTest::keyClick(dialog, Qt::Key_F1);
        host.skin.backColor = 0x0000FF;
        SendWindowMessage(dialog->Handle(), WM_HOST_SKINCHANGED);
        EXPECT_EQ(dialog->Color(), clRed);
    });
    EXPECT_EQ(dialog->ShowModal(), mrCancel);
    EXPECT_TRUE(WaitFor([&] { return next.Freed(); }));
    EXPECT_EQ(help->calls, "open now;close;");
    // F1 in this dialog leaves a log entry and sends the host no help message.
    EXPECT_EQ(host.log, QStringList{"[学习中心]运行"});
    EXPECT_TRUE(host.Received(WM_HOST_HELP).isEmpty());
}

TEST(ClassicDialog, ShowsAndClosesWithoutOnlineHelp)
{
    TestHost host;
    host.services->Set<IOnlineHelpMgr>(nullptr);
    const NextDialog next([](TForm*) {});
    // The temporary ScopedForm ends with this statement, so the dialog must be gone by the next
    // line.
    EXPECT_EQ(ScopedForm(CreateForm<Tfrm_TavikCustomDlg>(nullptr))->ShowModal(), mrCancel);
    EXPECT_TRUE(next.Freed());
    EXPECT_EQ(host.exceptions, QStringList());
}

TEST(BorderlessDialog, TakesTheSkinsPicturesAndKeepsItsOwnWhereThoseCannotBeRead)
{
    TestHost host;
    host.appPath = host.dataFolder.path() + '/';
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(clRed);
    ASSERT_TRUE(picture.save(host.appPath + "标题.jpg") && picture.save(host.appPath + "logo.png"));

    // Neither name yields a picture, so the built-in ones, 35 and 16 pixels high, must stay. The
    // files saved above are 8 pixels high, which tells the two sets apart.
    host.skin.titlePicture = "missing.png";
    host.skin.logoPicture = "settings.ini";
    const ScopedForm dialog(CreateForm<Tfrm_CustomDlgNew>(nullptr));
    const auto* bar = Child<TKivoPanel>(dialog.Get(), "pnl_Titile");
    const auto* logo = Child<TPNGImageButtonEx>(dialog.Get(), "btn_SysTitile");
    EXPECT_EQ(std::pair(bar->BackgroundPicture().height(), logo->PngImg.Height()), std::pair(35, 16));

    // One name is relative to `appPath` and the other a full path; both must be found.
    host.skin.titlePicture = "标题.jpg";
    host.skin.logoPicture = host.appPath + "logo.png";
    host.skin.titleFontColor = host.skin.bottomBarColor = 0x0000FF;
    const auto* lateEdit = new TBrindleEdit(dialog.Get());
    SendWindowMessage(dialog->Handle(), WM_HOST_SKINCHANGED);
    EXPECT_EQ(std::pair(bar->BackgroundPicture().height(), logo->PngImg.Height()), std::pair(8, 8));
    EXPECT_EQ(Child(dialog.Get(), "lblSysTitle")->palette().windowText().color(), clRed);
    EXPECT_EQ(Child<TKivoPanel>(dialog.Get(), "pnl_bottom")->Color(), clRed);
    EXPECT_TRUE(lateEdit->OnEnter);
}

TEST(BorderlessDialog, IsDraggedByItsTitleAndMaximisedOnlyWhenItHasTheButton)
{
    TestHost host;
    const ScopedForm plain(CreateForm<Tfrm_CustomDlgNew>(nullptr));
    plain->show();
    // Without the maximise button, a double click on the title has no effect.
    QTest::mouseDClick(Child(plain.Get(), "lblSysTitle"), Qt::LeftButton);
    EXPECT_FALSE(plain->isMaximized());

    const ScopedForm dialog(CreateForm<ResizableDialog>(nullptr));
    dialog->move(50, 50);
    dialog->show();
    const QWidget* shadow = Child<TFormShadow>(dialog.Get(), "");
    ASSERT_TRUE(WaitFor([&] { return shadow->isVisible(); }));
    // Five drags of (10, 5) are made but only four count, as one of the handles is no grip: from
    // (50, 50) the dialog gets to (90, 70), not (100, 75).
    for (const char* handle : {"pnl_Titile", "lblSysTitle", "btn_SysTitile", "kivoPnlTopRight", "pnl_client"})
        Drag(Child(dialog.Get(), handle), {10, 5});
    const QRect dragged(90, 70, 631, 375);
    EXPECT_EQ(dialog->geometry(), dragged);

    QTest::mouseDClick(Child(dialog.Get(), "lblSysTitle"), Qt::LeftButton);
    // A drag must not move a maximised dialog, nor change the place to which the restore button
    // brings it back.
    Drag(Child(dialog.Get(), "lblSysTitle"), {10, 5});
    EXPECT_EQ(dialog->geometry(), dialog->screen()->availableGeometry());
    EXPECT_FALSE(shadow->isVisible() || Child(dialog.Get(), "sbtn_Max")->isVisible());
    Click(Child(dialog.Get(), "sbtn_restore"));
    EXPECT_EQ(dialog->geometry(), dragged);
    EXPECT_TRUE(shadow->isVisible());
}

TEST(BorderlessDialog, AsksForHelpOnlyForAKeyThatReachesItAsItsOwn)
{
    TestHost host;
    const ScopedForm dialog(CreateForm<Tfrm_CustomDlgNew>(nullptr));
    auto* edit = new TBrindleEdit(dialog.Get());
    dialog->show();
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.Get()));
    edit->setFocus();
    // The edit has the focus, so the key is not the dialog's own and no help is asked for.
    QTest::keyClick(edit, Qt::Key_F1);
    EXPECT_EQ(host.Received(WM_HOST_HELP).size(), 0);
    dialog->setFocus();
    QTest::keyClick(dialog.Get(), Qt::Key_F1);
    EXPECT_EQ(host.Received(WM_HOST_HELP).size(), 1);
}

TEST(BorderlessDialog, LivesOnTheMainThreadWhoeverShowsIt)
{
    TestHost host;
    const NextDialog next([](TForm* dialog) {
        EXPECT_EQ(dialog->thread(), qApp->thread());
        QTest::keyClick(dialog, Qt::Key_F1, Qt::ShiftModifier);
        Click(Child(dialog, "sbtn_Close"));
        EXPECT_EQ(dialog->ModalResult(), mrCancel);
    });
    int result = mrNone;
    // The temporary form is created, shown and destroyed from the worker, which makes the three
    // messages counted below.
    const std::unique_ptr<QThread> worker(
        QThread::create([&] { result = ScopedForm(CreateForm<Tfrm_CustomDlgNew>(nullptr))->ShowModal(); }));
    worker->start();
    ASSERT_TRUE(WaitFor([&] { return worker->isFinished(); }));
    // A QThread must have ended before it is deleted, and after wait the worker's write to
    // `result` can be read.
    worker->wait();
    EXPECT_EQ(result, mrCancel);
    EXPECT_TRUE(next.Freed());
    EXPECT_EQ(host.Received(WM_HOST_RUNINMAINTHREAD).size(), 3);
    EXPECT_EQ(host.Received(WM_HOST_HELP).size(), 1);
}

} // namespace

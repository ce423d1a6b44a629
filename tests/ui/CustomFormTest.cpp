/*
 * Checks how the base form of the screens deals with its host and its edits: the notices it sends,
 * the skin and input method it takes over, and the thread it lives on. The tests drive a small
 * screen by window messages, clicks and focus events, and read the outcome from TestHost's records
 * or from the form itself.
 */
#include "host/interfaces/f_UserConfigIntf.h"
#include "platform/controls/Brindle.h"
#include "platform/controls/KivoPanel.h"
#include "tests/support/TestHost.h"
#include "ui/f_CustomFormEx.h"

#include <thread>

namespace {

// A screen with two edits that differ in one point: `ownHandler` has an OnEnter of its own, which
// the form must leave in place, while `edit` is free to be hooked. The using-declaration opens the
// tool bar to the tests.
struct PlainScreen : Tfrm_CustomEx {
    PlainScreen()
    {
        pnlToolResize()->show();
        ownHandler->OnEnter = [] {};
    }
    using Tfrm_CustomEx::pnlToolResize;

    TBrindleEdit* edit = new TBrindleEdit(Client());
    TBrindleEdit* ownHandler = new TBrindleEdit(Client());
};

TEST(CustomForm, TellsTheHostOfHelpPageStateAndItsEnd)
{
    TestHost host;
    host.funcCode = "功能";
    auto* screen = CreateForm<PlainScreen>(Application);
    // Changed after the form was made: its closing notice must still carry the code from its
    // creation.
    host.funcCode = "another";
    host.ShowForm(0, screen, {});
    // The form gets the address of this object and clears HoldsForm through it when it ends, so
    // the page has to outlive the form.
    THostPageObject page{.HoldsForm = true};
    SendWindowMessage(screen->Handle(), WM_HOST_SETPAGE, 0, reinterpret_cast<LPARAM>(&page));
    EXPECT_EQ(screen->pnlToolResize()->geometry().right(), screen->rect().right());

    QTest::keyClick(screen->edit, Qt::Key_F1, Qt::ControlModifier);
    EXPECT_EQ(host.Received(WM_HOST_HELP).size(), 1);
    EXPECT_TRUE(WaitFor([&] { return !host.Received(WM_NCACTIVATE).isEmpty(); }));

    // Built now, because the last click below frees the form whose address it contains.
    const QString notice = Format("1302 %s|功能", quint64(reinterpret_cast<quintptr>(screen)));
    // Closing while maximised sends a reset of its own before the notice, so the four clicks give
    // five entries: max, reset, max, reset, notice.
    for (const char* button : {"spToolPageMax", "spToolPageForm", "spToolPageMax", "spToolPageClose"})
        Click(Child(screen, button));
    host.Settle();
    EXPECT_EQ(host.copyData, (QStringList{"1329 max", "1329 reset", "1329 max", "1329 reset", notice}));
    EXPECT_FALSE(page.HoldsForm);

    host.copyData.clear();
    auto* unmaximised = CreateForm<PlainScreen>(Application);
    host.ShowForm(0, unmaximised, {});
    Click(Child(unmaximised, "spToolPageClose")); // a page of normal size needs no reset
    host.Settle();
    EXPECT_EQ(host.copyData, QStringList{Format("1302 %s|another", quint64(reinterpret_cast<quintptr>(unmaximised)))});
}

TEST(CustomForm, TakesANewSkinAndHooksEditsAddedSince)
{
    TestHost host;
    auto* screen = CreateForm<PlainScreen>(Application);
    // Made after the form had been set up, so only the skin message can give it its OnEnter.
    const auto* later = new TBrindleEditEx(screen);
    // Skin colours have blue in the high byte: 0x0000FF is red and 0xFF0000 is blue.
    host.skin.backColor = 0x0000FF;
    host.skin.toolBarColor = 0xFF0000;
    host.skin.fontSize = 14;
    SendWindowMessage(screen->Handle(), WM_HOST_SKINCHANGED);
    EXPECT_EQ(screen->Color(), QColor(Qt::red));
    EXPECT_EQ(screen->pnlToolResize()->Color(), QColor(Qt::blue));
    EXPECT_EQ(screen->edit->font().pointSize(), 14);
    EXPECT_TRUE(later->OnEnter);
}

TEST(CustomForm, InputMethodFollowsTheUsersSetting)
{
    // A mode that asks for Chinese input opens the user's method, or falls back to imDontCare when
    // none is chosen. imAlpha closes it whatever the setting, and imDontCare stays as it is.
    const struct {
        TImeMode before;
        const char* setting;
        TImeMode after;
        const char* name;
    } cases[] = {
        {imDontCare, "拼音", imDontCare, ""}, {imChinese, "拼音", imOpen, "拼音"}, {imOpen, "-请选择-", imDontCare, ""},
        {imOpen, "", imDontCare, ""},         {imAlpha, "拼音", imClose, "英语"},
    };
    TestHost host;
    for (const auto& [before, setting, after, name] : cases) {
        const ScopedForm screen(CreateForm<PlainScreen>(nullptr));
        host.services->Get<IUserConfig>()->WriteValue("RunParameter", "SysIME", setting);
        screen->ImeMode = before;
        QFocusEvent enter(QEvent::FocusIn);
        // The edit with its own handler goes first: entering it must leave the form's mode alone,
        // which shows that the change afterwards comes from the hook.
        QCoreApplication::sendEvent(screen->ownHandler, &enter);
        EXPECT_EQ(screen->ImeMode, before);
        QCoreApplication::sendEvent(screen->edit, &enter);
        EXPECT_EQ(screen->ImeMode, after);
        EXPECT_EQ(screen->ImeName, name);
    }
}

TEST(CustomForm, AnEditIsEnteredWhenTheFocusMovesToItButNotWhenItComesBack)
{
    // The first FocusIn makes the count 1, and the second adds to it only if the focus really
    // moved. Out and in by Popup stays at 1, while out by Popup and in by another reason gives 2.
    const struct {
        Qt::FocusReason out;
        Qt::FocusReason in;
        int entered;
    } cases[] = {
        {Qt::TabFocusReason, Qt::MouseFocusReason, 2},
        {Qt::ActiveWindowFocusReason, Qt::ActiveWindowFocusReason, 1},
        {Qt::PopupFocusReason, Qt::PopupFocusReason, 1},
        {Qt::PopupFocusReason, Qt::OtherFocusReason, 2},
    };
    for (const auto& [out, in, entered] : cases) {
        TBrindleEdit edit;
        int count = 0;
        edit.OnEnter = [&] { ++count; };
        // The window's first focus counts, whatever brought it.
        for (const auto& [type, reason] : {std::pair(QEvent::FocusIn, Qt::ActiveWindowFocusReason),
                                           std::pair(QEvent::FocusOut, out), std::pair(QEvent::FocusIn, in)}) {
            QFocusEvent event(type, reason);
            QCoreApplication::sendEvent(&edit, &event);
        }
        EXPECT_EQ(count, entered) << out << ' ' << in;
    }
}

TEST(CustomForm, LivesOnTheMainThreadWhoeverAsks)
{
    // Sets its result while being shown, so ShowModal ends without anyone pressing a button.
    struct SelfAnswering : PlainScreen {
        void FormShow() override { SetModalResult(thread() == qApp->thread() && OnMainThread() ? mrOk : mrCancel); }
        void FormClose(TCloseAction&) override {}
    };
    TestHost host;
    // 0 means that the caller is not done; it stores the answer only after Destroy, so a test that
    // sees mrOk knows that all three calls are over.
    std::atomic<int> result = 0;
    const std::jthread caller([&] {
        auto* screen = CreateForm<SelfAnswering>(nullptr);
        const int answer = screen->ShowModal();
        screen->Destroy();
        result = answer;
    });
    // The main thread has to keep handling events here. Joining the caller at once would hang, as
    // its calls wait for this thread to carry them out.
    ASSERT_TRUE(WaitFor([&] { return result != 0; }));
    EXPECT_EQ(result, mrOk);
    // One each for creating, showing and destroying the form.
    EXPECT_EQ(host.Received(WM_HOST_RUNINMAINTHREAD).size(), 3);
    EXPECT_EQ(host.copyData.size(), 1);
}

} // namespace

/*
 * Checks the dialog that asks for a staff record when a declaration is about to be sent. Send
 * opens the declaration screen, chooses a menu entry and lets a script work the dialog while it is
 * up; Save fills in and submits the form from inside such a script. What the dialog did is judged
 * by its messages, focus and modal result, and afterwards by the staff table and the stored state
 * of the declaration. The dialog pointer is good only within the script, since the form is
 * expected to be freed by the time Send returns.
 */
#include "declare/f_frmAddBSRY.h"
#include "host/interfaces/f_CZYXXMgrIntf.h"
#include "tests/support/NextDialog.h"
#include "tests/support/TestHost.h"

#include <QComboBox>
#include <QLineEdit>

using namespace refhost;

namespace {

class StaffDialog : public testing::Test
{
protected:
    StaffDialog()
    {
        host.settings.sendInterval = 0;
        // The dialog appears for this area code, which begins with 35; with 110000 a later test
        // gets none.
        host.settings.areaCode = "350200";
    }

    /// Sends the agent's one declaration and works the dialog; false when none came.
    bool Send(
        int agentId, const QString& how, const std::function<void()>& script = [] {})
    {
        host.SwitchAgent(agentId);
        screen = host.Open(DeclareScreen);
        host.Settle();
        // Has to be in place before the click, because the dialog comes and goes while ClickMenu
        // runs.
        const NextDialog next([&](TForm* shown) {
            // Set before the script runs, since the scripts and Save reach the form through this
            // member.
            dialog = shown;
            script();
        });
        ClickMenu(Child(screen, "btnFSSB"), how);
        // A dialog that appeared must be gone again, so a form left behind fails the test here.
        EXPECT_EQ(next.Freed(), next.Came());
        return next.Came();
    }

    /// Saves, and gives the message that came of it and the control that has the focus then.
    QString Save(const QString& name, const QString& mobile)
    {
        Child<QLineEdit>(dialog, "edt_XM")->setText(name);
        Child<QLineEdit>(dialog, "edt_SJ")->setText(mobile);
        // Moves the focus away from the name and mobile fields, so that finding it there
        // afterwards means the dialog put it there.
        Child(dialog, "edt_LXDZ")->setFocus();
        host.messages.clear();
        Click(Child(dialog, "btnLeft"));
        // The message and the control name are joined without a gap, as in "请输入姓名。edt_XM".
        return host.messages.join('|') + dialog->focusWidget()->objectName();
    }

    TestHost host;
    TForm* screen = nullptr;
    TForm* dialog = nullptr;
};

TEST_F(StaffDialog, GoesThroughARefusalToASaveAndOnToTheSend)
{
    EXPECT_TRUE(Send(LargeAgent, "网络申报", [&] {
        EXPECT_FALSE(Child(dialog, "sbtn_Close")->isVisible());
        const auto* posts = Child<QComboBox>(dialog, "cbb_GW");
        QStringList items;
        for (int index = 0; index < posts->count(); ++index)
            items += posts->itemText(index);
        EXPECT_EQ(items, (QStringList{"办税员", "财务负责人", "法定代表人", "其他"}));
        EXPECT_EQ(posts->currentIndex(), 0);
        QStringList tabOrder;
        // Notes the focused control before each Tab, so the first name is the control that has the
        // focus when the dialog opens.
        for (int step = 0; step < 6; ++step) {
            tabOrder += dialog->focusWidget()->objectName();
            QTest::keyClick(dialog->focusWidget(), Qt::Key_Tab);
        }
        EXPECT_EQ(tabOrder.join(' '), "edt_XM edt_SJ edt_GDDH cbb_GW edt_LXDZ btnLeft");

        // Both fields are blank here and the name is asked for first. Blanks alone count as empty,
        // and the form of the number is looked at only once something has been entered.
        EXPECT_EQ(Save("  ", ""), "请输入姓名。edt_XM");
        EXPECT_EQ(Save("林岚", " "), "请输入手机号码。edt_SJ");
        EXPECT_EQ(Save("林岚", "12345"), "手机号码应为以1开头的11位数字。edt_SJ");
        EXPECT_EQ(dialog->ModalResult(), mrNone);
        EXPECT_EQ(host.Stored(LargeAgent).state, SBSTATE_NOT_SENT);

        // The blanks around the landline and the name must be gone in the stored row. One step
        // down from index 0 selects 财务负责人.
        QTest::keyClicks(Child(dialog, "edt_GDDH"), " 0592-1 ");
        QTest::keyClick(Child(dialog, "cbb_GW"), Qt::Key_Down);
        Child<QLineEdit>(dialog, "edt_LXDZ")->setText("示例路1号");
        Save(" 林岚 ", "10000000000");
        EXPECT_EQ(dialog->ModalResult(), mrOk);
    }));
    EXPECT_EQ(host.database.Value("SELECT printf('%s|%s|%s|%s|%s', name, mobile, landline, post, address) FROM staff")
                  .toString(),
              "林岚|10000000000|0592-1|财务负责人|示例路1号");
    EXPECT_EQ(host.Stored(LargeAgent).state, SBSTATE_NO_FEEDBACK);
    EXPECT_EQ(host.log + host.exceptions, QStringList());

    // With the staff record stored and the declaration already sent, the same menu entry brings up
    // no dialog.
    EXPECT_FALSE(Send(LargeAgent, "网络申报"));
}

TEST_F(StaffDialog, OnlyRegion35AsksAndTheSendGoesOnWithoutARecord)
{
    // The empty script saves nothing, and the declaration is sent all the same.
    EXPECT_TRUE(Send(LargeAgent, "介质申报"));
    EXPECT_EQ(host.Stored(LargeAgent).state, SBSTATE_NO_FEEDBACK);

    host.settings.areaCode = "110000";
    EXPECT_FALSE(Send(ToBeRefusedAgent, "网络申报"));
    EXPECT_EQ(host.Stored(ToBeRefusedAgent).state, SBSTATE_NO_FEEDBACK);
}

TEST_F(StaffDialog, NothingIsSentWhenTheScreenWasClosedMeanwhile)
{
    for (const char* how : {"网络申报", "介质申报"}) {
        // Closes the screen underneath while the dialog is still up. The second round needs the
        // declaration unsent as well, so a send in the first would upset it too.
        EXPECT_TRUE(Send(LargeAgent, how, [&] { SendWindowMessage(screen->Handle(), WM_HOST_CLOSEFORM); }));
        host.Settle();
        EXPECT_EQ(host.Stored(LargeAgent).state, SBSTATE_NOT_SENT) << how;
    }
    EXPECT_EQ(host.usageEvents + host.exceptions, QStringList());
}

TEST_F(StaffDialog, StaysOpenWhenTheRecordCannotBeStored)
{
    EXPECT_TRUE(Send(LargeAgent, "网络申报", [&] {
        // Makes every insert into the staff table fail while reading still works, so the failure
        // comes at the save and not earlier.
        host.database.Run("CREATE TRIGGER full BEFORE INSERT ON staff BEGIN SELECT RAISE(FAIL, 'disk full'); END");
        const QString store = host.dataFolder.filePath("books.sqlite");
        const QString said = Save("林岚", "10000000000");
        // The user is told the database and the error code, while the trigger's own text goes only
        // to the log. Any focus is accepted here, as the focused control's name is simply added to
        // the expected text.
        EXPECT_EQ(said, Format("无法使用数据库“%s”（错误码 1811）。请重试；若仍然失败，请改用其他数据目录。", store) +
                            dialog->focusWidget()->objectName());
        EXPECT_TRUE(
            host.log.contains(Format("数据库“%s”：disk full（SQLite 错误码 1811，Unable to fetch row）", store)))
            << qPrintable(host.log.join('\n'));
        // Without a modal result the dialog stays open and the entry can be tried again.
        EXPECT_EQ(dialog->ModalResult(), mrNone);
    }));
}

TEST_F(StaffDialog, OpensWithoutAnOperatorManagerAndLogsWhatFails)
{
    // Taken away before the form is created, so that filling the list of posts already fails. The
    // dialog must open regardless, with an empty list and a log entry.
    host.services->Set<ICZYManager>(nullptr);
    const NextDialog next([&](TForm* shown) {
        dialog = shown;
        EXPECT_EQ(Child<QComboBox>(dialog, "cbb_GW")->count(), 0);
        EXPECT_TRUE(host.log.value(0).startsWith("[ICZYManager]"));
        Save("林岚", "10000000000");
        EXPECT_TRUE(host.log.last().startsWith("[TfrmAddBSRY.btnLeftClick]"));
    });
    // The save fails and is logged, so the dialog can end only as cancelled.
    EXPECT_EQ(ScopedForm(CreateForm<TfrmAddBSRY>(nullptr))->ShowModal(), mrCancel);
}

} // namespace

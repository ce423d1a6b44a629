/*
 * Tests the life of a form, from its first showing to its deletion, and messages sent to a window
 * by handle. The form writes its events into a list, so a test can compare their exact order.
 * Deletion is put off to the event loop, which is why the tests process events before they look
 * for "destroy".
 */
#include "platform/Form.h"
#include "tests/support/Input.h"

#include <QScopedValueRollback>
#include <QTimer>

#include <thread>

namespace {

struct Form : TForm {
    explicit Form(QStringList& record) : events(record) {}
    void FormShow() override { events += "show"; }
    void FormCloseQuery(bool& canClose) override { canClose = mayClose; }
    // Asks to be freed and then throws, so the tests see whether the form is still freed after a
    // failed close.
    void FormClose(TCloseAction& action) override
    {
        action = caFree;
        events += "close";
        throw Exception("close failed");
    }
    void FormDestroy() override { events += "destroy"; }

    QStringList& events;
    bool mayClose = true;
};

class Forms : public testing::Test
{
protected:
    QStringList events;
    Form* form = new Form(events);
    // Records the messages of exceptions and puts the old handler back afterwards. It is declared
    // after events, so it is undone before the list goes.
    const QScopedValueRollback<std::function<void(const QString&)>> handler{
        Application->OnException, [this](const QString& message) { events += message; }};
};

TEST_F(Forms, AreFreedOnlyAfterTheirLastHandlerEvenIfClosingFails)
{
    // Both calls of secondPress are dropped: the first comes while another operation runs on the
    // form, the second after the form has closed. The second close has no effect either. Though
    // qWait runs the event loop, "destroy" must come after "handler ends".
    const auto secondPress = BindOperation(form, [&] { events += "second press"; });
    BindOperation(form, [&] {
        secondPress();
        form->close();
        form->close();
        QTest::qWait(5);
        events += "handler ends";
    })();
    secondPress();
    QCoreApplication::processEvents();
    EXPECT_EQ(events, (QStringList{"close", "close failed", "handler ends", "destroy"}));
}

TEST_F(Forms, AreShownOnceHoweverOftenTheirPageIs)
{
    QWidget page;
    // The page now owns the form and deletes it at the end of the test.
    form->setParent(&page);
    form->show();
    for (const bool visible : {true, false, true})
        page.setVisible(visible);
    EXPECT_EQ(events, QStringList{"show"});
}

TEST_F(Forms, ModalOnesMayRefuseToClose)
{
    // Fires inside the loop of ShowModal. The refused Close must leave that loop running, so that
    // the second timer can end it with mrOk.
    QTimer::singleShot(0, [&] {
        form->mayClose = false;
        form->Close();
        form->mayClose = true;
        QTimer::singleShot(0, [&] { form->SetModalResult(mrOk); });
    });
    EXPECT_EQ(form->ShowModal(), mrOk);
    form->Free();
    QCoreApplication::processEvents();
    EXPECT_EQ(events.count("destroy"), 1);
}

TEST(Messages, CrossThreadsAndIgnoreAStaleHandle)
{
    int delivered = 0;
    auto window = std::make_unique<TMessageWindow>("test", [&](TMessage& message) {
        ++delivered;
        message.Result = OnMainThread() ? message.LParam : -1;
    });
    const HWND handle = window->Handle();
    std::atomic<LRESULT> result = 0;
    // The largest pointer-sized value shows that neither LParam nor the result is cut short on the
    // way between the threads.
    const std::jthread sender([&] { result = SendWindowMessage(handle, 1, 0, INTPTR_MAX); });
    ASSERT_TRUE(WaitFor([&] { return result != 0; }));
    EXPECT_EQ(result, INTPTR_MAX);

    // This message is still queued when the window goes, so it must be dropped. The count stays at
    // 1, from the first message.
    PostWindowMessage(handle, 1);
    window.reset();
    QCoreApplication::processEvents();
    EXPECT_EQ(SendWindowMessage(handle, 1, 0, 5), 0);
    EXPECT_EQ(delivered, 1);
}

} // namespace

#pragma once

#include "host/Velmora.h"
#include "platform/Form.h"
#include "refhost/services/Host.h"
#include "tests/support/Input.h"

#include <QTemporaryDir>

#include <deque>

/// The sample data's working month, under the tests' clock.
inline constexpr char WorkingMonth[] = "202611";

/// The reference host's services on a temporary store, with the module started on them. In place of dialogs it has a
/// script and records. Replace a service with `services->Set`, or take it away with an empty one.
class TestHost : private QTemporaryDir, public refhost::Host
{
public:
    explicit TestHost(int enterprises = refhost::DefaultEnterprises);
    ~TestHost() override;

    // The script
    /// Answers to questions and check boxes, in order. When they run out, questions get yes and boxes stay as they are.
    std::deque<bool> answers;
    /// What the open dialog chooses; empty cancels it.
    QString fileToOpen;
    /// Runs wherever a real host would let events through: in a dialog, or a progress or wait window.
    std::function<void()> whileWaiting;
    /// The operation of the progress windows that reports a failure, "EndStep" or "Close", after doing its work.
    QString failingProgress;

    // The records
    struct Result {
        QString caption;
        QString text;
        QString buttons;
    };
    QStringList messages;
    QStringList questions;
    std::vector<Result> results;
    QStringList progressTexts;
    QList<int> progressPositions;
    QStringList waitTexts;
    int openProgressWindows = 0;
    bool waitWindowOpen = false;
    QStringList log;
    /// "> name" and "< name"; only while `settings.trace` is on.
    QStringList trace;
    /// What reached the application's handler.
    QStringList exceptions;
    QStringList usageEvents;
    /// The main window's messages, and for `WM_COPYDATA` the code, a blank and the text.
    std::vector<TMessage> received;
    QStringList copyData;

    /// The lParams of the messages with that number, once the posted ones have arrived.
    QList<LPARAM> Received(unsigned msg);

    /// Calls the screen's entry point and shows the form as a window of its own; null when it was not opened.
    TForm* Open(const refhost::ScreenEntry& screen, const QString& params = {});
    /// Lets events run until the forms' start-up timers have fired and closed forms are freed.
    void Settle();
    /// Closes the form as a host does, and waits until it is freed.
    void Close(TForm* form);

    /// The stored declaration; throws when there is none.
    refhost::DeclarationRecord Stored(int agentId, const QString& reportCode = REPORT_SB0603,
                                      const QString& month = WorkingMonth);

    bool OpenScreen(const refhost::ScreenEntry& screen) override { return Open(screen) != nullptr; }
    void ShowForm(std::intptr_t parentValue, TForm* form, const QString& params) override;
    void ShowWait(const QString& text) override;
    void HideWait() override { waitWindowOpen = false; }
    /// Runs `whileWaiting`, but not from within itself.
    void Wait();

protected:
    void MainFrameProc(TMessage& message) override;
    void CopyDataReceived(int code, const QString& text) override;

private:
    TForm* m_lastShown = nullptr;
    Guard m_waiting;
    std::optional<TLibraryLifetime> m_module;
};

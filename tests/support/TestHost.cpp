/*
 * Puts recorders in place of the host's log, usage and dialog services, all writing into the
 * public lists of one TestHost. A message, question, result or progress position is recorded
 * first, and then TestHost::Wait runs the test's action, which thus finds the record of the window
 * it runs in. The recorders hold a plain reference to the host, and only a progress window has
 * state of its own. The destructor takes down the action, the forms, the module and the exception
 * handler in that order.
 */
#include "tests/support/TestHost.h"

#include "host/interfaces/f_RDCJMgrIntf.h"
#include "refhost/store/Files.h"
#include "tests/support/Documents.h"
#include "tests/support/Replies.h"

namespace {

// Both kinds of error go to one list; the GBK one gets the prefix "narrow ", so a test can tell by
// which call a text came. IsEnabled reads the setting at each call, which lets a test turn the
// trace on midway.
class RecordingLog : public TInterfacedObject<IDebugger>
{
public:
    explicit RecordingLog(TestHost& host) : m_host(host) {}

    bool IsEnabled() override { return m_host.settings.trace; }
    void Start() override { m_host.trace += "start"; }
    void EnterMethod(const QString& name, const QString&) override { m_host.trace += "> " + name; }
    void ExitMethod(const QString& name, const QString&) override { m_host.trace += "< " + name; }
    void SetFuncCode(const GbkText& code, const GbkText&, int) override { m_host.trace += "code " + code.ToString(); }
    void WriteError(const GbkText& text, const GbkText&, int) override { m_host.log += "narrow " + text.ToString(); }
    void WriteErrorW(const QString& text, const QString&, int) override { m_host.log += text; }

private:
    TestHost& m_host;
};

class RecordingUsage : public TInterfacedObject<IRDCJManager>
{
public:
    explicit RecordingUsage(TestHost& host) : m_host(host) {}

    void AddHotSpot(const QString& code) override { m_host.usageEvents += code; }
    void AddDeclareHotSpot(const Ref<IDeclareInfo>& declaration) override { AddHotSpot(declaration->GetReportCode()); }

private:
    TestHost& m_host;
};

// It stays open when its last reference goes, so that a test sees a missing Close.
class RecordingProgress : public TInterfacedObject<IProgressView>
{
public:
    explicit RecordingProgress(TestHost& host) : m_host(host) {}

    void SetCaption(const QString&) override {}
    void SetPosition(int position) override
    {
        m_host.progressPositions += position;
        m_host.Wait();
    }
    void SetText(const QString& text) override { m_host.progressTexts += text; }
    void Show() override
    {
        // Only the change from closed to open counts: the first Show adds 1, a second adds 0.
        // Close subtracts in the same way, so a repeated Close cannot hide another window's
        // missing one.
        m_host.openProgressWindows += !std::exchange(m_open, true);
        m_host.Wait();
    }
    void Start(const QString& text, int, const QString&) override
    {
        SetText(text);
        Show();
    }
    void Close() override
    {
        // The count goes down before the failure is thrown, so a Close that fails still counts as
        // closed.
        m_host.openProgressWindows -= std::exchange(m_open, false);
        FailIfAsked("Close");
    }
    void BeginStep(int, int) override {}
    void EndStep() override { FailIfAsked("EndStep"); }

private:
    void FailIfAsked(const char* operation) const
    {
        if (m_host.failingProgress == operation)
            throw Exception(Format("%s failed", operation));
    }

    TestHost& m_host;
    bool m_open = false;
};

class RecordingResultView : public TInterfacedObject<IResultView>
{
public:
    explicit RecordingResultView(TestHost& host) : m_host(host) {}

    void ShowText(const GbkText& text, const QString& buttons, const QString& caption) override
    {
        m_host.results.push_back({caption, text.ToString(), buttons});
        m_host.Wait();
    }
    void ShowFile(const QString& path, const QString& buttons, const QString& caption) override
    {
        ShowText(GbkText::FromBytes(refhost::ReadWholeFile(path, 1 << 24)), buttons, caption);
    }

private:
    TestHost& m_host;
};

class ScriptedDialogs : public TInterfacedObject<IUIService>
{
public:
    explicit ScriptedDialogs(TestHost& host) : m_host(host) {}

    void ShowMessage(const QString& text, int) override
    {
        m_host.messages += text;
        m_host.Wait();
    }
    bool Confirm(const QString& question, int) override
    {
        m_host.questions += question;
        m_host.Wait();
        // Taken after Wait, so `whileWaiting` can still add the answer to this very question.
        return NextAnswer(true);
    }
    int Ask(const QString& question, int flags) override { return Confirm(question, flags) ? 1 : ASK_DECLINED; }
    bool SelectOpenFile(QString& fileName, const QString&, const QString&, int) override
    {
        m_host.Wait();
        fileName = m_host.fileToOpen;
        return !fileName.isEmpty();
    }
    void ShowResultText(const GbkText& text, const QString& buttons, const QString& caption) override
    {
        GetResultView()->ShowText(text, buttons, caption);
    }
    Ref<IResultView> GetResultView() override { return Make<RecordingResultView>(m_host); }
    Ref<IProgressView> NewProgressView() override { return Make<RecordingProgress>(m_host); }
    void ShowCheckMessage(const QString&, const QString& text, bool& checked, const QString&) override
    {
        ShowMessage(text, 0);
        checked = NextAnswer(checked);
    }

private:
    // Questions and check boxes draw on one queue in the order of the calls: with {false}, the
    // first Confirm gets false and the next one the fallback, true.
    bool NextAnswer(bool fallback)
    {
        if (m_host.answers.empty())
            return fallback;
        const bool answer = m_host.answers.front();
        m_host.answers.pop_front();
        return answer;
    }

    TestHost& m_host;
};

} // namespace

// QTemporaryDir is the first base, so the folder exists before Host is given its path. The
// recorders are set before the module starts, so that it does not meet the services they replace.
TestHost::TestHost(int enterprises) : Host(QTemporaryDir::path(), enterprises, nullptr)
{
    services->Set<IDebugger>(Make<RecordingLog>(*this));
    services->Set<IRDCJManager>(Make<RecordingUsage>(*this));
    services->Set<IUIService>(Make<ScriptedDialogs>(*this));
    Application->OnException = [this](const QString& message) { exceptions += message; };
    m_module.emplace();
}

TestHost::~TestHost()
{
    // Each report that the test printed is a whole file, also where the test reads none of it.
    if (const QString complaints = PdfComplaintsBelow(dataFolder.path()); !complaints.isEmpty())
        ADD_FAILURE() << complaints.toStdString();
    // The action may refer to locals of the test, which are already gone if they were declared
    // after the host, so nothing during the teardown may run it.
    whileWaiting = nullptr;
    services->OnRequest = nullptr;
    // The forms go while the module is still up, and posted events are delivered before it ends.
    Application->FreeForms();
    QCoreApplication::sendPostedEvents();
    m_module.reset();
    // The handler holds `this`, so it must not outlast the host; until here it still records what
    // the teardown reports.
    Application->OnException = nullptr;
}

// Nothing is removed from `received`, so a later call returns the earlier messages again.
QList<LPARAM> TestHost::Received(unsigned msg)
{
    QCoreApplication::sendPostedEvents();
    QList<LPARAM> values;
    for (const TMessage& message : received) {
        if (message.Msg == msg)
            values += message.LParam;
    }
    return values;
}

TForm* TestHost::Open(const refhost::ScreenEntry& screen, const QString& params)
{
    // Chosen by the address of the entry, so pass the host's own object: a copy of DeclareScreen
    // would open the batch screen.
    const auto entryPoint = &screen == &refhost::DeclareScreen   ? ShowDeclareAndFeedback
                            : &screen == &refhost::CorrectScreen ? ShowCorrectDeclare
                                                                 : ShowTaxBatchProcess;
    const GbkText text(params);
    const char* characters = text.Bytes().constData();
    funcCode = screen.id;
    // ShowForm sets `m_lastShown` during the call. Without the check, a refused screen would hand
    // back the form shown before it.
    return entryPoint(mainFrame, 0, &characters) ? m_lastShown : nullptr;
}

void TestHost::Settle()
{
    QCoreApplication::processEvents();
    if (!WaitFor([] { return std::ranges::none_of(Application->Forms(), IsUnsettled); }))
        throw Exception("a form does not come to rest");
}

void TestHost::Close(TForm* form)
{
    const QPointer<QWidget> alive(form);
    // A form that refuses gets no close message; it stays alive, and the check below throws.
    if (SendWindowMessage(form->Handle(), WM_HOST_QUERYCLOSE) != QUERYCLOSE_REFUSED)
        SendWindowMessage(form->Handle(), WM_HOST_CLOSEFORM);
    QCoreApplication::sendPostedEvents();
    if (alive)
        throw Exception("the form is still there");
}

refhost::DeclarationRecord TestHost::Stored(int agentId, const QString& reportCode, const QString& month)
{
    return books.Find({agentId, month, reportCode}).value();
}

void TestHost::ShowForm(std::intptr_t, TForm* form, const QString&)
{
    m_lastShown = form;
    form->resize(1100, 640);
    form->show();
}

void TestHost::ShowWait(const QString& text)
{
    waitTexts += text;
    waitWindowOpen = true;
    Wait();
}

void TestHost::Wait()
{
    if (!whileWaiting || m_waiting.IsLocked())
        return;
    // Held during processEvents as well: when the action or an event opens another dialog, the
    // nested Wait returns at once instead of running the action again.
    const GuardLocker waiting(m_waiting);
    const std::function<void()> action = whileWaiting; // a copy, since it may replace itself
    action();
    QCoreApplication::processEvents();
}

void TestHost::MainFrameProc(TMessage& message)
{
    received.push_back(message);
    Host::MainFrameProc(message);
}

void TestHost::CopyDataReceived(int code, const QString& text)
{
    copyData += Format("%d %s", code, text);
}

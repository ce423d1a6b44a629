/*
 * Benchmarks the batch screen in four ways: sorting a column, ticking all rows, running two steps,
 * and the cost of drawn progress windows. Each public function hands Compare two callables that
 * return milliseconds, and hosts and screens are set up outside the timed part. The sort and run
 * baselines use what the module's side has just left in captured variables, such as the unsorted
 * keys and the call count, so that side has to run first in every round. The checks fail a case
 * when the work was not done or the two sides differ.
 */
#include "bench/Bench.h"

#include "bench/IdleHost.h"
#include "refhost/shell/Dialogs.h"
#include "tests/e2e/User.h"

#include <QDialog>

namespace {

constexpr int NameColumn = 2;

/// The batch screen on its first step, painted once.
struct OpenBatch {
    explicit OpenBatch(int enterprises) : host(enterprises), screen(host.Open(refhost::BatchScreen))
    {
        host.Settle();
        // The first painting is done here, so that a later measurement contains only the
        // repainting it causes itself.
        screen->grab();
    }

    TVirtualStringTree* Grid() const { return Shown<TVirtualStringTree>(screen, "vstQYDataBase"); }

    // Has to stay declared before screen: members are initialised in the order of declaration, and
    // the screen is opened from the host.
    IdleHost host;
    TForm* screen;
};

// Up to the repainted grid.
double TickAll(int enterprises)
{
    const OpenBatch batch(enterprises);
    const double time = Timed([&] {
        Click(Shown(batch.screen, "chkAll"));
        // A click may only queue the repainting. Handling the waiting events brings it inside the
        // measured time.
        QCoreApplication::processEvents();
    });
    Check(batch.Grid()->CheckedCount() == enterprises, "all are ticked");
    return time;
}

/// The host calls of the generate and the declare step, without a screen.
class BareRun
{
public:
    explicit BareRun(const refhost::ServiceFactory& services)
        : m_agents(services.Get<IKjywrInfoManager>()->GetKjywrList()), m_batch(services.Get<IPLCLDQYYWK>()),
          m_config(services.Get<IUserConfig>()), m_context(services.Get<ISBInfo>()),
          m_agency(services.Get<IDLBManager>()), m_progress(services.Get<IUIService>()->NewProgressView())
    {
        // Ids and keys keep the order of the agents' list, so that m_keys[index] in Process
        // belongs to GetItem(index).
        for (int index = 0; index < m_agents->GetCount(); ++index) {
            m_ids.push_back(m_agents->GetItem(index)->GetKjywrId());
            m_keys += QString::number(m_ids.back());
        }
    }

    // Follows the order of the screen's two steps, since BatchRun compares the number of calls
    // exactly. On an IdleHost with n enterprises this makes n * n + 7 * n + 2 counted calls: n * n
    // writes of ticks, 2 * n processed, 4 * n checks in the loads, and n + 2 fetches of the
    // declarations. For 1,000 enterprises that is 1,007,002.
    void Run()
    {
        const QString section = "QYPLSCBB";
        const QString ticked = "1";
        // The ticks of all enterprises are written again after each one, which gives 1,000,000
        // writes for 1,000 enterprises.
        Process(QYMODE_BB, [&] {
            for (const QString& key : m_keys)
                m_config->WriteValue(section, key, ticked);
        });
        Load(QYMODE_BB);
        Load(QYMODE_SB);
        CountTaxCases(m_ids);
        // Counting goes through all ids after each enterprise. IndexOfKjywr searches from the
        // front, so one count over the ids 1 to 1,000 looks at 500,500 declarations.
        Process(QYMODE_SB, [&] { CountTaxCases(m_ids); });
        Load(QYMODE_SB);
        // Without ids only the fetch of the list is left, which still counts as one call.
        CountTaxCases({});
        Load(QYMODE_FK);
    }

private:
    void Load(TQYMode mode)
    {
        for (int index = 0; index < m_agents->GetCount(); ++index) {
            m_batch->SetProgress(m_progress);
            // Anything but 0 means that the enterprise is not on this step, and then no figures
            // are read for it.
            if (m_batch->CheckKjywr(m_agents->GetItem(index), mode) != 0)
                continue;
            const Ref<IPLCLStepResult> figures = m_batch->GetSBResult();
            figures->GetDeclareInfo();
            figures->GetSRE();
            figures->GetSJYNSE();
            figures->GetNSRRC();
        }
    }

    template <class After>
    void Process(TQYMode mode, After afterEach)
    {
        for (int index = 0; index < m_agents->GetCount(); ++index) {
            m_progress->SetText(m_keys[index]);
            // Whole percents, rounded down: the last of 1,000 enterprises gives 999 * 100 / 1000 =
            // 99. An empty list never gets here, so there is no division by zero.
            m_progress->SetPosition(index * 100 / m_agents->GetCount());
            m_batch->ProcessKjywr(m_agents->GetItem(index), mode, 0);
            const Ref<IPLCLDQYYWLJ> result = m_batch->GetLastResult();
            result->GetResultCode();
            result->GetErrorInfo()->GetText();
            afterEach();
        }
    }

    void CountTaxCases(const std::vector<int>& ids)
    {
        const Ref<IDeclareInfos> declarations = m_context->GetSBListOfSDYF(m_agency->GetSDYF(), -1);
        // Each id needs a declaration in the list. For an unknown one the index is -1, and
        // DeclarationList::GetItem throws.
        for (const int id : ids)
            declarations->GetItem(declarations->IndexOfKjywr(id))->GetSJYNSE();
    }

    Ref<IKjywrInfos> m_agents;
    Ref<IPLCLDQYYWK> m_batch;
    Ref<IUserConfig> m_config;
    Ref<ISBInfo> m_context;
    Ref<IDLBManager> m_agency;
    Ref<IProgressView> m_progress;
    std::vector<int> m_ids;
    QStringList m_keys;
};

/// A progress window that shows and blocks the other windows as the host's does, but draws nothing.
class BlankProgress : public TInterfacedObject<IProgressView>
{
public:
    // Has to be set before the window is shown, since Qt does not apply a change of modality to a
    // visible window.
    BlankProgress() { m_window.setModal(true); }

    void SetCaption(const QString&) override {}
    void SetPosition(int) override {}
    void SetText(const QString&) override {}
    void Show() override { m_window.show(); }
    void Start(const QString&, int, const QString&) override { Show(); }
    void Close() override { m_window.hide(); }
    void BeginStep(int, int) override {}
    void EndStep() override {}

private:
    QDialog m_window;
};

/// The test host's dialogs, but with the host's progress windows, or blank ones.
class ProgressWindows : public TInterfacedObject<IUIService>
{
public:
    ProgressWindows(Ref<IUIService> script, Ref<IUIService> host, bool drawn)
        : m_script(std::move(script)), m_host(std::move(host)), m_drawn(drawn)
    {
    }

    void ShowMessage(const QString& text, int flags) override { m_script->ShowMessage(text, flags); }
    bool Confirm(const QString& question, int flags) override { return m_script->Confirm(question, flags); }
    int Ask(const QString& question, int flags) override { return m_script->Ask(question, flags); }
    bool SelectOpenFile(QString& fileName, const QString& title, const QString& filter, int flags) override
    {
        return m_script->SelectOpenFile(fileName, title, filter, flags);
    }
    void ShowResultText(const GbkText& text, const QString& buttons, const QString& caption) override
    {
        m_script->ShowResultText(text, buttons, caption);
    }
    Ref<IResultView> GetResultView() override { return m_script->GetResultView(); }
    // The one method that does not go to m_script. Every call makes a new window, so the choice
    // between drawn and blank holds for all progress windows of a run.
    Ref<IProgressView> NewProgressView() override
    {
        return m_drawn ? m_host->NewProgressView() : Make<BlankProgress>();
    }
    void ShowCheckMessage(const QString& caption, const QString& text, bool& checked,
                          const QString& checkCaption) override
    {
        m_script->ShowCheckMessage(caption, text, checked, checkCaption);
    }

private:
    Ref<IUIService> m_script;
    Ref<IUIService> m_host;
    bool m_drawn;
};

// The generate and the declare step on an idle host, where the progress window's cost shows most.
double RunWithProgressWindows(int enterprises, bool drawn)
{
    // Declared before the host so that it is destroyed after it: the dialogs registered with the
    // host are given a pointer to this window.
    QWidget mainWindow;
    mainWindow.resize(1280, 760);
    mainWindow.show();
    IdleHost host(enterprises);
    // The service registered so far is fetched before Set replaces it, so the scripted answers
    // live on inside the wrapper.
    host.services->Set<IUIService>(
        Make<ProgressWindows>(host.services->Get<IUIService>(), Make<refhost::Dialogs>(host, &mainWindow), drawn));
    TForm* screen = host.Open(refhost::BatchScreen);
    host.Settle();
    double time = 0;
    // The first pass generates and the second declares. All rows are ticked again before each,
    // outside the measured time.
    for (int step = 0; step < 2; ++step) {
        Click(Shown(screen, "chkAll"));
        time += Timed([&] { Click(Shown(screen, "btnSure")); });
    }
    // Processing each enterprise once in both steps already makes 2 * enterprises calls, and
    // loading the lists adds more. A run that stopped after the ticks would otherwise pass as a
    // very fast one.
    Check(host.calls > 2 * enterprises, "the steps ran");
    return time;
}

} // namespace

void BatchSort()
{
    std::vector<QByteArray> unsortedKeys;
    QStringList ourOrder;
    const auto ours = [&] {
        const OpenBatch batch(10'000);
        // Every round opens a new screen and collects its keys afresh; without this they would
        // grow by 10,000 a round and no longer match the grid.
        unsortedKeys.clear();
        // The conversion to GBK bytes stays outside the measured time, and so the baseline gets
        // keys that are ready to compare.
        for (const QString& name : ColumnTexts(batch.Grid(), NameColumn))
            unsortedKeys.push_back(GbkText(name).Bytes());
        const double time = Timed([&] { ClickHeader(batch.Grid(), NameColumn); });
        ourOrder = ColumnTexts(batch.Grid(), NameColumn);
        return time;
    };
    const auto baseline = [&] {
        // Sorts a copy made before the clock starts, so that copying is not charged to the
        // baseline.
        std::vector<QByteArray> keys = unsortedKeys;
        const double time = Timed([&] { std::stable_sort(keys.begin(), keys.end()); });
        // The keys are bytes already, so only the grid's names are converted for the comparison.
        // Names with equal bytes count as equal here, whichever row they came from.
        Check(std::ranges::equal(keys, ourOrder, {}, {}, [](const QString& name) { return GbkText(name).Bytes(); }),
              "both sort alike");
        return time;
    };
    Compare("batch-sort", ours, baseline);
}

void BatchCheckAll()
{
    // Both sides run the same code, the first with ten times the rows. A ratio near 10 means that
    // the time grows in line with the rows, one near 100 that it grows with their square.
    Compare(
        "batch-check-all", [] { return TickAll(10'000); }, [] { return TickAll(1'000); });
}

void BatchRun()
{
    constexpr int Enterprises = 1'000;
    long ourCalls = 0;
    const auto ours = [&] {
        OpenBatch batch(Enterprises);
        // Calls made while the screen opened are dropped, since BareRun does not repeat them.
        batch.host.calls = 0;
        double time = 0;
        for (int step = 0; step < 2; ++step) {
            Click(Shown(batch.screen, "chkAll"));
            time += Timed([&] { Click(Shown(batch.screen, "btnSure")); });
        }
        // Kept outside the lambda because the host is gone when the baseline checks its own count
        // against it.
        ourCalls = batch.host.calls;
        return time;
    };
    const auto baseline = [&] {
        const IdleHost host(Enterprises);
        BareRun bare(*host.services);
        const double time = Timed([&] { bare.Run(); });
        Check(host.calls == ourCalls,
              Format("the bare loop makes our %d calls, not %d", int(ourCalls), int(host.calls)));
        return time;
    };
    Compare("batch-run", ours, baseline);
}

void BatchProgress()
{
    constexpr int Enterprises = 1'000;
    Compare(
        "batch-progress", [] { return RunWithProgressWindows(Enterprises, true); },
        [] { return RunWithProgressWindows(Enterprises, false); });
}

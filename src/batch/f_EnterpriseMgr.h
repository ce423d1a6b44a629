#pragma once

#include "host/f_CommonIntf.h"
#include "host/interfaces/f_PLCLQYYWIntf.h"

#include <QHash>

#include <functional>
#include <optional>
#include <vector>

/// One enterprise in the list of one step.
struct TEnterpriseInfo {
    int Index = 0;
    /// As the list last recorded it, which is not before a run.
    bool Checked = false;

    // The generate step: the wages that would be copied, and their month.
    Money BBIncome;
    Money BBTax;
    int BBPersons = 0;
    QString SourceSDYF;

    // The other steps
    Money Income;
    Money Tax;
    int Persons = 0;

    Ref<IKjywrInfo> Agent;
    /// Of the batch period; may be empty.
    Ref<IDeclareInfo> Declaration;

    int AgentId = 0;
    /// The id in decimal.
    QString Key;
};

/// The enterprises that belong to one batch step, in the host's order, and the outcome of the current run.
class TEnterpriseMgr
{
public:
    // What `TakeResultStatus` tells.
    static constexpr int STATUS_CREATED = -1;
    static constexpr int STATUS_UNCHANGED = -999;
    /// An enterprise was processed, or a load found another number of them than the load before.
    static constexpr int STATUS_CHANGED = 0;

    virtual ~TEnterpriseMgr();
    Q_DISABLE_COPY_MOVE(TEnterpriseMgr)

    void SetOnChanged(std::function<void(TEnterpriseMgr&)> handler) { OnChanged = std::move(handler); }
    void SetAutoLoad(bool autoLoad) { AutoLoad = autoLoad; }
    /// Stops a load before its next agent.
    void SetCancel(bool cancel) { Cancel = cancel; }
    /// False while the list waits for a load, loads or processes an enterprise.
    bool IsReady() const { return Ready; }

    int Count() const { return int(Entries.size()); }
    const TEnterpriseInfo& GetInfo(int index) const { return Entries.at(index); }
    int GetLoadedCount() const { return LoadedCount; }
    int GetFailCount() const { return FailCount; }
    int GetSuccessCount() const { return SuccessCount; }

    void RequestReload();
    void LoadEnterprises();

    /// Shows a new progress window, which stays until `EndProgress`.
    const Ref<IProgressView>& BeginProgress();
    /// A failure of the host to end the progress reaches the caller.
    void EndProgress();
    /// Records the row's check, and processes a checked one. The service's result; 0 when nothing was processed.
    virtual int ProcessEnterprise(int agentId, bool checked);
    virtual void ShowSummary() {}
    int TakeResultStatus();

protected:
    explicit TEnterpriseMgr(TQYMode mode);

    /// Takes the figures of the agent that the service has just tested.
    virtual void FillInfo(TEnterpriseInfo& info);
    virtual void AfterLoad() {}
    /// Counts and logs the outcome of the agent that the service has just processed.
    virtual void AfterProcess(TEnterpriseInfo& info);

    static const QString& GetSeparator();
    void Clear();
    /// Adds the host's agents that belong to the step; `beforeTest` runs before each is tested.
    void AddAgentsOfStep(const Ref<IKjywrInfos>& agents, const std::function<void()>& beforeTest);
    void LogHeading(const Ref<IKjywrInfo>& agent, const char* incomeItem);
    void LogMessage(const QString& message);
    void RecordLastResult();
    /// The pattern takes the successes and the failures.
    void ShowLog(const char* headingPattern, const char* caption);
    void Changed();

    std::vector<TEnterpriseInfo> Entries;
    int ResultStatus = STATUS_CREATED;
    int FailCount = 0;
    int SuccessCount = 0;
    QString Log;
    const TQYMode Mode;
    const Ref<IPLCLDQYYWK> Service;
    Ref<IPLCLDQYYWLJ> LastResult;
    /// Of the current or the last run.
    Ref<IProgressView> Progress;

private:
    TEnterpriseInfo& NewInfo(const Ref<IKjywrInfo>& agent, int agentId);
    void ResetResult();
    static void SaveCurrentPeriod();

    bool Ready = false;
    bool AutoLoad = false;
    bool Cancel = false;
    int LastCount = 0;
    int LoadedCount = 0;
    std::function<void(TEnterpriseMgr&)> OnChanged;
    QHash<int, int> m_indexOfId;
    bool m_progressShown = false;
    bool m_progressStepped = false;
};

/// Generating reports. It remembers which enterprises were ticked.
class TEnterpriseMgrBB : public TEnterpriseMgr
{
public:
    TEnterpriseMgrBB() : TEnterpriseMgr(QYMODE_BB) {}

    int ProcessEnterprise(int agentId, bool checked) override;
    /// Generates from the agent's imported item. 0 when that was done. Never throws.
    int BuildPLDRData(int agentId);
    void ShowSummary() override;

protected:
    void FillInfo(TEnterpriseInfo& info) override;
    void AfterLoad() override { RestoreChecks(); }

private:
    void RestoreChecks();
    void SaveChecks() const;
    /// Why the agent's imported item cannot be processed, if it cannot.
    static std::optional<QString> RefuseImport(const Ref<IKjywrInfo>& agent);
};

/// Declaring. It also counts the enterprises with and without tax to pay.
class TEnterpriseMgrSB : public TEnterpriseMgr
{
public:
    TEnterpriseMgrSB() : TEnterpriseMgr(QYMODE_SB) {}

    int ProcessEnterprise(int agentId, bool checked) override;
    void ShowSummary() override;
    int GetZeroTaxCount() const { return ZeroTaxCount; }
    int GetTaxCount() const { return TaxCount; }

protected:
    void FillInfo(TEnterpriseInfo& info) override;
    void AfterLoad() override { CountTaxCases(); }

private:
    void CountTaxCases();

    int ZeroTaxCount = 0;
    int TaxCount = 0;
};

/// Fetching feedback. A success is a declaration that the tax office has accepted.
class TEnterpriseMgrFK : public TEnterpriseMgr
{
public:
    TEnterpriseMgrFK() : TEnterpriseMgr(QYMODE_FK) {}

    /// Afterwards the successes are all of the period's, and the failures leave out those still undecided.
    void ShowSummary() override;

protected:
    void FillInfo(TEnterpriseInfo& info) override;
    void AfterProcess(TEnterpriseInfo& info) override;

private:
    void Recount();
};

/// Report output.
class TEnterpriseMgrBGSC : public TEnterpriseMgr
{
public:
    TEnterpriseMgrBGSC() : TEnterpriseMgr(QYMODE_BGSC) {}

protected:
    void FillInfo(TEnterpriseInfo& info) override;
};

/// False for no declaration.
bool HasFKResult(const Ref<IDeclareInfo>& declaration, int result);

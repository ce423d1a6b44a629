#include "batch/f_EnterpriseMgr.h"

#include "host/f_BusinessIntf.h"
#include "host/f_DebugIntf.h"

#include <QScopeGuard>

#include <algorithm>

namespace {

// Made once: a run writes every enterprise's check after each row.
const QString ChecksSection = "QYPLSCBB";
const QString Ticked = "1";
const QString Unticked = "0";

constexpr int AllAgents = -1;

Ref<IDeclareInfos> DeclarationsOfBatchPeriod()
{
    return GetSBInfo()->GetSBListOfSDYF(GetDLBManager()->GetSDYF(), AllAgents);
}

void TakeFigures(TEnterpriseInfo& info, const Ref<IPLCLStepResult>& figures)
{
    info.Income = figures->GetSRE();
    info.Tax = figures->GetSJYNSE();
    info.Persons = figures->GetNSRRC();
}

} // namespace

bool HasFKResult(const Ref<IDeclareInfo>& declaration, int result)
{
    return declaration && declaration->GetFKResult() == result;
}

TEnterpriseMgr::TEnterpriseMgr(TQYMode mode)
    : Mode(mode), Service(GetPLCLDQYYWK()), LastResult(Service->GetLastResult())
{
}

TEnterpriseMgr::~TEnterpriseMgr()
{
    Logged("TEnterpriseMgr.SaveCurrentPeriod", SaveCurrentPeriod);
}

void TEnterpriseMgr::SaveCurrentPeriod()
{
    GetUserConfig()->WriteValue("QYPLSDYF", "SBInfoSDYF", GetDLBManager()->GetSDYF());
}

void TEnterpriseMgr::RequestReload()
{
    Ready = false;
    if (AutoLoad)
        LoadEnterprises();
}

void TEnterpriseMgr::LoadEnterprises()
{
    // Also after a failure, or the screen could never leave the step.
    const auto ready = qScopeGuard([this] { Ready = true; });
    Clear();
    ResetResult();

    const Ref<IKjywrInfos> agents = GetKjywrInfoManager()->GetKjywrList();
    Service->BeginLoad();
    AddAgentsOfStep(agents, [this] { Service->SetProgress(Progress); });

    if (Count() != LastCount)
        ResultStatus = STATUS_CHANGED;
    LastCount = LoadedCount = Count();
    Cancel = false;
    AfterLoad();
    Changed();
}

void TEnterpriseMgr::Clear()
{
    Entries.clear();
    m_indexOfId.clear();
}

void TEnterpriseMgr::AddAgentsOfStep(const Ref<IKjywrInfos>& agents, const std::function<void()>& beforeTest)
{
    for (int index = 0, count = agents->GetCount(); index < count && !Cancel; ++index) {
        const Ref<IKjywrInfo> agent = agents->GetItem(index);
        const int agentId = agent->GetKjywrId();
        beforeTest();
        if (Service->CheckKjywr(agent, Mode) == 0 && !m_indexOfId.contains(agentId))
            FillInfo(NewInfo(agent, agentId));
    }
}

TEnterpriseInfo& TEnterpriseMgr::NewInfo(const Ref<IKjywrInfo>& agent, int agentId)
{
    Entries.push_back({.Index = Count(), .Agent = agent, .AgentId = agentId, .Key = QString::number(agentId)});
    m_indexOfId.insert(agentId, Entries.back().Index);
    return Entries.back();
}

void TEnterpriseMgr::FillInfo(TEnterpriseInfo& info)
{
    info.Declaration = Service->GetLastResult()->GetDeclareInfo();
}

const Ref<IProgressView>& TEnterpriseMgr::BeginProgress()
{
    Progress = GetUIService()->NewProgressView();
    m_progressShown = true;
    Progress->Show();
    Progress->BeginStep(0, 100);
    m_progressStepped = true;
    return Progress;
}

// The window closes also when its step cannot be ended.
void TEnterpriseMgr::EndProgress()
{
    if (!std::exchange(m_progressShown, false))
        return;
    const ProgressScope window(Progress);
    if (std::exchange(m_progressStepped, false))
        Progress->EndStep();
}

int TEnterpriseMgr::ProcessEnterprise(int agentId, bool checked)
{
    Ready = false;
    const auto ready = qScopeGuard([this] { Ready = true; });
    const int index = m_indexOfId.value(agentId, -1);
    if (index < 0)
        return 0;
    TEnterpriseInfo& info = Entries[index];
    info.Checked = checked;
    if (!checked)
        return 0;

    LogHeading(info.Agent, Mode == QYMODE_BB ? "[正常工资薪金]" : "");
    const int result = Service->ProcessKjywr(info.Agent, Mode, 0);
    LastResult = Service->GetLastResult();
    AfterProcess(info);
    if (LastResult->GetResultCode() == PLCLRESULT_SUCCESS)
        ResultStatus = STATUS_CHANGED;
    return result;
}

void TEnterpriseMgr::AfterProcess(TEnterpriseInfo& info)
{
    RecordLastResult();
    info.Declaration = LastResult->GetDeclareInfo();
}

void TEnterpriseMgr::RecordLastResult()
{
    const int code = LastResult->GetResultCode();
    LogMessage(LastResult->GetErrorInfo()->GetText());
    FailCount += code == PLCLRESULT_FAILED;
    SuccessCount += code == PLCLRESULT_SUCCESS;
}

const QString& TEnterpriseMgr::GetSeparator()
{
    static const QString separator = QString(56, '=') + CRLF;
    return separator;
}

void TEnterpriseMgr::LogHeading(const Ref<IKjywrInfo>& agent, const char* incomeItem)
{
    Log += agent->GetKjywrMC() + incomeItem + "数据处理如下：" + CRLF;
}

void TEnterpriseMgr::LogMessage(const QString& message)
{
    Log += message + CRLF + GetSeparator();
}

void TEnterpriseMgr::ShowLog(const char* headingPattern, const char* caption)
{
    const QString Summary = Format(headingPattern, SuccessCount, FailCount) + CRLF + GetSeparator() + Log;
    GetUIService()->ShowResultText(GbkText(Summary), SAVE_AND_CLOSE_BUTTONS, caption);
}

void TEnterpriseMgr::ResetResult()
{
    Log.clear();
    FailCount = SuccessCount = 0;
    ResultStatus = STATUS_UNCHANGED;
}

int TEnterpriseMgr::TakeResultStatus()
{
    const int status = ResultStatus;
    ResetResult();
    return status;
}

void TEnterpriseMgr::Changed()
{
    if (OnChanged)
        OnChanged(*this);
}

void TEnterpriseMgrBB::FillInfo(TEnterpriseInfo& info)
{
    TEnterpriseMgr::FillInfo(info);
    const Ref<IPLCLStepResult> wages = Service->GetBBResult();
    info.SourceSDYF = wages->GetSourceSDYF();
    info.BBPersons = wages->GetNSRRC();
    info.BBIncome = wages->GetSRE();
    info.BBTax = wages->GetSJYNSE();
}

void TEnterpriseMgrBB::RestoreChecks()
{
    const Ref<IUserConfig> settings = GetUserConfig();
    for (TEnterpriseInfo& info : Entries)
        info.Checked = settings->ReadValue(ChecksSection, info.Key, Unticked) == Ticked;
}

void TEnterpriseMgrBB::SaveChecks() const
{
    const Ref<IUserConfig> settings = GetUserConfig();
    for (const TEnterpriseInfo& info : Entries)
        settings->WriteValue(ChecksSection, info.Key, info.Checked ? Ticked : Unticked);
}

int TEnterpriseMgrBB::ProcessEnterprise(int agentId, bool checked)
{
    const int result = TEnterpriseMgr::ProcessEnterprise(agentId, checked);
    SaveChecks();
    return result;
}

std::optional<QString> TEnterpriseMgrBB::RefuseImport(const Ref<IKjywrInfo>& agent)
{
    const Ref<IPLDRManager> imports = GetPLDRManager();
    const int index = imports->GetItems()->IndexOfKJYWRBM(agent->GetKjywrBM());
    if (index < 0)
        return "企业" + agent->GetKjywrMC() + "数据不存在。";
    if (imports->CheckItem(imports->GetItems()->GetItem(index)) != 0)
        return imports->GetErrorInfo()->GetText();
    return std::nullopt;
}

int TEnterpriseMgrBB::BuildPLDRData(int agentId)
{
    const auto fail = [this](const QString& reason) {
        ++FailCount;
        LogMessage(reason);
        Log += CRLF;
    };
    int result = PLCLRESULT_FAILED;
    Traced("TEnterpriseMgrBB.BuildPLDRData", [&] {
        const Ref<IKjywrInfo> agent = GetKjywrInfoManager()->GetKjywrList()->FindById(agentId);
        if (!agent)
            return;
        LogHeading(agent, "[利息股息红利所得]");
        try {
            if (const std::optional<QString> refusal = RefuseImport(agent))
                return fail(*refusal);
            result = Service->ProcessKjywr(agent, Mode, 1);
        } catch (...) {
            fail(CurrentExceptionMessage()); // or the summary would tell of no failure
            throw;
        }
        LastResult = Service->GetLastResult();
        RecordLastResult();
        if (LastResult->GetResultCode() == PLCLRESULT_SUCCESS)
            ResultStatus = STATUS_CHANGED;
    });
    return result;
}

void TEnterpriseMgrBB::ShowSummary()
{
    ShowLog("生成报表结果汇总信息，成功%d家，失败%d家", "数据生成结果");
}

void TEnterpriseMgrSB::FillInfo(TEnterpriseInfo& info)
{
    const Ref<IPLCLStepResult> figures = Service->GetSBResult();
    info.Declaration = figures->GetDeclareInfo();
    TakeFigures(info, figures);
}

int TEnterpriseMgrSB::ProcessEnterprise(int agentId, bool checked)
{
    const int result = TEnterpriseMgr::ProcessEnterprise(agentId, checked);
    CountTaxCases();
    Changed();
    return result;
}

void TEnterpriseMgrSB::CountTaxCases()
{
    ZeroTaxCount = TaxCount = 0;
    const Ref<IDeclareInfos> declarations = DeclarationsOfBatchPeriod();
    for (const TEnterpriseInfo& info : Entries) {
        if (const int index = declarations->IndexOfKjywr(info.AgentId); index >= 0)
            ++(declarations->GetItem(index)->GetSJYNSE() > Money() ? TaxCount : ZeroTaxCount);
    }
}

void TEnterpriseMgrSB::ShowSummary()
{
    Changed();
    if (FailCount > 0)
        ShowLog("申报结果汇总信息，成功%d家，失败%d家", "申报结果");
}

void TEnterpriseMgrFK::FillInfo(TEnterpriseInfo& info)
{
    const Ref<IPLCLStepResult> figures = Service->GetFKResult();
    TakeFigures(info, figures);
    info.Declaration = figures->GetDeclareInfo();
}

void TEnterpriseMgrFK::AfterProcess(TEnterpriseInfo&)
{
    const Ref<IPLCLStepResult> feedback = Service->GetFKResult();
    ++(HasFKResult(feedback->GetDeclareInfo(), FKRESULT_SUCCESS) ? SuccessCount : FailCount);
    LogMessage(feedback->GetErrorInfo()->GetText().replace(',', CRLF));
}

void TEnterpriseMgrFK::ShowSummary()
{
    if (FailCount > 0 || SuccessCount > 0) {
        ShowLog("获取反馈结果汇总信息，申报成功%d家，申报失败%d家", "网络反馈结果");
        Recount();
    }
    Changed();
}

void TEnterpriseMgrFK::Recount()
{
    GetDLBManager()->Refresh();
    Clear();
    AddAgentsOfStep(GetKjywrInfoManager()->GetKjywrList(), [this] { Service->GetLastResult()->SetProgress(Progress); });

    const auto accepted = [](const Ref<IDeclareInfo>& each) { return HasFKResult(each, FKRESULT_SUCCESS); };
    const auto pending = [](const TEnterpriseInfo& info) { return HasFKResult(info.Declaration, FKRESULT_PENDING); };
    SuccessCount = int(std::ranges::count_if(DeclarationsOf(DeclarationsOfBatchPeriod()), accepted));
    FailCount = std::max(FailCount - int(std::ranges::count_if(Entries, pending)), 0);
}

void TEnterpriseMgrBGSC::FillInfo(TEnterpriseInfo& info)
{
    TEnterpriseMgr::FillInfo(info);
    TakeFigures(info, Service->GetBGSCResult());
}

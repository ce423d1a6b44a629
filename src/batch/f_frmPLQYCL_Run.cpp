#include "batch/f_frmPLQYCL.h"

#include "batch/f_framevstBB.h"
#include "host/f_BusinessIntf.h"
#include "host/f_DebugIntf.h"

#include <QScopeGuard>

#include <algorithm>

namespace {

int GetRowAgentId(const TVirtualNode& node)
{
    const auto* row = node.As<TEnterpriseSBInfo>();
    return row ? row->AgentId : -1;
}

void ShowProgress(const Ref<IProgressView>& progress, const char* between, int number, int total)
{
    progress->SetText("正在处理第" + QString::number(number) + between + QString::number(total) + "家企业");
    progress->SetPosition(number * 100 / total);
}

} // namespace

void TfrmPLQYCLBase::btnSureClick()
{
    CountChecked();
    if (CheckedCount <= 0 && CheckedImportCount <= 0)
        return GetUIService()->ShowMessage("请选中一家企业进行操作");

    bool didSomething = false;
    try {
        didSomething = RunStep();
        if (IsClosed())
            return;
        CurrentList->ShowSummary();
    } catch (...) {
        // The enterprises that are done must leave the grid, or the next press would send them again.
        Logged("TfrmPLQYCLBase.btnSureClick", [this] { ReloadStep(); });
        throw;
    }
    ReloadStep();

    if (State != QYSTEP_BB || didSomething) {
        AdvanceAfterRun();
        SkipEmptySteps();
    }
    CountChecked();
}

// The run works from copies of the rows: the progress window may let the user tick and sort meanwhile.
bool TfrmPLQYCLBase::RunStep()
{
    std::vector<TRunRow> rows;
    TVirtualStringTree* grid = CurrentFrame->Grid();
    for (int index = 0; index < grid->RootNodeCount(); ++index) {
        if (const int agentId = GetRowAgentId(grid->Node(index)); agentId >= 0)
            rows.push_back({agentId, grid->Node(index).Checked()});
    }
    const std::vector<TImportRow> imports = FrameBB->ImportRows(true);

    const ClosingScope endProgress("TEnterpriseMgr.EndProgress", [this] { CurrentList->EndProgress(); });
    const Ref<IProgressView> progress = CurrentList->BeginProgress();
    progress->SetCaption("数据正在处理");
    const bool processed = ProcessRows(progress, rows);
    const bool imported = State == QYSTEP_BB && ProcessImports(progress, imports);
    return processed || imported;
}

bool TfrmPLQYCLBase::ProcessRows(const Ref<IProgressView>& progress, const std::vector<TRunRow>& rows)
{
    const int total = int(std::ranges::count_if(rows, &TRunRow::Checked));
    int number = 0;
    for (const auto& [agentId, checked] : rows) {
        if (checked)
            ShowProgress(progress, "家企业，共", ++number, total);
        if (IsClosed())
            break;
        CurrentList->ProcessEnterprise(agentId, checked);
    }
    return number > 0;
}

bool TfrmPLQYCLBase::ProcessImports(const Ref<IProgressView>& progress, const std::vector<TImportRow>& rows)
{
    const auto reload = qScopeGuard(Bind(FrameBB, &Tframe_vstSCBB::LoadImportList));
    bool succeeded = false;
    int number = 0;
    for (const TImportRow& row : rows) {
        const Ref<IKjywrInfo> agent = GetKjywrInfoManager()->GetKjywrList()->FindByBM(row.Code);
        if (!agent || agent->GetKjywrId() < 0)
            continue;
        // Asked for first: an item that was processed and then could not be removed would be processed again.
        const Ref<IPLDRItems> items = GetPLDRManager()->GetItems();
        ShowProgress(progress, "家企业的批量导入信息，共", ++number, int(rows.size()));
        if (IsClosed())
            break;
        if (ListBB->BuildPLDRData(agent->GetKjywrId()) == 0) {
            items->Remove(row.Item);
            succeeded = true;
        }
    }
    return succeeded;
}

void TfrmPLQYCLBase::ReloadStep()
{
    // A load that fails leaves the grid empty, and the totals must say so.
    const auto totals = qScopeGuard(Bind(this, [this] { UpdateTotals(CurrentFrame->Grid()); }));
    CurrentFrame->LoadData(State);
}

// The reload has reset the status, so it tells whether the number of enterprises in the step has changed.
void TfrmPLQYCLBase::AdvanceAfterRun()
{
    if (CurrentList->TakeResultStatus() == TEnterpriseMgr::STATUS_CHANGED && State < QYSTEP_FK)
        ChangeState(TQYStep(State + 1));
}

void TfrmPLQYCLBase::SkipEmptySteps()
{
    static constexpr std::pair<TQYStep, TQYStep> moves[] = {
        {QYSTEP_BB, QYSTEP_SB},
        {QYSTEP_SB, QYSTEP_FK},
        {QYSTEP_FK, QYSTEP_BGSC},
        {QYSTEP_BGSC, QYSTEP_SB},
    };
    for (const auto& [from, to] : moves) {
        if (State == from && CurrentList->Count() == 0)
            ChangeState(to);
    }
}

/*
 * Runs the batch screen, which leads enterprises through generating, declaring, feedback and
 * output. FormCreate makes one list and one frame for each step; FormShow starts a timer, whose
 * first tick loads the lists and opens the first step with work. Choosing a step goes through
 * ChangeState, which refuses while the current list is not ready, then swaps the frame and reloads
 * its list. Ticks come back through UpdateTotals and changes in a list through UpdateStepBadges,
 * both of which go by State. FormClose cancels loads, and FormDestroy releases lists and frames.
 */
#include "batch/f_frmPLQYCL.h"

#include "batch/f_framevstBB.h"
#include "batch/f_framevstBGSC.h"
#include "batch/f_framevstFK.h"
#include "batch/f_framevstSB.h"
#include "host/f_BusinessIntf.h"
#include "host/f_DebugIntf.h"
#include "host/f_ServiceIntf.h"
#include "host/interfaces/ModuleExports.h"
#include "ui_frmPLQYCL.h"

#include <QSet>
#include <QToolButton>

#include <algorithm>

using namespace std::chrono_literals;

namespace {

// Indexed by step - QYSTEP_BB, so the order must follow TQYStep. The output step would have index
// 3 and has no entry, which is why SetStepView returns before using this for it.
constexpr struct {
    const char* Caption;
    int Width;
} RunButtons[] = {{"批量生成报表", 122}, {"批量申报", 106}, {"批量反馈", 106}};

void RefuseStepChange()
{
    GetUIService()->ShowMessage("请不要频繁切换状态");
}

} // namespace

bool ShowTaxBatchProcess(HWND appHandle, std::intptr_t parentValue, const char* const* params) noexcept
{
    DebugStart();
    return Traced("ShowTaxBatchProcess", false, [&] {
        GetRDCJManager()->AddHotSpot(GetRDCJCodeDict()->GetPLCLCode());
        const GbkText funcCode = GetCurFuncCode();
        const GbkText paramText = ParamText(params);
        if (!MayOpenScreen(appHandle, paramText))
            return false;

        auto* screen = CreateForm<TfrmPLQYCLBase>(Application);
        // FormDestroy sends this code to the main window, so the screen has to keep it.
        screen->FuncCode = funcCode;
        HandToHost(screen, parentValue, paramText);
        return true;
    });
}

TfrmPLQYCLBase::TfrmPLQYCLBase() : ui(std::make_unique<Ui::frmPLQYCL>())
{
    ui->setupUi(Client());
    // The designed title is set on the client widget by setupUi, and the form takes it from there.
    setWindowTitle(Client()->windowTitle());
    ModuleToolbar()->setFixedHeight(23);
    SetUpWindowButtons();

    ui->imgBB->OnClick = Bind(this, &TfrmPLQYCLBase::imgBBClick);
    ui->imgSB->OnClick = Bind(this, &TfrmPLQYCLBase::imgSBClick);
    ui->imgFK->OnClick = Bind(this, &TfrmPLQYCLBase::imgFKClick);
    ui->imgBGSCBtn->OnClick = Bind(this, &TfrmPLQYCLBase::imgBGSCBtnClick);
    ui->btnSure->OnClick = BindOperation(this, &TfrmPLQYCLBase::btnSureClick);
    ui->btnPLExport->OnClick = BindOperation(this, &TfrmPLQYCLBase::btnPLExportClick);
    ui->btnPLPrint->OnClick = BindOperation(this, &TfrmPLQYCLBase::btnPLPrintClick);

    tmrDelayLoad.setInterval(100ms);
    tmrDelayLoad.callOnTimeout(this, BindOperation(this, &TfrmPLQYCLBase::tmrDelayLoadTimer));
}

TfrmPLQYCLBase::~TfrmPLQYCLBase() = default;

// The screen's own picture buttons take the place of the inherited ones, which the base goes on showing and hiding.
void TfrmPLQYCLBase::SetUpWindowButtons()
{
    for (QToolButton* inherited : pnlToolResize()->findChildren<QToolButton*>())
        inherited->setFixedSize(0, 0);
    pnlToolResize()->layout()->addWidget(ui->pnlWindowButtons);
    // 23 - 2 = 21 pixels, which together with the offset of 2 in FormResize makes up the tool
    // bar's height.
    pnlToolResize()->setFixedHeight(ModuleToolbar()->height() - 2);
    pnlToolResize()->show();
    ui->btnMax->OnClick = Bind(this, &TfrmPLQYCLBase::spToolPageMaxClick);
    ui->btnForm->OnClick = Bind(this, &TfrmPLQYCLBase::spToolPageFormClick);
    ui->btnClose->OnClick = Bind(this, &TfrmPLQYCLBase::spToolPageCloseClick);
}

void TfrmPLQYCLBase::spToolPageMaxClick()
{
    Tfrm_CustomEx::spToolPageMaxClick();
    ui->btnMax->hide();
    ui->btnForm->show();
}

void TfrmPLQYCLBase::spToolPageFormClick()
{
    Tfrm_CustomEx::spToolPageFormClick();
    ui->btnForm->hide();
    ui->btnMax->show();
}

// By the form's width: at the first resize the tool bar has not been laid out yet.
void TfrmPLQYCLBase::FormResize()
{
    pnlToolResize()->move(width() - pnlToolResize()->width(), 2);
}

// Steps owns both objects, and the pointers handed out are borrowed and end with it. The frame
// also has the panel as its Qt parent, but deleting it first takes it off the parent, so it is
// deleted once.
template <class Frame, class List>
Frame* TfrmPLQYCLBase::AddStep(List*& list)
{
    auto ownedList = std::make_unique<List>();
    ownedList->SetOnChanged(Bind(this, &TfrmPLQYCLBase::UpdateStepBadges));
    auto ownedFrame = std::make_unique<Frame>(ui->pnlVstFrame);
    ownedFrame->hide();
    ui->pnlVstFrame->layout()->addWidget(ownedFrame.get());

    list = ownedList.get();
    Frame* frame = ownedFrame.get();
    Steps.push_back({std::move(ownedList), std::move(ownedFrame)});
    return frame;
}

void TfrmPLQYCLBase::FormCreate()
{
    Tfrm_CustomEx::FormCreate();
    // The order of these calls is the order of Steps, which is indexed by step - QYSTEP_BB:
    // QYSTEP_FK, for example, is 3 - 1 = 2.
    FrameBB = AddStep<Tframe_vstSCBB>(ListBB);
    FrameSB = AddStep<Tframe_vstSB>(ListSB);
    AddStep<Tframe_vstFK>(ListFK);
    AddStep<Tframe_vstBGSC>(ListBGSC);
    ErrorInfo = GetNewErrorInfo();
}

void TfrmPLQYCLBase::FormShow()
{
    FrameBB->ShowCopyMode();
    for (const TStep& step : Steps)
        step.List->SetAutoLoad(true);
    FirstLoad = true;
    tmrDelayLoad.start();
    for (const TStep& step : Steps)
        step.Frame->ShowPeriod();
}

void TfrmPLQYCLBase::tmrDelayLoadTimer()
{
    // The timer repeats until stopped, and the loading below may take longer than its 100 ms.
    tmrDelayLoad.stop();
    const SplashScope splash;
    if (std::exchange(FirstLoad, false)) {
        ShowSplashStatus("正在加载数据");
        for (const TStep& step : Steps)
            step.List->RequestReload();
    }
    // The form can be closed during the loading, and no step is opened unless all the lists are
    // ready.
    if (IsClosed() || !std::ranges::all_of(Steps, &TEnterpriseMgr::IsReady, &TStep::List))
        return;

    ChangeState(FirstStepWithWork());
    ui->lblBB->setNum(ListBB->GetLoadedCount() + FrameBB->ImportGrid()->RootNodeCount());
    ui->lblSB->setNum(ListSB->GetLoadedCount());
    ui->lblFK->setNum(ListFK->GetLoadedCount());
    ui->lblBGSC->setNum(ListBGSC->GetLoadedCount());
    if (CurrentFrame)
        UpdateTotals(CurrentFrame->Grid());
}

TQYStep TfrmPLQYCLBase::FirstStepWithWork() const
{
    for (const TQYStep step : {QYSTEP_BB, QYSTEP_SB, QYSTEP_FK}) {
        if (Steps[step - QYSTEP_BB].List->Count() > 0)
            return step;
    }
    return QYSTEP_BGSC;
}

// A list is ready between two enterprises, so only the running operation tells that a run is not over.
void TfrmPLQYCLBase::StepClick(TQYStep step)
{
    if (IsBusy() && step != State)
        return RefuseStepChange();
    DispatchOperation(this, [&] { ChangeState(step); });
}

void TfrmPLQYCLBase::ChangeState(TQYStep step)
{
    if (step == State || IsClosed())
        return;
    if (CurrentList && !CurrentList->IsReady())
        return RefuseStepChange();
    // State comes first, because loading the list can report a change to UpdateStepBadges, which
    // chooses the badges by it.
    State = step;
    QYStateExchange(step);
    UpdateTotals(CurrentFrame->Grid());
}

void TfrmPLQYCLBase::QYStateExchange(TQYStep step)
{
    for (const TStep& each : Steps)
        each.Frame->hide();
    SetStepView(step);
    // A failed load is logged and goes no further, so the new step stays chosen and its totals are
    // still updated.
    try {
        CurrentFrame->show();
        CurrentFrame->SetOwnerForm(this);
        CurrentFrame->SetManager(CurrentList);
        CurrentFrame->SetOnCheckChanged(Bind(this, &TfrmPLQYCLBase::UpdateTotals));
        CurrentFrame->LoadData(step);
    } catch (...) {
        LogError("[TfrmPLQYCLBase.QYStateExchange]");
    }
}

void TfrmPLQYCLBase::SetStepView(TQYStep step)
{
    const int index = step - QYSTEP_BB;
    CurrentFrame = Steps.at(index).Frame.get();
    CurrentList = Steps.at(index).List.get();

    const bool output = step == QYSTEP_BGSC;
    ui->imgBGK->setVisible(!output);
    ui->pnlRun->setVisible(!output);
    ui->imgBGSC->setVisible(output);
    ui->pnlOutput->setVisible(output);
    if (output)
        return;
    ui->imgBGK->SetStateIndex(step);
    ui->lblSure->setText(RunButtons[index].Caption);
    ui->btnSure->setFixedWidth(RunButtons[index].Width);
}

void TfrmPLQYCLBase::CountChecked()
{
    CheckedCount = CurrentFrame ? CurrentFrame->CountChecked() : 0;
    // Imported rows count in the generate step even while the copy view hides them.
    CheckedImportCount = State == QYSTEP_BB ? FrameBB->ImportGrid()->CheckedCount() : 0;
}

void TfrmPLQYCLBase::UpdateTotals(TVirtualStringTree* grid)
{
    CountChecked();
    // With 3 of 10 rows ticked in the copy list and 2 of 5 in the import list, the label reads
    // 5/15.
    const int imported = State == QYSTEP_BB ? FrameBB->ImportGrid()->RootNodeCount() : 0;
    ui->lblTotal->setText(Format("%d/%d", CheckedCount + CheckedImportCount, grid->RootNodeCount() + imported));
}

// Only the step shown is loaded, so the badges of its neighbours are reckoned from what the run has moved there.
void TfrmPLQYCLBase::UpdateStepBadges(const TEnterpriseMgr& changed)
{
    // Without a move the badge keeps its number. With 4 in the list and 3 moved it shows 7.
    const auto showMoved = [](QLabel* badge, int before, int moved) {
        if (moved > 0)
            badge->setNum(before + moved);
    };
    switch (State) {
    case QYSTEP_NONE:
        break;
    case QYSTEP_BB:
        // An imported enterprise that the list also has counts once: 10 loaded and 4 imported, one
        // of them listed, make 13.
        ui->lblBB->setNum(ListBB->GetLoadedCount() + CountImportOutsideList());
        if (changed.GetSuccessCount() > 0)
            ui->lblSB->setNum(ListSB->Count() + ListBB->GetSuccessCount());
        break;
    case QYSTEP_SB:
        FrameSB->ShowTaxCounts(*ListSB);
        ui->lblSB->setNum(ListSB->GetLoadedCount());
        showMoved(ui->lblFK, ListFK->Count(), ListSB->GetSuccessCount());
        break;
    case QYSTEP_FK:
        ui->lblFK->setNum(ListFK->GetLoadedCount());
        // Failures of the feedback step go back to declaring, so they add to that badge.
        showMoved(ui->lblSB, ListSB->Count(), ListFK->GetFailCount());
        // Counted from 0, because after the summary the successes are all of the period's, and
        // adding the output list could count some twice.
        showMoved(ui->lblBGSC, 0, ListFK->GetSuccessCount());
        break;
    case QYSTEP_BGSC:
        ui->lblBGSC->setNum(ListBGSC->GetLoadedCount());
        break;
    }
}

int TfrmPLQYCLBase::CountImportOutsideList() const
{
    QSet<QString> listed;
    for (int index = 0; index < ListBB->Count(); ++index)
        listed.insert(ListBB->GetInfo(index).Agent->GetKjywrBM());
    const auto outside = [&](const TImportRow& row) { return !listed.contains(row.Code); };
    return int(std::ranges::count_if(FrameBB->ImportRows(false), outside));
}

void TfrmPLQYCLBase::FormCloseQuery(bool& canClose)
{
    // Nothing is asked without imported rows, or once the host's query has been answered with yes.
    if (!HostMayClose && FrameBB->ImportGrid()->RootNodeCount() > 0)
        canClose = ConfirmMsgBoxA(GbkText("退出个税批量处理后导入信息将会丢失，是否退出？"), 0);
}

void TfrmPLQYCLBase::WndProc(TMessage& message)
{
    if (message.Msg != WM_HOST_QUERYCLOSE)
        return Tfrm_CustomEx::WndProc(message);
    bool canClose = true;
    if (!IsClosed())
        FormCloseQuery(canClose);
    // The yes is remembered, so that the close that follows does not ask a second time.
    if (canClose)
        HostMayClose = true;
    else
        message.Result = QUERYCLOSE_REFUSED;
}

void TfrmPLQYCLBase::FormClose(TCloseAction& action)
{
    Tfrm_CustomEx::FormClose(action);
    // A load stops before its next agent. The lists themselves stay until FormDestroy, so a load
    // still running does not lose them here.
    for (const TStep& step : Steps)
        step.List->SetCancel(true);
    HideSplash();
}

void TfrmPLQYCLBase::FormDestroy()
{
    // The borrowed pointers to lists and frames are dead from here on.
    Steps.clear();
    SendMainFrameCopyData(COPYDATA_FORM_DESTROYED, FuncCode);
    PostHostMessage(DATACHANGED_BATCH);
}

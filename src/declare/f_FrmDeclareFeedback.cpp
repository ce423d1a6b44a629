/*
 * Opens the declaration screen for the host and runs its start-up, list loading and waiting time.
 * FormCreate obtains the list and the services, FormShow starts a short timer, and that timer
 * checks the taxpayer, generates the month's data and fills the grid. List is the shared state:
 * LoadSBFKData fills it and the grid then creates its rows from it by index. Countdown is the
 * other: while it runs, both network buttons are disabled, and it is seeded from the stored time
 * of the last send so that reopening the screen does not shorten the wait.
 */
#include "declare/f_FrmDeclareFeedback.h"

#include "declare/DeclareTexts.h"
#include "declare/f_ReportDataGenerator.h"
#include "declare/f_SBList.h"
#include "host/f_BusinessIntf.h"
#include "host/f_CommonIntf.h"
#include "host/f_DebugIntf.h"
#include "host/interfaces/ModuleExports.h"
#include "ui_FrmDeclareFeedback.h"

#include <cmath>

using namespace std::chrono_literals;

namespace {

bool IsListed(const Ref<IDeclareInfo>& declaration)
{
    // A declaration is left out if it belongs to another month, still has to be built or covers
    // nobody.
    if (declaration->GetSDYF() != GetSBInfo()->GetSDYF() || declaration->NeedBuild() || declaration->GetNSRS() == 0)
        return false;
    // Foldable reports disappear only in simple fill mode; in other modes they are listed like the
    // rest.
    return !IsFoldableReport(declaration) || GetReportFillModeManager()->GetFillMode() != FILLMODE_SIMPLE;
}

} // namespace

bool ShowDeclareAndFeedback(HWND appHandle, std::intptr_t parentValue, const char* const* params) noexcept
{
    DebugStart();
    return Traced("ShowDeclareAndFeedback", false, [&] {
        const GbkText paramText = ParamText(params);
        const QString month = GetParamValue(paramText.ToString(), "KeyValue");
        // A failed month switch is reported, but the screen still opens. Without a KeyValue
        // parameter the month is left alone.
        if (!month.isEmpty() && GetTavikManager()->ChangeSDYF(month, REPORT_SB0603, 0, nullptr) != 0)
            GetUIService()->ShowMessage("切换所得月份失败");

        DebugSetFuncCode(GetCurFuncCode());
        if (!MayOpenScreen(appHandle, paramText))
            return false;

        bool shown = false;
        IgnoreFailure([&] {
            auto* screen = CreateForm<TFrmDeclareFeedback>(Application);
            const HWND window = screen->Handle();
            HandToHost(screen, parentValue, paramText);
            GetSystemService()->RegisterWindow(window);
            // Set last, so an exception while the form is created, handed over or registered
            // leaves the result false.
            shown = true;
        });
        return shown;
    });
}

int RemainingSendWait(TDateTime now, TDateTime lastSend, int interval)
{
    // Counted in floating point: the seconds since "never" do not fit 32 bits.
    const double elapsed = std::nearbyint((now - lastSend) * SecondsPerDay);
    // With an interval of 60 and a send 19.6 seconds ago, elapsed rounds to 20 and 40 is returned.
    // A last send later than now, as after the clock was set back, gives 0 instead of a long lock.
    // The conversion to int happens only once elapsed is known to be below the interval, so it
    // cannot overflow.
    return now >= lastSend && elapsed < interval ? interval - int(elapsed) : 0;
}

TFrmDeclareFeedback::TFrmDeclareFeedback() : ui(std::make_unique<Ui::FrmDeclareFeedback>())
{
    ui->setupUi(Client());
    setWindowTitle(Client()->windowTitle());
    ModuleToolbar()->setColor(clWhite);
    SetUpGrid();
    SetUpActions();

    tmrCreateData.setInterval(50ms);
    tmrCreateData.callOnTimeout(this, BindOperation(this, &TFrmDeclareFeedback::tmrCreateDataTimer));
    tmrSBFK.setInterval(1s);
    tmrSBFK.callOnTimeout(this, Bind(this, &TFrmDeclareFeedback::tmrSBFKTimer));
}

TFrmDeclareFeedback::~TFrmDeclareFeedback() = default;

void TFrmDeclareFeedback::FormCreate()
{
    Tfrm_CustomEx::FormCreate();
    List = GetSBInfo()->NewSBList();
    FeedbackService = GetDeclareFeedback();
    Region = GetRegion();
    ApplyRegion();
    ScaleColumns();
}

void TFrmDeclareFeedback::ApplyRegion()
{
    // Region "31" gets other captions because its buttons act at once instead of opening a menu.
    if (Region == "31") {
        ui->btnFSSB->setText("发送申报");
        ui->btnHQFK->setText("获取反馈");
    }
    const bool paysHere = Region == "35";
    // The payment button and its hint belong to region "35" alone; there the grid also gets a
    // fixed height.
    for (QWidget* part : std::initializer_list<QWidget*>{ui->btnSKJN, ui->ImageTip, ui->lblHint, ui->img2})
        part->setVisible(paysHere);
    if (paysHere)
        ui->VSTSBFKGrid->setFixedHeight(185);
}

void TFrmDeclareFeedback::FormShow()
{
    ui->lblSDYF->setText(MonthText(GetSBInfo()->GetSDYF()));
    // Generation waits for the timer, so FormShow returns before the long work begins.
    tmrCreateData.start();
}

void TFrmDeclareFeedback::FormClose(TCloseAction& action)
{
    Tfrm_CustomEx::FormClose(action);
    PostHostMessage(DATACHANGED_DECLARE);
}

void TFrmDeclareFeedback::WndProc(TMessage& message)
{
    // A reload request rereads the declarations without generating them again, and it is not
    // passed on to the base class.
    if (message.Msg == WM_HOST_RELOAD)
        WMRefreshData();
    else
        Tfrm_CustomEx::WndProc(message);
}

void TFrmDeclareFeedback::tmrCreateDataTimer()
{
    // A QTimer repeats by default. Stopping it first makes this run once per show, even if a
    // message box or progress view processes events during the work.
    tmrCreateData.stop();
    if (GetTaxNsrManager()->CheckNsr() != 0)
        return ShowResultInfo("人员信息校验", GetTaxNsrManager()->GetErrorInfo());

    try {
        GenerateAndLoad();
    } catch (...) {
        // The declaration info is refreshed on both ways out, and the exception then travels on to
        // the caller.
        GetSBInfo()->Refresh();
        throw;
    }
    GetSBInfo()->Refresh();
}

void TFrmDeclareFeedback::GenerateAndLoad()
{
    TTaxReportDataGenerator generator;
    // If loading or building fails, the grid is not filled and no countdown starts.
    if (!generator.LoadData() || !generator.BuildTaxData())
        return;
    LoadSBFKData();

    Countdown = RemainingSendWait(Now(), GetUserConfig()->GetLastSendTime(), GetSysConfig()->GetSendInterval());
    if (Countdown > 0)
        StartCountdown();
}

void TFrmDeclareFeedback::LoadSBFKData()
{
    Traced("TFrmDeclareFeedback.LoadSBFKData", [&] {
        // The rows go before the list they were made from, so that no row is initialised from a
        // half-filled List.
        ui->VSTSBFKGrid->Clear();
        List->Clear();
        for (const Ref<IDeclareInfo>& declaration : DeclarationsOf(TSBListProvider::GetSBList())) {
            if (IsListed(declaration))
                List->Add(declaration);
        }
        RefreshSBFKView();
    });
}

void TFrmDeclareFeedback::RefreshSBFKView()
{
    Traced("TFrmDeclareFeedback.RefreshSBFKView", [&] {
        // Set before the rows are created, because ShowsRevokeImage consults it when cells are
        // painted. In merge mode it is false whatever state the declarations have.
        HasRevokable = !GetSysConfig()->IsMergeMode() && std::ranges::any_of(DeclarationsOf(List), IsRevocable);
        ShowOperationColumn(HasRevokable);
        // The row count comes last: VSTSBFKGridInitNode fetches List's item by row index, so List
        // must be complete by now.
        ui->VSTSBFKGrid->SetRootNodeCount(List->GetCount());
    });
}

void TFrmDeclareFeedback::StartCountdown()
{
    EnableNetworkButtons(false);
    tmrSBFK.start();
}

void TFrmDeclareFeedback::tmrSBFKTimer()
{
    // From a Countdown of 3 the ticks show 2, 1 and 0, and the fourth tick enables the buttons.
    if (--Countdown >= 0)
        return ui->lblTime->setNum(Countdown);
    tmrSBFK.stop();
    ui->lblTime->clear();
    EnableNetworkButtons(true);
    // Refilled for the next operation: if that one fails, FinishNetworkOperation does not set
    // Countdown, and the wait then runs for this full interval.
    Countdown = GetSysConfig()->GetSendInterval();
}

void TFrmDeclareFeedback::EnableNetworkButtons(bool enabled)
{
    // The media commands are reached through the same two buttons, so they wait as well, although
    // they start no countdown themselves.
    ui->btnFSSB->setEnabled(enabled);
    ui->btnHQFK->setEnabled(enabled);
}

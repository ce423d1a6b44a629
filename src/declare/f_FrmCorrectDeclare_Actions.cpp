/*
 * Carries out the operation that the user clicks in the grid: correct, revoke or invalidate.
 * VSTInfoListClick combines the focused row with the operation under the pointer and hands over to
 * one action. An action checks that the host still permits it, asks the user, calls the service
 * and shows an error if that fails; corrections and invalidations also make the declaration's
 * month current before opening the next host screen. A result of 0 tells the click handler to
 * close this screen, while -1 leaves it open.
 */
#include "declare/f_FrmCorrectDeclare.h"

#include "declare/CorrectionRules.h"
#include "host/f_BusinessIntf.h"
#include "host/f_CommonIntf.h"
#include "host/f_DebugIntf.h"
#include "ui_FrmCorrectDeclare.h"

namespace {

constexpr char ModifyTitle[] = "启动更正";
// Also heads the errors of an invalidation, which the user sees as a revocation.
constexpr char RevokeTitle[] = "撤销";

constexpr char SuspensionNotice[] =
    "尊敬的纳税人:\r\n        由于全国核心征管系统的个人所得税更正接口处理数据异常，本地区电子税务局和办税服务厅的"
    "个人所得税更正申报暂停办理，恢复时间另行通知。请扣缴义务人在核心征管系统升级后再办理更正申报。";

constexpr char CorrectionHint[] = "1、更正申报将覆盖上一笔申报记录，在原申报数据基础上修改即可；\n\r"
                                  "2、若上笔申报已扣款，更正申报税款增加时，直接进行税款补缴；税款减少时：\n\r"
                                  "①如需进行退税，请申报成功后前往税务大厅进行退税处理；\n\r"
                                  "②如需进行抵税，请在下一笔申报成功后未缴款前，前往税务大厅进行抵税处理。";

bool InSimpleFillMode()
{
    return GetReportFillModeManager()->GetFillMode() == FILLMODE_SIMPLE;
}

// The question must hold one %s, which takes the month.
bool ConfirmForMonth(const char* question, const Ref<IDeclareInfo>& declaration)
{
    return GetUIService()->Confirm(Format(question, MonthText(declaration->GetSDYF())));
}

void ShowCorrectionHint()
{
    constexpr char Key[] = "CorrectSBHint";
    const QString agentCode = GetCurKjywrInfo()->GetKjywrBM();
    // The choice is stored under the agent's code, so each agent is shown the hint until it is
    // dismissed for that agent.
    if (GetUserConfig()->ReadValue(agentCode, Key, "0") != "0")
        return;
    bool understood = false;
    GetUIService()->ShowCheckMessage("提示信息", CorrectionHint, understood, "我已知晓，下次不提示。");
    if (understood)
        GetUserConfig()->WriteValue(agentCode, Key, "1");
}

bool ConfirmCorrection(const Ref<IDeclareInfo>& declaration)
{
    // The plain question is enough in standard mode, or when normal wages are all there is.
    // Otherwise the user is warned that the simple mode can correct only the wages, and may still
    // go on.
    if (!InSimpleFillMode() || HoldsOnlyNormalWages(declaration))
        return ConfirmForMonth("确定要对[%s]进行更正申报吗？", declaration);
    return GetUIService()->Ask(
               Format("你所更正[%s]月份的申报，当时是采用标准模式填写的，目前是简易模式，只能更正正常工资薪金。\r\n"
                      "如果需要更正其他所得的，请先到设置中心将模式调整成标准模式再更正。是否继续更正？",
                      declaration->GetSDYF())) != ASK_DECLINED;
}

/// Passes on whether a call of the correction service succeeded, and shows why if not.
bool Amended(bool succeeded, const char* title)
{
    // The services signal success differently: DoModify and RevokeAmend give 0, DoInvalid gives
    // true. Callers turn the result into a bool first.
    if (!succeeded)
        ShowResultInfo(title, GetAmendDeclare()->GetErrorInfo());
    return succeeded;
}

bool SwitchMonth(const QString& month, const QString& reportCode, const Ref<IProgressView>& progress, const char* title)
{
    if (GetTavikManager()->ChangeSDYF(month, reportCode, 0, progress) == 0)
        return true;
    // The correction service has just succeeded, so it rarely has anything to say.
    const Ref<IErrorInfo> amendError = GetAmendDeclare()->GetErrorInfo();
    // An error text of the correction service is preferred; when it is empty, the error of the
    // month switch itself is shown.
    ShowResultInfo(title, amendError->GetText().isEmpty() ? GetTavikManager()->GetErrorInfo() : amendError);
    return false;
}

bool MakeMonthCurrent(const Ref<IDeclareInfo>& declaration, const Ref<IProgressView>& progress, const char* title)
{
    const QString month = declaration->GetSDYF();
    // Nothing is switched when the month is already current. Otherwise the switch is made for
    // REPORT_SB0603, whatever report the declaration is.
    return GetSBInfo()->GetSDYF() == month || SwitchMonth(month, REPORT_SB0603, progress, title);
}

bool StartCorrection(const Ref<IDeclareInfo>& declaration)
{
    const ProgressScope progress(GetUIService()->NewProgressView());
    progress.View()->Show();
    // The month is switched only after the service has accepted the correction, and the one
    // progress view serves both steps.
    return Amended(GetAmendDeclare()->DoModify(declaration, progress.View()) == 0, ModifyTitle) &&
           MakeMonthCurrent(declaration, progress.View(), ModifyTitle);
}

bool RevokeCorrection(const Ref<IDeclareInfo>& declaration)
{
    const ProgressScope progress(GetUIService()->NewProgressView());
    progress.View()->Show();
    // Unlike MakeMonthCurrent, this switches even when the month is already current, and for the
    // declaration's own report.
    return Amended(GetAmendDeclare()->RevokeAmend(declaration, progress.View()) == 0, RevokeTitle) &&
           SwitchMonth(declaration->GetSDYF(), declaration->GetReportCode(), progress.View(), RevokeTitle);
}

GbkText FillingFunction(const QString& reportCode)
{
    if (reportCode == REPORT_SB0603)
        return InSimpleFillMode() ? GetMenuManager()->GetSB0603SimpleMenuID() : GetMenuManager()->GetSB0603MenuID();
    if (reportCode == REPORT_SB0636)
        return GetMenuManager()->GetSB0636MenuID();
    if (reportCode == REPORT_SB0611)
        return GetMenuManager()->GetSB0611MenuID();
    // Other reports, such as REPORT_SB0639, have no filling screen here and give an empty function
    // code.
    return {};
}

} // namespace

void TFrmCorrectDeclare::VSTInfoListClick()
{
    const TVirtualNode* node = ui->VSTInfoList->FocusedNode();
    // Held in a Ref of its own, because a refresh during the action clears the grid and with it
    // the row's copy. Without a focused row, or with one not yet filled, the click does nothing.
    const Ref<IDeclareInfo> declaration = node && node->As<TRow>() ? node->As<TRow>()->Declaration : nullptr;
    if (!declaration)
        return;

    // Set by the last mouse move, so a click beside the pictures finds None.
    switch (FHotOperation) {
    case TOperation::Modify:
        if (!GetSysConfig()->IsCorrectOpen())
            GetUIService()->ShowMessage(SuspensionNotice);
        else if (DoModifyAction(declaration) == 0)
            Close();
        break;
    case TOperation::Revoke:
        DoRevokeAction(declaration);
        // The screen may have been closed while the action ran, and its grid must not be filled
        // again then.
        if (!IsClosed())
            RefreshData();
        break;
    case TOperation::Invalid:
        if (DoInvalidAction(declaration) == 0)
            Close();
        break;
    // An invalidation under way is only shown; there is nothing to start.
    case TOperation::Invaliding:
    case TOperation::None:
        break;
    }
}

int TFrmCorrectDeclare::DoModifyAction(const Ref<IDeclareInfo>& declaration)
{
    return Traced("TFrmCorrectDeclare.DoModifyAction", -1, [&] {
        // Asked again because the flags in the grid date from the last search.
        if (!declaration || !GetAmendDeclare()->CanModify(declaration))
            return -1;
        // The rules come before the hint and the question, so the user is not asked to confirm
        // something that is then refused.
        if (const QString refusal = CorrectionRefusal(declaration); !refusal.isEmpty()) {
            GetUIService()->ShowMessage(refusal);
            return -1;
        }
        ShowCorrectionHint();
        if (!ConfirmCorrection(declaration) || !StartCorrection(declaration))
            return -1;
        // The filling screen opens last, when the declaration's month has become the current one.
        OpenHostFunction(FillingFunction(declaration->GetReportCode()));
        return 0;
    });
}

void TFrmCorrectDeclare::DoRevokeAction(const Ref<IDeclareInfo>& declaration)
{
    if (!declaration || !GetAmendDeclare()->CanRevoke(declaration))
        return;
    // A correction is withdrawn through the correction service, another declaration through
    // RevokeSBData. One that neither needs building nor can be declared is left alone without a
    // message.
    if (declaration->GetSBType() == SBTYPE_CORRECTION)
        RevokedAmend(declaration);
    else if (declaration->NeedBuild() || declaration->CanDeclare())
        RevokeDeclare(declaration);
}

void TFrmCorrectDeclare::RevokedAmend(const Ref<IDeclareInfo>& declaration)
{
    Traced("TFrmCorrectDeclare.RevokedAmend", [&] {
        if (!declaration || !GetAmendDeclare()->CanRevoke(declaration))
            return;
        if (!ConfirmForMonth("您确定要撤销[%s]的更正申报吗？", declaration) || !RevokeCorrection(declaration))
            return;
        GetUIService()->ShowMessage("撤销成功！");
        if (!IsClosed())
            RefreshData();
    });
}

void TFrmCorrectDeclare::RevokeDeclare(const Ref<IDeclareInfo>& declaration)
{
    // The current month is turned down before any question is asked.
    if (declaration->GetSDYF() == GetSBInfo()->GetCurSDYF())
        return GetUIService()->ShowMessage("当前所得月份的申报数据不能撤销！");
    if (!ConfirmForMonth("您确定要撤消[%s]的申报数据吗？", declaration))
        return;
    const int result = GetTavikManager()->RevokeSBData(declaration, nullptr, GetUIService()->NewProgressView());
    if (result == 0)
        GetUIService()->ShowMessage("撤销成功！");
    else
        ShowResultInfo(RevokeTitle, GetTavikManager()->GetErrorInfo());
}

int TFrmCorrectDeclare::DoInvalidAction(const Ref<IDeclareInfo>& declaration)
{
    return Traced("TFrmCorrectDeclare.DoInvalidAction", -1, [&] {
        // The permission is tested before the question, so a declaration that cannot be
        // invalidated brings up no box.
        if (!declaration || !GetAmendDeclare()->CanInvalid(declaration) ||
            !ConfirmForMonth("您确定要撤销[%s]的申报吗？", declaration))
            return -1;

        const ProgressScope progress(GetUIService()->NewProgressView());
        progress.View()->Start("正在执行撤销申报", 100, "进度");
        if (!Amended(GetAmendDeclare()->DoInvalid(declaration, progress.View()), RevokeTitle) ||
            !MakeMonthCurrent(declaration, progress.View(), RevokeTitle))
            return -1;
        // Success means only that the request was sent. The outcome arrives as feedback, so the
        // message says where to fetch it and the feedback screen is opened next.
        GetUIService()->ShowMessage(Format("当前【%s】申报表已向局端发起作废请求，请在申报表报送中获取作废反馈",
                                           MonthText(declaration->GetSDYF())));
        OpenHostFunction(GetMenuManager()->GetDeclareFeedbackMenuID());
        return 0;
    });
}

/*
 * Carries out the screen's commands: sending declarations, fetching feedback, revoking an exported
 * declaration and opening the detail query. The buttons open a menu or, in region "31", go
 * straight to the operation. The checked rows are collected by GetSelectList and divided by
 * Choose, and the permitted ones go to FeedbackService, whose result ShowOutcome presents together
 * with the refusals. After a send or a feedback run the list is reloaded and the host told;
 * network operations also start the countdown that blocks the buttons.
 */
#include "declare/f_FrmDeclareFeedback.h"

#include "declare/DeclareTexts.h"
#include "declare/f_FrmShowQueryData.h"
#include "declare/f_TaxApproved.h"
#include "declare/f_frmAddBSRY.h"
#include "host/f_BusinessIntf.h"
#include "host/f_CommonIntf.h"
#include "host/f_DebugIntf.h"
#include "ui_FrmDeclareFeedback.h"

#include <QFile>
#include <QSaveFile>

namespace {

void PopUpBelow(QMenu* menu, const QWidget* button)
{
    // popup returns at once; the user's choice arrives later through the triggered signals
    // connected in SetUpActions.
    menu->popup(button->mapToGlobal(QPoint(0, button->height())));
}

void ShowIfAny(const QString& message)
{
    if (!message.isEmpty())
        GetUIService()->ShowMessage(message);
}

// The file is replaced whole or stays as it was.
bool PrependToFile(const QString& path, const QString& lines)
{
    QFile original(path);
    if (!original.open(QIODevice::ReadOnly))
        return false;
    // The new lines are converted to GBK and joined to the old content as bytes, so the existing
    // text is never decoded or re-encoded.
    const QByteArray content = GbkText(lines + CRLF).Bytes() + original.readAll();
    // readAll has no way to return a failure, so the error state is checked; otherwise a partly
    // read file would replace the full one.
    if (original.error() != QFile::NoError)
        return false;
    // Windows does not replace a file that is still held open, so the original is closed before
    // the commit.
    original.close();

    QSaveFile replacement(path);
    // QSaveFile writes to a temporary file and puts it in place on commit. If a step fails, the
    // chain stops before the commit and the original remains.
    return replacement.open(QIODevice::WriteOnly) && replacement.write(content) == content.size() &&
           replacement.flush() && replacement.commit(); // the commit alone misses a failed flush
}

/// Null for a report that has no detail view.
auto DetailQueryGetter(const QString& reportCode)
{
    // Yields the getter itself and does not call it, so the caller can test for null before any
    // manager is requested.
    return reportCode == REPORT_SB0603   ? GetSB0603Manager
           : reportCode == REPORT_SB0611 ? GetSB0611Manager
           : reportCode == REPORT_SB0636 ? GetSB0636Manager
                                         : nullptr;
}

} // namespace

void TFrmDeclareFeedback::SetUpActions()
{
    using Self = TFrmDeclareFeedback;
    connect(ui->btnFSSB, &QAbstractButton::clicked, this, BindOperation(this, &Self::btnFSSBClick));
    connect(ui->btnHQFK, &QAbstractButton::clicked, this, BindOperation(this, &Self::btnHQFKClick));
    connect(ui->mniWLSB, &QAction::triggered, this, BindOperation(this, &Self::mniWLSBClick));
    connect(ui->mniJZSB, &QAction::triggered, this, BindOperation(this, &Self::mniJZSBClick));
    connect(ui->mniWLFK, &QAction::triggered, this, BindOperation(this, &Self::mniWLFKClick));
    connect(ui->mniJZFK, &QAction::triggered, this, BindOperation(this, &Self::mniJZFKClick));
    ui->btnSKJN->OnClick = BindOperation(this, &Self::btnSKJNClick);
    ui->VSTSBFKGrid->OnClick = BindOperation(this, &Self::VSTSBFKGridClick);
    ui->VSTSBFKGrid->OnDblClick = BindOperation(this, &Self::VSTSBFKGridDblClick);
}

// In region "31" the agent's own channel decides, so there is nothing to choose from.
void TFrmDeclareFeedback::btnFSSBClick()
{
    // The direct route leaves out CheckBSRY, which does nothing outside region "35" anyway.
    if (Region != "31")
        PopUpBelow(ui->pmFSSB, ui->btnFSSB);
    else if (GetCurKjywrInfo()->GetSBMode() == SBMODE_NETWORK)
        WLSBDeclare();
    else
        JZSBDeclare();
}

void TFrmDeclareFeedback::btnHQFKClick()
{
    if (Region != "31")
        PopUpBelow(ui->pmHQFK, ui->btnHQFK);
    else if (GetCurKjywrInfo()->GetSBMode() == SBMODE_NETWORK)
        GetFeedback();
    else
        JZFKFeedback();
}

void TFrmDeclareFeedback::mniWLSBClick()
{
    CheckBSRY();
    // CheckBSRY may run a modal dialog, and the screen can be closed while it is open. Nothing
    // more may be started on a closed screen.
    if (IsClosed())
        return;
    WLSBDeclare();
    GetRDCJManager()->AddHotSpot(GetRDCJCodeDict()->GetWLSBCode());
}

void TFrmDeclareFeedback::mniJZSBClick()
{
    CheckBSRY();
    if (!IsClosed())
        JZSBDeclare();
}

// The declaration goes on whatever the user does with the dialog.
void TFrmDeclareFeedback::CheckBSRY()
{
    // A name made up of spaces counts as missing, so the dialog appears for it too.
    if (Region == "35" && GetCZYManager()->GetBSRYXM().trimmed().isEmpty())
        ScopedForm(CreateForm<TfrmAddBSRY>(nullptr))->ShowModal();
}

void TFrmDeclareFeedback::mniWLFKClick()
{
    GetFeedback();
    GetRDCJManager()->AddHotSpot(GetRDCJCodeDict()->GetWLFKCode());
}

void TFrmDeclareFeedback::mniJZFKClick()
{
    JZFKFeedback();
}

void TFrmDeclareFeedback::WLSBDeclare()
{
    Traced("TFrmDeclareFeedback.WLSBDeclare", [&] { SendChecked(CHANNEL_NETWORK, "网络申报结果"); });
}

void TFrmDeclareFeedback::JZSBDeclare()
{
    Traced("TFrmDeclareFeedback.JZSBDeclare", [&] { SendChecked(CHANNEL_MEDIA, "介质申报结果"); });
}

void TFrmDeclareFeedback::SendChecked(int channel, const QString& title)
{
    // With the check switched on, a non-zero answer ends the operation before any row is read.
    if (GetSysConfig()->GetHDZSCheck() == 1 && CheckGSTaxApproved() != 0)
        return;
    const Ref<IDeclareInfos> selected = GetSelectList();
    // An empty list can also mean that GetSelectList failed, since it then clears what it had
    // collected.
    if (selected->GetCount() == 0)
        return GetUIService()->ShowMessage("没有申报记录可申报！");
    const TChoice choice =
        Choose(selected, &IDeclareInfo::CanDeclare, "报表名称为[%s]，报表状态为[%s]的报表不允许申报。");
    // When every checked report is refused, the service is not called and the refusals are the
    // whole result. With three checked and one refused, two are sent and the one refusal line is
    // placed ahead of their result.
    if (choice.Allowed->GetCount() == 0)
        return ShowIfAny(choice.Refusals);

    const Ref<IDeclareFeedbackOption> option = FeedbackService->NewOption();
    option->SetSBMode(channel);
    const int result = FeedbackService->Declare(option, choice.Allowed, GetUIService()->NewProgressView());
    // Reads the error info that Declare has just left in the service, so it comes before the list
    // is reloaded or anything else is done.
    ShowOutcome(title, choice.Refusals);

    // Only the network channel has a waiting time; a media export just reloads the list and tells
    // the host.
    if (channel == CHANNEL_NETWORK)
        FinishNetworkOperation(result);
    else
        AnnounceChange();
    // Allowed is a list of its own, so it still holds the declarations although the reload above
    // has cleared and refilled List. The loop runs whatever result Declare returned.
    for (const Ref<IDeclareInfo>& declaration : DeclarationsOf(choice.Allowed))
        GetRDCJManager()->AddDeclareHotSpot(declaration);
}

void TFrmDeclareFeedback::GetFeedback()
{
    Traced("TFrmDeclareFeedback.GetFeedback", [&] {
        const Ref<IDeclareInfos> selected = GetSelectList();
        // The message appears only if there are rows to choose from. With an empty grid nothing is
        // allowed and nothing refused, so the method ends below without a word.
        if (ui->VSTSBFKGrid->RootNodeCount() > 0 && selected->GetCount() == 0)
            return GetUIService()->ShowMessage("没有选择报表记录！");
        const TChoice choice =
            Choose(selected, &IDeclareInfo::CanFeedback, "报表名称为[%s]，报表状态为[%s]的报表不允许反馈。");
        if (choice.Allowed->GetCount() == 0)
            return ShowIfAny(choice.Refusals);

        const Ref<IDeclareFeedbackOption> option = FeedbackService->NewOption();
        option->SetFKMode(CHANNEL_NETWORK);
        const int result = FeedbackService->GetFeedback(option, choice.Allowed, GetUIService()->NewProgressView());
        ShowOutcome("网络反馈结果", choice.Refusals);
        FinishNetworkOperation(result);
    });
}

void TFrmDeclareFeedback::JZFKFeedback()
{
    Traced("TFrmDeclareFeedback.JZFKFeedback", [&] {
        QString fileName;
        QString message;
        // A non-zero answer with an empty message ends the operation silently.
        if (GetMediaService()->SelectFeedbackFile(fileName, message) != 0)
            return ShowIfAny(message);

        const Ref<IDeclareFeedbackOption> option = FeedbackService->NewOption();
        option->SetFKFile(fileName);
        option->SetFKMode(CHANNEL_MEDIA);
        // No declarations are passed: the feedback file takes the place of the checked rows, so
        // the selection plays no part here.
        FeedbackService->GetFeedback(option, nullptr, GetUIService()->NewProgressView());
        ShowOutcome("介质反馈结果", {});
        AnnounceChange();
    });
}

// After a failure the list is empty, so that no operation works on a part of what the user has checked.
Ref<IDeclareInfos> TFrmDeclareFeedback::GetSelectList()
{
    const Ref<IDeclareInfos> selected = GetSBInfo()->NewSBList();
    // The lambda returns true only after the last row; an exception on the way gives the default
    // false.
    const bool complete = Traced("TFrmDeclareFeedback.GetSelectList", false, [&] {
        for (int index = 0; index < ui->VSTSBFKGrid->RootNodeCount(); ++index) {
            const TVirtualNode& node = ui->VSTSBFKGrid->Node(index);
            // The selection is read from the check boxes in row order, and rows without a
            // declaration are skipped.
            if (const Ref<IDeclareInfo> declaration = DeclarationOf(&node); declaration && node.Checked())
                selected->Add(declaration);
        }
        return true;
    });
    if (!complete)
        selected->Clear();
    return selected;
}

TFrmDeclareFeedback::TChoice TFrmDeclareFeedback::Choose(const Ref<IDeclareInfos>& selected,
                                                         bool (IDeclareInfo::*isAllowed)(), const char* refusal) const
{
    // Both results are new objects, so neither the checked list nor List is altered. The refusal
    // pattern must hold two %s, filled with the report name and then the state text. The member
    // pointer lets sending and feedback share this loop with different permission tests.
    const Ref<IDeclareInfos> allowed = GetSBInfo()->NewSBList();
    QStringList refusals;
    for (const Ref<IDeclareInfo>& declaration : DeclarationsOf(selected)) {
        if (std::invoke(isAllowed, *declaration))
            allowed->Add(declaration);
        else
            refusals += Format(refusal, GetReportName(declaration), GetStateText(declaration, Region));
    }
    return {allowed, refusals.join(CRLF)};
}

void TFrmDeclareFeedback::ShowOutcome(const QString& title, const QString& refusals)
{
    const Ref<IErrorInfo> outcome = FeedbackService->GetErrorInfo();
    if (!refusals.isEmpty()) {
        // For a result of kind file, GetText holds a path and not a message, so the refusals go
        // into that file and the path is left as it is.
        if (outcome->GetKind() != RESULTKIND_FILE)
            outcome->SetText(refusals + outcome->GetText());
        else if (!PrependToFile(outcome->GetText(), refusals))
            GetUIService()->ShowMessage(refusals); // the work is done by now, so its result must still be shown
    }
    ShowResultInfo(title, outcome);
}

void TFrmDeclareFeedback::AnnounceChange()
{
    // Reloads this screen first, then tells the rest of the host that declarations have changed.
    LoadSBFKData();
    PostHostMessage(DATACHANGED_DECLARE);
}

// After a failure the countdown runs from where it stands.
void TFrmDeclareFeedback::FinishNetworkOperation(int result)
{
    // Success alone stores the time, which GenerateAndLoad reads when the screen is opened again.
    // After a failure with Countdown still at 0, the first tick takes it to -1 and the buttons
    // return after about a second.
    if (result == 0) {
        Countdown = GetSysConfig()->GetSendInterval();
        GetUserConfig()->SetLastSendTime(Now());
    }
    AnnounceChange();
    StartCountdown();
}

void TFrmDeclareFeedback::VSTSBFKGridClick()
{
    const Ref<IDeclareInfo> declaration = DeclarationOf(ui->VSTSBFKGrid->FocusedNode());
    // HotRevoke comes from the last mouse move, so a click elsewhere in the row does nothing even
    // if the declaration could be revoked.
    if (!declaration || !HotRevoke)
        return;
    if (GetUIService()->Ask("您当前已导出的申报文件，还未收到反馈，请确认是否已申报过。"
                            "若已申报过请不要撤销，否则会造成数据与税局不一致。是否继续？") == ASK_DECLINED)
        return;

    const Ref<IDeclareInfos> revoked = GetSBInfo()->NewSBList();
    revoked->Add(declaration);
    if (FeedbackService->RevokeDeclare(revoked, nullptr) == 0)
        GetUIService()->ShowMessage("撤销成功。");
    else
        ShowResultInfo("撤销申报结果", FeedbackService->GetErrorInfo());
    // Reloaded after success and failure alike, so the rows and the operation column show the
    // declaration's present state.
    LoadSBFKData();
}

void TFrmDeclareFeedback::VSTSBFKGridDblClick()
{
    const Ref<IDeclareInfo> declaration = DeclarationOf(ui->VSTSBFKGrid->FocusedNode());
    const auto getQuery = declaration ? DetailQueryGetter(declaration->GetReportCode()) : nullptr;
    // Covers both a double click without a focused declaration and a report that has no detail
    // query.
    if (!getQuery)
        return;

    const Ref<ITaxItemManager> query = getQuery();
    const QString month = declaration->GetSDYF();
    const QString title = "查询" + MonthText(month) + declaration->GetReportName() + "数据";
    query->GetQueryParam()->SetQueryType(1);
    // Both ends of the range are the declaration's own month, so the query covers that single
    // month.
    query->GetQueryParam()->SetSDYFFrom(month);
    query->GetQueryParam()->SetSDYFTo(month);
    ShowQueryData(title, query);
}

void TFrmDeclareFeedback::btnSKJNClick()
{
    // Reachable only in region "35", because ApplyRegion hides the button elsewhere.
    OpenHostFunction(GetMenuManager()->GetMenuID(GbkText(MENUCODE_TAX_PAYMENT)));
}

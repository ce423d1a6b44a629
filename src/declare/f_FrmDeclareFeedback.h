#pragma once

#include "host/interfaces/f_DeclareFeedbackIntf.h"
#include "platform/controls/VirtualStringTree.h"
#include "ui/f_CustomFormEx.h"

#include <QTimer>

namespace Ui {
class FrmDeclareFeedback;
}

/// The seconds that remain of the wait between two network operations; 0 or less when it is over.
int RemainingSendWait(TDateTime now, TDateTime lastSend, int interval);

/// 申报及反馈: generates the current month's declarations, sends them and fetches the tax office's feedback.
class TFrmDeclareFeedback : public Tfrm_CustomEx
{
public:
    TFrmDeclareFeedback();
    ~TFrmDeclareFeedback() override;

protected:
    void FormCreate() override;
    void FormShow() override;
    void FormClose(TCloseAction& action) override;
    void WndProc(TMessage& message) override;
    /// The screen keeps its designed look.
    void ApplySkin() override {}

private:
    // Start-up, loading and the countdown
    void ApplyRegion();
    void tmrCreateDataTimer();
    void GenerateAndLoad();
    void LoadSBFKData();
    void RefreshSBFKView();
    void WMRefreshData() { LoadSBFKData(); }
    void StartCountdown();
    void tmrSBFKTimer();
    void EnableNetworkButtons(bool enabled);

    // The grid
    void SetUpGrid();
    void ScaleColumns();
    void ShowOperationColumn(bool shown);
    static bool IsRevocable(const Ref<IDeclareInfo>& declaration);
    static Ref<IDeclareInfo> DeclarationOf(const TVirtualNode* node);
    bool ShowsRevokeImage(const TVirtualNode* node, int column) const;
    QRect RevokeImageRect(const QRect& cell) const;
    QString CellText(const Ref<IDeclareInfo>& declaration, int column) const;
    void VSTSBFKGridInitNode(TVirtualNode& node);
    void VSTSBFKGridGetText(const TVirtualNode& node, int column, QString& text);
    void VSTSBFKGridAfterCellPaint(QPainter& painter, const TVirtualNode& node, int column, const QRect& cell);
    void VSTSBFKGridMouseMove(QPoint position);
    void VSTSBFKGridChange();
    void VSTSBFKGridChecked(TVirtualNode& node);
    void VSTSBFKGridMouseUp();
    void VSTSBFKGridKeyDown(int key, Qt::KeyboardModifiers modifiers);
    void chbSelAllSBFKClick();

    // The actions
    /// The checked declarations that an operation may handle, and a line for each that it may not.
    struct TChoice {
        Ref<IDeclareInfos> Allowed;
        QString Refusals;
    };
    void SetUpActions();
    void btnFSSBClick();
    void btnHQFKClick();
    void mniWLSBClick();
    void mniJZSBClick();
    void mniWLFKClick();
    void mniJZFKClick();
    void VSTSBFKGridClick();
    void VSTSBFKGridDblClick();
    void btnSKJNClick();
    void CheckBSRY();
    void WLSBDeclare();
    void JZSBDeclare();
    void GetFeedback();
    void JZFKFeedback();
    void SendChecked(int channel, const QString& title);
    Ref<IDeclareInfos> GetSelectList();
    TChoice Choose(const Ref<IDeclareInfos>& selected, bool (IDeclareInfo::*isAllowed)(), const char* refusal) const;
    void ShowOutcome(const QString& title, const QString& refusals);
    void AnnounceChange();
    void FinishNetworkOperation(int result);

    std::unique_ptr<Ui::FrmDeclareFeedback> ui;
    QTimer tmrCreateData{this};
    QTimer tmrSBFK{this};

    /// The declarations shown, in row order.
    Ref<IDeclareInfos> List;
    Ref<IDeclareFeedback> FeedbackService;
    QString Region;
    int Countdown = 0;
    bool HasRevokable = false;
    bool HotRevoke = false;
};

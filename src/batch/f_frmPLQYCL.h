#pragma once

#include "batch/f_framevstBase.h"
#include "ui/f_CustomFormEx.h"

#include <QTimer>

class Tframe_vstSB;
class Tframe_vstSCBB;
struct TImportRow;

namespace Ui {
class frmPLQYCL;
}

/// 批量处理: takes many enterprises through the four steps of a month. Whatever is bound with `BindOperation` counts
/// as a run: until it ends the step cannot be changed, and the other commands do nothing.
class TfrmPLQYCLBase : public Tfrm_CustomEx
{
public:
    TfrmPLQYCLBase();
    ~TfrmPLQYCLBase() override;

    /// The host's function, which the destroy notice names.
    GbkText FuncCode;

protected:
    void FormCreate() override;
    void FormShow() override;
    void FormResize() override;
    void FormCloseQuery(bool& canClose) override;
    void FormClose(TCloseAction& action) override;
    void FormDestroy() override;
    void WndProc(TMessage& message) override;
    void spToolPageMaxClick() override;
    void spToolPageFormClick() override;

private:
    struct TStep {
        std::unique_ptr<TEnterpriseMgr> List;
        std::unique_ptr<Tframe_vstBase> Frame;
    };

    // The steps
    void SetUpWindowButtons();
    template <class Frame, class List>
    Frame* AddStep(List*& list);
    void tmrDelayLoadTimer();
    TQYStep FirstStepWithWork() const;
    void StepClick(TQYStep step);
    void ChangeState(TQYStep step);
    void QYStateExchange(TQYStep step);
    void SetStepView(TQYStep step);

    // Totals and badges
    void CountChecked();
    void UpdateTotals(TVirtualStringTree* grid);
    void UpdateStepBadges(const TEnterpriseMgr& changed);
    int CountImportOutsideList() const;

    // The run
    struct TRunRow {
        int AgentId;
        bool Checked;
    };
    void btnSureClick();
    bool RunStep();
    bool ProcessRows(const Ref<IProgressView>& progress, const std::vector<TRunRow>& rows);
    bool ProcessImports(const Ref<IProgressView>& progress, const std::vector<TImportRow>& rows);
    void ReloadStep();
    void AdvanceAfterRun();
    void SkipEmptySteps();

    std::unique_ptr<Ui::frmPLQYCL> ui;
    QTimer tmrDelayLoad;

    /// In the order of the steps. The pointers below lead into it.
    std::vector<TStep> Steps;
    Tframe_vstSCBB* FrameBB = nullptr;
    Tframe_vstSB* FrameSB = nullptr;
    TEnterpriseMgrBB* ListBB = nullptr;
    TEnterpriseMgrSB* ListSB = nullptr;
    TEnterpriseMgrFK* ListFK = nullptr;
    TEnterpriseMgrBGSC* ListBGSC = nullptr;

    TQYStep State = QYSTEP_NONE;
    /// Both null until a step is shown.
    Tframe_vstBase* CurrentFrame = nullptr;
    TEnterpriseMgr* CurrentList = nullptr;

    int CheckedCount = 0;
    int CheckedImportCount = 0;
    /// Collects the failures of an export or a print.
    Ref<IErrorInfo> ErrorInfo;
    bool FirstLoad = false;
    bool HostMayClose = false;
};

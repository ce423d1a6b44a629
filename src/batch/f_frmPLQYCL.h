#pragma once

#include "batch/f_framevstBase.h"
#include "ui/f_CustomFormEx.h"

#include <QTimer>

class IMemDataSet;
class ITaxItems;
class QDir;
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
    void imgBBClick() { StepClick(QYSTEP_BB); }
    void imgSBClick() { StepClick(QYSTEP_SB); }
    void imgFKClick() { StepClick(QYSTEP_FK); }
    void imgBGSCBtnClick() { StepClick(QYSTEP_BGSC); }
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

    // Report output. Those that give an int give 0, or -1 with the reason in `ErrorInfo`.
    void btnPLExportClick();
    void ExportRows(const std::vector<TEnterpriseSBInfo>& rows, const QDir& chosenFolder);
    bool ExportRow(const TEnterpriseSBInfo& row, const QString& path, bool overwrite);
    int SaveToExcel(const Ref<IKjywrInfo>& agent, const Ref<IDeclareInfo>& declaration, const QString& fileName);
    void btnPLPrintClick();
    /// The first enterprise of a run gets the preview and the printer settings.
    int DoPrint(const Ref<IKjywrInfo>& agent, const Ref<IDeclareInfo>& declaration, bool first);
    int CreatePrintMemDataset(Ref<IMemDataSet>& table, const Ref<ITaxItems>& list);
    static QString GetZZLXText(const QString& value);
    /// Copies of the ticked rows. When there is none, the user has been told.
    std::vector<TEnterpriseSBInfo> RowsToOutput();
    int DoLoadDetailData(Ref<ITaxItems>& list, const Ref<IDeclareInfo>& declaration, const Ref<IKjywrInfo>& agent,
                         const Ref<IInterface>& extra);
    /// `Traced`, starting with an empty `ErrorInfo`, which gets an exception's message unless it has another by then.
    int Collecting(const char* name, const std::function<int()>& body);
    int Fail(const QString& message);

    std::unique_ptr<Ui::frmPLQYCL> ui;
    QTimer tmrDelayLoad{this};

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

/*
 * Opens the correction screen for the host and runs its query. Showing the form calls InitData,
 * which fills the month choices and searches at once; the search button later takes the same path
 * through RefreshData. LoadData reads the range, filters the host's declarations and keeps those
 * that allow some operation, in FSBList and FOperFlags. The grid then gets its row count and
 * fetches each row from these two by index, so they must stay the same length and in the same
 * order.
 */
#include "declare/f_FrmCorrectDeclare.h"

#include "declare/DeclareTexts.h"
#include "declare/f_SBList.h"
#include "host/f_BusinessIntf.h"
#include "host/f_CommonIntf.h"
#include "host/f_DebugIntf.h"
#include "host/interfaces/ModuleExports.h"
#include "ui_FrmCorrectDeclare.h"

namespace {

QString ChosenMonth(const QComboBox* choice)
{
    // The "no selection" entry becomes an empty text, which the query reads as an open choice.
    return choice->currentText() == NO_SELECTION ? QString() : GetBaseFuncs()->DecodeSDYF(choice->currentText());
}

// Gives false so that a check can be written as "condition || Reject(...)". The focus moves to the
// input after the message.
bool Reject(const QString& message, QWidget* wrongInput)
{
    GetUIService()->ShowMessage(message);
    wrongInput->setFocus();
    return false;
}

} // namespace

bool ShowCorrectDeclare(HWND appHandle, std::intptr_t parentValue, const char* const* params) noexcept
{
    DebugStart();
    return Traced("ShowCorrectDeclare", false, [&] {
        const GbkText paramText = ParamText(params);
        DebugSetFuncCode(GetCurFuncCode());
        if (!MayOpenScreen(appHandle, paramText))
            return false;

        bool shown = false;
        IgnoreFailure([&] {
            HandToHost(CreateForm<TFrmCorrectDeclare>(Application), parentValue, paramText);
            // Reached only when the form was both created and handed over; a failure in either
            // leaves false for the host.
            shown = true;
        });
        return shown;
    });
}

TFrmCorrectDeclare::TFrmCorrectDeclare() : ui(std::make_unique<Ui::FrmCorrectDeclare>())
{
    ui->setupUi(Client());
    setWindowTitle(Client()->windowTitle());
    ModuleToolbar()->setColor(clWhite);
    SetUpGrid();
    connect(ui->btnSearch, &QAbstractButton::clicked, this, BindOperation(this, &TFrmCorrectDeclare::btnSearchClick));
}

// Defined here because the header only declares Ui::FrmCorrectDeclare, and unique_ptr needs the
// complete type to delete it.
TFrmCorrectDeclare::~TFrmCorrectDeclare() = default;

void TFrmCorrectDeclare::FormCreate()
{
    Tfrm_CustomEx::FormCreate();
    ScaleColumns();
    // Must exist before the form is shown, as the first search clears and fills it.
    FSBList = GetSBInfo()->NewSBList();
}

void TFrmCorrectDeclare::FormClose(TCloseAction& action)
{
    Tfrm_CustomEx::FormClose(action);
    PostHostMessage(DATACHANGED_DECLARE);
}

void TFrmCorrectDeclare::InitData()
{
    Traced("TFrmCorrectDeclare.InitData", [&] {
        const QStringList months = SplitLines(GetSelectListText(GetSBInfo()->GetSDYFListText(SDYF_FORMAT, true)));
        const QString current = MonthText(GetSBInfo()->GetSDYF());
        for (QComboBox* choice : {ui->cbbQSSBYF, ui->cbbZZSBYF}) {
            choice->clear();
            choice->addItems(months);
            // findText gives -1 when the current month is not in the list; the first entry is
            // chosen then.
            choice->setCurrentIndex(std::max(choice->findText(current), 0));
            choice->setEnabled(!GetSysConfig()->IsSDYFLocked());
        }
        btnSearchClick();
    });
}

bool TFrmCorrectDeclare::GetQueryCondition()
{
    return Traced("TFrmCorrectDeclare.GetQueryCondition", false, [&] {
        FQSSBYF = ChosenMonth(ui->cbbQSSBYF);
        FZZSBYF = ChosenMonth(ui->cbbZZSBYF);
        // Two empty choices mean no range and are accepted; one alone is rejected, with the focus
        // on the empty one.
        if (FQSSBYF.isEmpty())
            return FZZSBYF.isEmpty() || Reject("请输入起始月份。", ui->cbbQSSBYF);
        if (FZZSBYF.isEmpty())
            return Reject("请输入终止月份。", ui->cbbZZSBYF);
        return StrToInt(FQSSBYF) <= StrToInt(FZZSBYF) || Reject("所得月份起不能大于所得月份止。", ui->cbbQSSBYF);
    });
}

bool TFrmCorrectDeclare::IsInQuery(const Ref<IDeclareInfo>& declaration) const
{
    // Declarations without taxpayers are left out even when no range is set.
    if (declaration->GetNSRS() == 0)
        return false;
    if (FQSSBYF.isEmpty())
        return true;
    const QString month = declaration->GetSDYF();
    // Both ends belong to the range.
    return FQSSBYF <= month && month <= FZZSBYF && !(GetDLBManager()->IsOnlySB0603() && IsFoldableReport(declaration));
}

// The flags are kept in step with the list, so that what was listed before a failure is still right.
void TFrmCorrectDeclare::LoadData()
{
    Traced("TFrmCorrectDeclare.LoadData", [&] {
        // Cleared before the range is checked, so a rejected range leaves an empty list and not
        // the previous result.
        FSBList->Clear();
        FOperFlags.clear();
        if (!GetQueryCondition())
            return;
        for (const Ref<IDeclareInfo>& declaration : DeclarationsOf(TSBListProvider::GetSBList())) {
            if (!IsInQuery(declaration))
                continue;
            const Ref<IAmendDeclare> amend = GetAmendDeclare();
            const TOperFlags flags{amend->CanModify(declaration), amend->CanRevoke(declaration),
                                   amend->CanInvalid(declaration), amend->IsInvaliding(declaration)};
            // ImagesOf relies on this: a listed row has at least one flag set.
            if (flags.Any()) {
                FSBList->Add(declaration);
                FOperFlags.push_back(flags);
            }
        }
    });
}

// The grid is emptied first: a wrong range brings up a message box, behind which it would be painted.
void TFrmCorrectDeclare::RefreshData()
{
    ui->VSTInfoList->Clear();
    LoadData();
    // Comes after LoadData, since the new nodes take their data from the lists by index.
    ui->VSTInfoList->SetRootNodeCount(FSBList->GetCount());
}

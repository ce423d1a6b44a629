/*
 * Collects a staff member's details, puts them into the host's operator manager and has it save
 * them. The dialog closes with mrOk once the save is accepted; otherwise it shows a message and
 * stays open with the entries in place.
 */
#include "declare/f_frmAddBSRY.h"

#include "host/f_BusinessIntf.h"
#include "host/f_DebugIntf.h"
#include "ui_frmAddBSRY.h"

namespace {

bool RequireText(QLineEdit* edit, const char* request)
{
    // Blanks alone count as empty, matching the trimmed values that are handed to the host.
    if (!edit->text().trimmed().isEmpty())
        return true;
    GetUIService()->ShowMessage(request);
    edit->setFocus();
    return false;
}

} // namespace

TfrmAddBSRY::TfrmAddBSRY() : ui(std::make_unique<Ui::frmAddBSRY>())
{
    ui->setupUi(Client());
    // The designed title sits on the client widget that setupUi filled, so it is copied to the
    // dialog itself.
    setWindowTitle(Client()->windowTitle());
    resize(470, 401);
    SetTitleButtons(false, false);
    AddBottomButton(ui->btnLeft);
    connect(ui->btnLeft, &QAbstractButton::clicked, this, BindOperation(this, &TfrmAddBSRY::btnLeftClick));
    ui->edt_XM->setFocus();
}

TfrmAddBSRY::~TfrmAddBSRY() = default;

void TfrmAddBSRY::FormCreate()
{
    Tfrm_CustomDlgNew::FormCreate();
    Logged("TfrmAddBSRY.FormCreate", [&] { ui->cbb_GW->addItems(SplitLines(GetCZYManager()->GetGWList())); });
}

void TfrmAddBSRY::btnLeftClick()
{
    Traced("TfrmAddBSRY.btnLeftClick", [&] {
        const Ref<ICZYManager> operators = GetCZYManager();
        // All values are written at each click, even before the check, so a new attempt replaces
        // those of a refused one.
        operators->SetXM(ui->edt_XM->text().trimmed());
        operators->SetSJ(ui->edt_SJ->text().trimmed());
        operators->SetGDDH(ui->edt_GDDH->text().trimmed());
        operators->SetGW(ui->cbb_GW->currentText().trimmed());
        operators->SetLXDZ(ui->edt_LXDZ->text().trimmed());
        operators->SetIsBSRY(1);
        if (!CheckInput())
            return;

        QString wrongField;
        // There are two ways to fail: a result other than 0, which may name the field to correct,
        // and a save result of -1. Both go on to the host's error text.
        if (operators->SaveBSRY(wrongField) != 0)
            FocusField(wrongField);
        else if (operators->GetSaveResult() != -1)
            return SetModalResult(mrOk);
        GetUIService()->ShowMessage(operators->GetErrorInfo()->GetText());
    });
}

bool TfrmAddBSRY::CheckInput()
{
    // The second test runs only if the first passes, so one message appears at a time.
    return RequireText(ui->edt_XM, "请输入姓名。") && RequireText(ui->edt_SJ, "请输入手机号码。");
}

void TfrmAddBSRY::FocusField(const QString& key)
{
    if (key == "SJ")
        ui->edt_SJ->setFocus();
    else if (key == "XM")
        ui->edt_XM->setFocus();
}

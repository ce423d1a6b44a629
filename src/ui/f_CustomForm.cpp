/*
 * Gives the screens in the host's pages their life cycle. An entry point asks MayOpenScreen, makes
 * the screen and passes it to HandToHost; from then on the host steers it by messages, which
 * WndProc sorts out. Closing asks for the form to be freed, and FormDestroy reports its end to the
 * page and the main frame.
 */
#include "ui/f_CustomForm.h"

#include "host/f_BusinessIntf.h"
#include "ui_frm_Custom.h"

Tfrm_Custom::Tfrm_Custom() : m_ui(std::make_unique<Ui::frm_Custom>())
{
    m_ui->setupUi(this);
}

Tfrm_Custom::~Tfrm_Custom() = default;

TKivoPanel* Tfrm_Custom::ModuleToolbar() const
{
    return m_ui->ModuleToolbar;
}

QWidget* Tfrm_Custom::Client() const
{
    return m_ui->pnlClient;
}

void Tfrm_Custom::FormCreate()
{
    THostForm::FormCreate();
    HookEditIme();
}

void Tfrm_Custom::InitHostInfo()
{
    THostForm::InitHostInfo();
    FCurParentForm = GetCurParentForm();
    FMainFrameParentForm = GetgsMainFrameParentForm();
}

void Tfrm_Custom::ApplySkin()
{
    THostForm::ApplySkin();
    ModuleToolbar()->setColor(FromBgr(gclModuleToolBarColor()));
    SetSkinSchemeCtrls(this);
}

void Tfrm_Custom::FormClose(TCloseAction& action)
{
    action = caFree;
}

void Tfrm_Custom::FormDestroy()
{
    // Null unless WM_HOST_SETPAGE has supplied a page. The page is not owned but written to here,
    // so it must outlive the screen or be replaced by null first.
    if (FHostPage)
        FHostPage->HoldsForm = false;
    // The address only serves as a number that names the form, written in decimal: a form at
    // 0x1000 sends `4096|` and then its function code.
    const QString address = QString::number(reinterpret_cast<quintptr>(this));
    SendMainFrameCopyData(COPYDATA_FORM_DESTROYED, GbkText(address + '|' + FCreateFuncCode.ToString()));
}

void Tfrm_Custom::FormKeyDown(int key, Qt::KeyboardModifiers)
{
    ForwardHelpKey(key);
}

void Tfrm_Custom::WndProc(TMessage& message)
{
    switch (message.Msg) {
    case WM_HOST_CLOSEFORM:
        return CloseForm(*this);
    case WM_HOST_SKINCHANGED:
        ApplySkin();
        return HookEditIme();
    case WM_HOST_COMMAND:
        return HostCommand();
    case WM_HOST_SETPAGE:
        return SetHostPage(reinterpret_cast<THostPageObject*>(message.LParam));
    case WM_ACTIVATE:
        return WMActivate();
    }
}

// Gained or lost, the host's frame keeps drawing its caption as active.
void Tfrm_Custom::WMActivate()
{
    SendWindowMessage(GetMainFrameHandle(), WM_NCACTIVATE, 1, 0);
}

bool MayOpenScreen(HWND appHandle, const GbkText& params)
{
    // Takes effect even when the answer is no.
    Application->Handle = appHandle;
    return GetMenuManager()->CanOpenMenu(params.ToString());
}

void HandToHost(Tfrm_Custom* screen, std::intptr_t parentValue, const GbkText& params)
{
    // Frees the screen if the call below throws; after a normal return the host has it, and
    // Release gives up the claim.
    ScopedForm unclaimed(screen);
    ModuleFormShowProc(parentValue, screen, params, 0, 0, 0, 1);
    unclaimed.Release();
}

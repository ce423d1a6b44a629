#include "ui/f_TavikCustomDlg.h"

#include "host/f_BusinessIntf.h"
#include "host/f_DebugIntf.h"
#include "ui_frm_TavikCustomDlg.h"

namespace {

constexpr QColor clDialogFace = FromBgr(16118255);

} // namespace

Tfrm_TavikCustomDlg::Tfrm_TavikCustomDlg() : m_ui(std::make_unique<Ui::frm_TavikCustomDlg>())
{
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    m_ui->setupUi(this);
    SetColor(clDialogFace);
}

Tfrm_TavikCustomDlg::~Tfrm_TavikCustomDlg() = default;

QWidget* Tfrm_TavikCustomDlg::Client() const
{
    return m_ui->pnlDlgClient;
}

void Tfrm_TavikCustomDlg::ApplySkin()
{
    THostForm::ApplySkin();
    SetSkinSchemeCtrls(this);
}

void Tfrm_TavikCustomDlg::WndProc(TMessage& message)
{
    if (message.Msg == WM_HOST_SKINCHANGED)
        ApplySkin();
}

void Tfrm_TavikCustomDlg::FormShow()
{
    LogError("[学习中心]运行");
    const QString funcCode = GetCurFuncCode().ToString();
    if (const Ref<IOnlineHelpMgr> help = GetOnlineHelpMgr())
        help->OpenHelp(funcCode);
}

void Tfrm_TavikCustomDlg::FormClose(TCloseAction& action)
{
    action = caFree;
    if (const Ref<IOnlineHelpMgr> help = GetOnlineHelpMgr())
        help->CloseHelp();
}

/*
 * Turns a frameless window into a dialog that handles its own title bar: mouse events on the bar
 * and its logo are filtered and become a drag or a switch between full and normal size. The
 * constructor builds the controls, FormCreate adds the shadow, FormShow switches it on and
 * FormDestroy frees it. ApplySkin loads colours and pictures, and runs again when the skin message
 * arrives. The size switch and the drag share the window state, with the geometry to return to
 * kept in `m_normalGeometry`.
 */
#include "ui/f_CustomDlgNew.h"

#include "ui/f_ShadowFrame.h"
#include "ui_frm_CustomDlgNew.h"

#include <QApplication>
#include <QFileInfo>
#include <QMouseEvent>
#include <QScreen>
#include <QWindow>

namespace {

/// Null when the skin names no picture, or none that can be read.
QImage LoadSkinPicture(const GbkText& name)
{
    const QString path = name.ToString();
    if (path.isEmpty())
        return {};
    // A name that is no existing file by itself is taken as relative to the application's folder.
    // The two are joined without a separator, so one of them has to bring it.
    return QImage(QFileInfo(path).isFile() ? path : GetAppPath().ToString() + path);
}

void SetTextColor(QLabel* label, const QColor& color)
{
    QPalette colors = label->palette();
    colors.setColor(QPalette::WindowText, color);
    label->setPalette(colors);
}

} // namespace

Tfrm_CustomDlgNew::Tfrm_CustomDlgNew() : m_ui(std::make_unique<Ui::frm_CustomDlgNew>())
{
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFont(YaHeiFont(12));
    m_ui->setupUi(this);
    SetColor(clBtnFace);

    QFont titleFont = YaHeiFont(15);
    titleFont.setBold(true);
    m_ui->lblSysTitle->setFont(titleFont);
    SetTextColor(m_ui->lblSysTitle, clWhite);
    connect(this, &QWidget::windowTitleChanged, m_ui->lblSysTitle, &QLabel::setText);

    m_ui->sbtn_Close->OnClick = Bind(this, &Tfrm_CustomDlgNew::sbtn_CloseClick);
    // Both buttons share one handler, which tells the direction from the window state.
    m_ui->sbtn_Max->OnClick = m_ui->sbtn_restore->OnClick = Bind(this, &Tfrm_CustomDlgNew::sbtn_MaxClick);
    // The title and the button panel pass their mouse events up to the bar; the logo does not.
    m_ui->pnl_Titile->installEventFilter(this);
    m_ui->btn_SysTitile->installEventFilter(this);
}

Tfrm_CustomDlgNew::~Tfrm_CustomDlgNew() = default;

QWidget* Tfrm_CustomDlgNew::Client() const
{
    return m_ui->pnl_client;
}

void Tfrm_CustomDlgNew::AddBottomButton(QWidget* button)
{
    m_ui->pnl_bottom->layout()->addWidget(button);
}

void Tfrm_CustomDlgNew::SetTitleButtons(bool maximize, bool close)
{
    // FormCreate reads this visibility once, so a later call changes the button but not whether a
    // double click maximises.
    m_ui->sbtn_Max->setVisible(maximize);
    m_ui->sbtn_Close->setVisible(close);
}

void Tfrm_CustomDlgNew::FormCreate()
{
    // FormShow uses the shadow without a check, so it has to exist before the first show.
    FShadow = std::make_unique<TFormShadow>(this);
    FShadow->SetOwnerForm(this);
    THostForm::FormCreate();
    HookEditIme();
    // isHidden tells whether the button itself was hidden, while isVisible would be false for any
    // child of a dialog not yet shown. The answer is stored because the button is also hidden
    // while the dialog is maximised.
    FMaxVisible = !m_ui->sbtn_Max->isHidden();
}

void Tfrm_CustomDlgNew::InitHostInfo()
{
    THostForm::InitHostInfo();
    FSkinScheme = gsSysSkinScheme();
}

void Tfrm_CustomDlgNew::ApplySkin()
{
    THostForm::ApplySkin();
    m_ui->pnl_Titile->setStretchBackground(gclFormTitleBarBackImgStretch());
    // A picture that cannot be loaded leaves the one from before in place.
    IgnoreFailure([this] {
        if (const QImage picture = LoadSkinPicture(gclFormTitleBarBackImg()); !picture.isNull())
            m_ui->pnl_Titile->setBackgroundPicture(QPixmap::fromImage(picture));
        if (const QImage logo = LoadSkinPicture(gclFormTitleBarLogImg()); !logo.isNull())
            m_ui->btn_SysTitile->PngImg.Assign(logo);
    });

    SetTextColor(m_ui->lblSysTitle, FromBgr(gclFormTitleFontColor()));
    m_ui->pnl_bottom->setColor(FromBgr(gclFormBottomBarColor()));
    SetSkinSchemeCtrls(this);
}

void Tfrm_CustomDlgNew::WndProc(TMessage& message)
{
    if (message.Msg != WM_HOST_SKINCHANGED)
        return;
    ApplySkin();
    HookEditIme();
}

void Tfrm_CustomDlgNew::FormShow()
{
    FShadow->SetShadowActive(true);
}

void Tfrm_CustomDlgNew::FormDestroy()
{
    FShadow.reset();
}

// The dialog does not preview its controls' keys: one that a control passes on is not the dialog's own.
void Tfrm_CustomDlgNew::FormKeyDown(int key, Qt::KeyboardModifiers)
{
    // The key counts as the dialog's own when nothing has the focus, the dialog has it, or it lies
    // outside the dialog.
    const QWidget* focus = QApplication::focusWidget();
    if (!focus || focus == this || !isAncestorOf(focus))
        ForwardHelpKey(key);
}

void Tfrm_CustomDlgNew::sbtn_MaxClick()
{
    // A double click on the title bar lands here too, so this keeps a dialog without the button at
    // its size.
    if (!FMaxVisible)
        return;
    const bool maximize = !isMaximized();
    if (maximize) {
        MaximizeToWorkArea();
    } else {
        // The saved geometry is set by hand, since MaximizeToWorkArea has already made the work
        // area the window's normal geometry.
        setWindowState(Qt::WindowNoState);
        setGeometry(m_normalGeometry);
    }
    m_ui->sbtn_Max->setVisible(!maximize);
    m_ui->sbtn_restore->setVisible(maximize);
}

// Not every window manager maximises a dialog when it is asked to.
void Tfrm_CustomDlgNew::MaximizeToWorkArea()
{
    // Has to be saved before the next line overwrites it.
    m_normalGeometry = geometry();
    setGeometry(screen()->availableGeometry());
    setWindowState(Qt::WindowMaximized);
}

bool Tfrm_CustomDlgNew::eventFilter(QObject*, QEvent* event)
{
    const auto* mouse = dynamic_cast<QMouseEvent*>(event);
    if (mouse)
        Dispatch(this, [&] { TitleMouseEvent(*mouse); });
    // Mouse events end here, so the bar and the logo do not handle them themselves; other events
    // pass.
    return mouse != nullptr;
}

void Tfrm_CustomDlgNew::TitleMouseEvent(const QMouseEvent& event)
{
    // During a drag the grip is the pointer's offset from the window's corner. With the window at
    // (100, 50), a press at (130, 60) gives (30, 10), and a move to (200, 90) puts the window at
    // (170, 80). Any event other than a move with a button held ends the drag, so moves after a
    // double click do not pull the window along.
    const QPoint pointer = event.globalPosition().toPoint();
    if (event.type() == QEvent::MouseMove && m_grip && event.buttons())
        return move(pointer - *m_grip);
    m_grip.reset();
    if (event.type() == QEvent::MouseButtonPress)
        pnl_TitileMouseDown(pointer);
    else if (event.type() == QEvent::MouseButtonDblClick && event.button() == Qt::LeftButton)
        sbtn_MaxClick();
}

// A move by the system would swallow the double click, so it is used only where a window cannot place itself.
void Tfrm_CustomDlgNew::pnl_TitileMouseDown(QPoint globalPosition)
{
    if (isMaximized())
        return;
    if (QGuiApplication::platformName().startsWith("wayland"))
        windowHandle()->startSystemMove();
    else
        m_grip = globalPosition - pos();
}

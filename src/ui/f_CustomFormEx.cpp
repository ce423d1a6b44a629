/*
 * Lays a small panel of window buttons over the right end of a screen's tool bar. The buttons ask
 * the main frame to change the page by sending `max` or `reset`, and the state recorded after that
 * decides whether the maximise or the restore button shows.
 */
#include "ui/f_CustomFormEx.h"

#include "ui_frm_CustomEx.h"

Tfrm_CustomEx::Tfrm_CustomEx() : m_ui(std::make_unique<Ui::frm_CustomEx>()), m_toolResize(new TKivoPanel(this))
{
    m_toolResize->setObjectName("pnlToolResize");
    m_ui->setupUi(m_toolResize);
    connect(m_ui->spToolPageMax, &QToolButton::clicked, this, Bind(this, &Tfrm_CustomEx::spToolPageMaxClick));
    connect(m_ui->spToolPageForm, &QToolButton::clicked, this, Bind(this, &Tfrm_CustomEx::spToolPageFormClick));
    connect(m_ui->spToolPageClose, &QToolButton::clicked, this, Bind(this, &Tfrm_CustomEx::spToolPageCloseClick));
}

Tfrm_CustomEx::~Tfrm_CustomEx() = default;

void Tfrm_CustomEx::ApplySkin()
{
    Tfrm_Custom::ApplySkin();
    // The base call has just coloured the tool bar, so the panel blends in with it.
    m_toolResize->setColor(ModuleToolbar()->Color());
}

void Tfrm_CustomEx::FormResize()
{
    if (ModuleToolbar()->isHidden())
        return;
    // The panel is a child of the screen, not of the tool bar, and would otherwise lie beneath it.
    // For a bar 800 wide and a panel 90 wide, x is 710.
    m_toolResize->raise();
    m_toolResize->move(ModuleToolbar()->width() - m_toolResize->width(), ModuleToolbar()->y() + 2);
}

void Tfrm_CustomEx::SetPageState(TPageState state)
{
    FPageState = state;
    m_ui->spToolPageMax->setVisible(state == PAGESTATE_NORMAL);
    m_ui->spToolPageForm->setVisible(state == PAGESTATE_MAXIMIZED);
}

void Tfrm_CustomEx::spToolPageMaxClick()
{
    SendMainFrameCopyData(COPYDATA_PAGE_STATE, GbkText("max"));
    SetPageState(PAGESTATE_MAXIMIZED);
}

void Tfrm_CustomEx::spToolPageFormClick()
{
    SendMainFrameCopyData(COPYDATA_PAGE_STATE, GbkText("reset"));
    SetPageState(PAGESTATE_NORMAL);
}

void Tfrm_CustomEx::spToolPageCloseClick()
{
    // The page is put back first, since the screen cannot ask for it once it has closed.
    if (FPageState == PAGESTATE_MAXIMIZED)
        SendMainFrameCopyData(COPYDATA_PAGE_STATE, GbkText("reset"));
    Close();
}

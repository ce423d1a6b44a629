#pragma once

#include "ui/f_CustomForm.h"

namespace Ui {
class frm_CustomEx;
}

enum TPageState : std::uint8_t { PAGESTATE_NORMAL = 1, PAGESTATE_MAXIMIZED = 2 };

/// A screen with window buttons, which ask the host to maximise or restore its page, or close it.
/// They stay hidden unless a derived screen shows `pnlToolResize`.
class Tfrm_CustomEx : public Tfrm_Custom
{
public:
    Tfrm_CustomEx();
    ~Tfrm_CustomEx() override;

protected:
    void FormResize() override;
    void ApplySkin() override;

    virtual void spToolPageMaxClick();
    virtual void spToolPageFormClick();
    void spToolPageCloseClick();

    TKivoPanel* pnlToolResize() const { return m_toolResize; }

private:
    void SetPageState(TPageState state);

    std::unique_ptr<Ui::frm_CustomEx> m_ui;
    TKivoPanel* m_toolResize;
    TPageState FPageState = PAGESTATE_NORMAL;
};

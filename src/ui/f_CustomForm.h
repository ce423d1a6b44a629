#pragma once

#include "ui/HostForm.h"

class TKivoPanel;

namespace Ui {
class frm_Custom;
}

/// The base of every screen that the host shows in a page. It frees itself when closed and tells the host so.
class Tfrm_Custom : public THostForm
{
public:
    Tfrm_Custom();
    ~Tfrm_Custom() override;

protected:
    void FormCreate() override;
    void FormClose(TCloseAction& action) override;
    void FormDestroy() override;
    void FormKeyDown(int key, Qt::KeyboardModifiers) override;
    void WndProc(TMessage& message) override;
    void InitHostInfo() override;
    void ApplySkin() override;
    /// The answer to `WM_HOST_COMMAND`.
    virtual void HostCommand() {}

    TKivoPanel* ModuleToolbar() const;
    /// The area below the tool bar, on which a derived screen sets up its own definition.
    QWidget* Client() const;

    QWidget* FCurParentForm = nullptr;
    QWidget* FMainFrameParentForm = nullptr;

private:
    void WMActivate();
    void SetHostPage(THostPageObject* page) { FHostPage = page; }

    std::unique_ptr<Ui::frm_Custom> m_ui;
    THostPageObject* FHostPage = nullptr;
};

/// What an entry point does before it makes its screen: takes over the host's application window, and asks whether the
/// function may open with these parameters.
bool MayOpenScreen(HWND appHandle, const GbkText& params);

/// Hands a new screen to the host, or frees it again if the host fails to take it.
void HandToHost(Tfrm_Custom* screen, std::intptr_t parentValue, const GbkText& params);

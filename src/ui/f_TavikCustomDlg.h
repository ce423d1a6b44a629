#pragma once

#include "ui/HostForm.h"

namespace Ui {
class frm_TavikCustomDlg;
}

/// The base of the dialogs with the system's border. The host's online help is open while one is shown.
/// It frees itself when closed, so hold it in a `ScopedForm`.
class Tfrm_TavikCustomDlg : public THostForm
{
public:
    Tfrm_TavikCustomDlg();
    ~Tfrm_TavikCustomDlg() override;

protected:
    void FormShow() override;
    void FormClose(TCloseAction& action) override;
    void WndProc(TMessage& message) override;
    void ApplySkin() override;

    /// The area on which a derived dialog sets up its own definition.
    QWidget* Client() const;

private:
    std::unique_ptr<Ui::frm_TavikCustomDlg> m_ui;
};

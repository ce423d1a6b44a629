#pragma once

#include "ui/HostForm.h"

#include <optional>

class TFormShadow;
class TKivoPanel;

namespace Ui {
class frm_CustomDlgNew;
}

/// The base of the borderless dialogs: its own title bar and bottom bar in the host's skin, and a shadow.
/// The title bar shows the window's title.
class Tfrm_CustomDlgNew : public THostForm
{
public:
    Tfrm_CustomDlgNew();
    ~Tfrm_CustomDlgNew() override;

protected:
    void FormCreate() override;
    void FormShow() override;
    void FormDestroy() override;
    void FormKeyDown(int key, Qt::KeyboardModifiers) override;
    void WndProc(TMessage& message) override;
    void InitHostInfo() override;
    void ApplySkin() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    /// The area between the bars, on which a derived dialog sets up its own definition.
    QWidget* Client() const;
    /// Puts a button at the right end of the bottom bar.
    void AddBottomButton(QWidget* button);
    /// Which window buttons the dialog has; at first only the close button. For a derived constructor.
    void SetTitleButtons(bool maximize, bool close);

    GbkText FSkinScheme;

private:
    void sbtn_CloseClick() { Close(); }
    void sbtn_MaxClick();
    void MaximizeToWorkArea();
    void TitleMouseEvent(const QMouseEvent& event);
    void pnl_TitileMouseDown(QPoint globalPosition);

    std::unique_ptr<Ui::frm_CustomDlgNew> m_ui;
    std::unique_ptr<TFormShadow> FShadow;
    bool FMaxVisible = false;
    QRect m_normalGeometry;
    /// Where the pointer holds the window during a drag.
    std::optional<QPoint> m_grip;
};

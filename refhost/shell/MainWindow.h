#pragma once

#include "platform/Scopes.h"
#include "refhost/shell/BlockedClose.h"
#include "refhost/shell/Dialogs.h"
#include "refhost/shell/Module.h"
#include "refhost/shell/Options.h"

#include <QMainWindow>

class QComboBox;
class QTabWidget;

namespace refhost {

/// Sets the locale, the font and Qt's own texts for the host's windows. Needs the application object.
void SetUpChineseInterface();

/// The reference host: a picker for the enterprise and the month, and a page for each of the module's screens.
class MainWindow : public QMainWindow, public Host
{
public:
    /// Throws a message for the user when the data folder or the module cannot be used.
    explicit MainWindow(const Options& options);
    ~MainWindow() override;

    bool OpenScreen(const ScreenEntry& screen) override;
    void ShowForm(std::intptr_t parentValue, TForm* form, const QString& params) override;
    void ShowWait(const QString& text) override;
    void HideWait() override { m_waitWindow->Dismiss(); }
    /// For a close of this window that a modal window keeps from it: refused with a word while a screen is at work,
    /// and otherwise done once no modal window is left, such as when the user has answered a box.
    void CloseBlocked();

protected:
    void ContextChanged() override;
    void MainFrameProc(TMessage& message) override;
    void CopyDataReceived(int code, const QString& text) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Page;

    void AddToolBar();
    QString Context();
    Page* PageAt(int index) const;
    Page* PageOf(const ScreenEntry& screen) const;
    bool ClosePage(Page& page);
    void RemoveClosedPages();
    void UpdateCurrentPage();
    void Pick(const std::function<void()>& change);
    void ReportFailure(const QString& message);
    /// True, and says why, while a screen is at work.
    bool RefuseCloseAtWork();

    QToolBar* m_toolBar;
    QComboBox* m_agentPicker;
    QComboBox* m_monthPicker;
    QTabWidget* m_pages;
    BusyWindow* m_waitWindow;
    bool m_reportingFailure = false;
    /// Held while the host's own close asks the screens whether they may close.
    Guard m_closing;
    QTimer* m_closeWhenUnblocked;
    std::optional<Module> m_module;
    std::unique_ptr<BlockedCloseWatch> m_blockedClose;
};

} // namespace refhost

#pragma once

#include "refhost/services/Host.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileDialog>

class QLabel;
class QProgressBar;

namespace refhost {

/// The progress window, and without a bar the wait window. It blocks the other windows and cannot be dismissed.
/// What it says is on the screen when a change returns. Where it lets events through, they may dismiss or delete it.
class BusyWindow : public QDialog
{
public:
    BusyWindow(QWidget* parent, bool withBar);

    void SetText(const QString& text);
    void SetPercent(int percent);
    void Present();
    /// Hides it, and leaves the keyboard with the window below it.
    void Dismiss();
    void reject() override {}

private:
    void Draw(QWidget* changed);
    bool AwaitExposure();
    bool LetEventsThrough(QEventLoop::ProcessEventsFlags flags = QEventLoop::AllEvents);

    QLabel* m_text;
    QProgressBar* m_bar;
    QElapsedTimer m_sinceEvents;
    /// Counts showings and dismissals, so that a wait learns that its showing has ended.
    int m_showings = 0;
};

/// Says in a box why the program cannot start, and waits until it is closed.
void ShowStartFailure(const QString& message);

/// The host's message, confirmation, file, result and progress windows.
class Dialogs : public TInterfacedObject<IUIService>
{
public:
    Dialogs(Host& host, QWidget* mainWindow) : m_host(host), m_mainWindow(mainWindow) {}

    void ShowMessage(const QString& text, int) override;
    bool Confirm(const QString& question, int) override;
    int Ask(const QString& question, int flags) override { return Confirm(question, flags) ? 1 : ASK_DECLINED; }
    bool SelectOpenFile(QString& fileName, const QString& title, const QString& filter, int) override;
    void ShowResultText(const GbkText& text, const QString& buttons, const QString& caption) override;
    Ref<IResultView> GetResultView() override;
    Ref<IProgressView> NewProgressView() override;
    void ShowCheckMessage(const QString& caption, const QString& text, bool& checked,
                          const QString& checkCaption) override;

private:
    QWidget* Parent() const;
    /// The file that the user chose, or an empty text.
    QString ChosenFile(QFileDialog::AcceptMode mode, const QString& title, const QString& start,
                       const QString& filter) const;
    void SaveResult(const QString& text, const QString& caption);

    Host& m_host;
    QWidget* m_mainWindow;
};

} // namespace refhost

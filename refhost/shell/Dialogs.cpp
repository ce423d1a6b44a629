#include "refhost/shell/Dialogs.h"

#include "refhost/store/Files.h"

#include <QApplication>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QThread>
#include <QVBoxLayout>
#include <QWindow>

namespace refhost {

namespace {

// The texts hold names from outside, so they are never read as HTML.
class MessageBox : public QMessageBox
{
public:
    MessageBox(QWidget* parent, Icon icon, const QString& caption, QString text, StandardButtons buttons)
        : QMessageBox(icon, caption, text.remove('\r'), buttons, parent)
    {
        setTextFormat(Qt::PlainText);
    }
};

/// A dialog that runs while events go on, and so may lose its parent meanwhile: a progress window goes when its work
/// ends, and takes its children with it. Then it is empty, and `Run` gives `QDialog::Rejected`.
template <class Dialog>
class Modal
{
public:
    template <class... Arguments>
    explicit Modal(Arguments&&... arguments) : m_dialog(new Dialog(std::forward<Arguments>(arguments)...))
    {
    }
    ~Modal() { delete m_dialog.data(); }
    Q_DISABLE_COPY_MOVE(Modal)

    Dialog* Get() const { return m_dialog; }
    Dialog* operator->() const { return m_dialog; }
    explicit operator bool() const { return m_dialog; }
    int Run() { return m_dialog->exec(); }

private:
    QPointer<Dialog> m_dialog;
};

class ResultView : public TInterfacedObject<IResultView>
{
public:
    explicit ResultView(Ref<IUIService> dialogs) : m_dialogs(std::move(dialogs)) {}

    void ShowText(const GbkText& text, const QString& buttons, const QString& caption) override
    {
        m_dialogs->ShowResultText(text, buttons, caption);
    }

    void ShowFile(const QString& path, const QString& buttons, const QString& caption) override
    {
        ShowText(GbkText::FromBytes(ReadWholeFile(path, 64 << 20)), buttons, caption);
    }

private:
    Ref<IUIService> m_dialogs;
};

// The window is a child of the main window, which may go before the view does; then the view shows nothing.
class ProgressView : public TInterfacedObject<IProgressView>
{
public:
    explicit ProgressView(QWidget* mainWindow) : m_window(new BusyWindow(mainWindow, true)) { SetCaption("进度"); }
    ~ProgressView() override { delete m_window.data(); }

    void SetCaption(const QString& caption) override
    {
        if (m_window)
            m_window->setWindowTitle(caption);
    }
    void SetPosition(int position) override
    {
        if (m_window)
            m_window->SetPercent(Mapped(position));
    }
    void SetText(const QString& text) override
    {
        if (m_window)
            m_window->SetText(text);
    }
    void Show() override
    {
        if (m_window)
            m_window->Present();
    }
    void Start(const QString& text, int, const QString& caption) override
    {
        const Ref<IProgressView> self(this); // the events of one step may release the caller's reference
        SetCaption(caption);
        SetText(text);
        SetPosition(0);
        Show();
    }
    void Close() override
    {
        if (m_window)
            m_window->Dismiss();
    }
    void BeginStep(int from, int to) override { m_steps.emplace_back(Mapped(from), Mapped(to)); }
    void EndStep() override
    {
        if (!m_steps.empty())
            m_steps.pop_back();
    }

private:
    int Mapped(int position) const
    {
        const auto [from, to] = m_steps.empty() ? std::pair(0, 100) : m_steps.back();
        return from + (to - from) * std::clamp(position, 0, 100) / 100;
    }

    QPointer<BusyWindow> m_window;
    std::vector<std::pair<int, int>> m_steps;
};

} // namespace

BusyWindow::BusyWindow(QWidget* parent, bool withBar)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_text(new QLabel("请稍等")),
      m_bar(new QProgressBar)
{
    setObjectName("busyWindow");
    setModal(true);
    setWindowTitle("请稍等");
    setMinimumWidth(withBar ? 420 : 240);
    m_text->setTextFormat(Qt::PlainText);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->addWidget(m_text);
    layout->addWidget(m_bar);
    m_bar->setVisible(withBar);
    m_sinceEvents.start();
}

void BusyWindow::SetText(const QString& text)
{
    if (text == m_text->text())
        return;
    m_text->setText(text);
    // Laying the window out anew at every text would cost as much as painting it.
    if (text.contains('\n') || m_text->fontMetrics().horizontalAdvance(text) > m_text->contentsRect().width()) {
        layout()->activate(); // the window grows to show it whole, also beyond the width that it starts with
        resize(sizeHint().expandedTo(size()).boundedTo(screen()->availableSize()));
    }
    Draw(m_text);
}

void BusyWindow::SetPercent(int percent)
{
    if (percent == m_bar->value())
        return;
    m_bar->setValue(percent); // which paints the bar at once where that changes what it shows
    Draw(nullptr);
}

void BusyWindow::Present()
{
    if (isVisible())
        return;
    ++m_showings;
    show();
    if (!AwaitExposure() || !LetEventsThrough())
        return;
    m_sinceEvents.start();
    Draw(this);
}

// A wait is often over before the window system has answered the window's showing, and a late answer could still
// make the window that has gone the active one, so that no window of the host had the keyboard.
void BusyWindow::Dismiss()
{
    const bool active = windowHandle() && QGuiApplication::focusWindow() == windowHandle();
    ++m_showings;
    hide();
    if (active && parentWidget())
        parentWidget()->window()->activateWindow();
    destroy(); // late answers find no window; the next showing makes one anew
}

// The work that follows may keep the event loop from running for long, as a host call does that waits for a store
// that another program holds; so what the window says is on the screen before it goes on. Only the part that changed
// is painted, and events are let through only now and then: painting all windows at every change would take longer
// than the work of a batch run.
void BusyWindow::Draw(QWidget* changed)
{
    if (!isVisible())
        return;
    if (changed)
        changed->repaint();
    if (m_sinceEvents.hasExpired(30) && LetEventsThrough())
        m_sinceEvents.start();
}

// A window that has been shown can be drawn on only once the window system says so, which may come a moment later.
// Only once a showing: a window that the user has minimised since is not drawn on, and need not be. False when the
// showing ended meanwhile.
bool BusyWindow::AwaitExposure()
{
    const QDeadlineTimer deadline(std::chrono::seconds(1));
    while (windowHandle() && !windowHandle()->isExposed() && !deadline.hasExpired()) {
        if (!LetEventsThrough(QEventLoop::ExcludeUserInputEvents))
            return false;
        if (!windowHandle()->isExposed())
            QThread::msleep(2);
    }
    return true;
}

// A timer or a message may end the work in that time, and with it the window: it may be dismissed, and so have no
// native window, or deleted. True when it still shows the same showing; false tells the caller to touch nothing more.
bool BusyWindow::LetEventsThrough(QEventLoop::ProcessEventsFlags flags)
{
    const QPointer<BusyWindow> self(this);
    const int showing = m_showings;
    QCoreApplication::processEvents(flags);
    return self && m_showings == showing && isVisible() && windowHandle();
}

void ShowStartFailure(const QString& message)
{
    MessageBox(nullptr, QMessageBox::Critical, "Velmora 参考宿主程序", message, QMessageBox::Ok).exec();
}

QWidget* Dialogs::Parent() const
{
    QWidget* modal = QApplication::activeModalWidget();
    return modal ? modal : m_mainWindow;
}

void Dialogs::ShowMessage(const QString& text, int)
{
    Modal<MessageBox>(Parent(), QMessageBox::Information, "提示", text, QMessageBox::Ok).Run();
}

// A box that went without an answer is one that was not confirmed.
bool Dialogs::Confirm(const QString& question, int)
{
    return Modal<MessageBox>(Parent(), QMessageBox::Question, "确认", question, QMessageBox::Yes | QMessageBox::No)
               .Run() == QMessageBox::Yes;
}

void Dialogs::ShowCheckMessage(const QString& caption, const QString& text, bool& checked, const QString& checkCaption)
{
    Modal<MessageBox> box(Parent(), QMessageBox::Information, caption, text, QMessageBox::Ok);
    box->setCheckBox(new QCheckBox(checkCaption));
    box->checkBox()->setChecked(checked);
    box.Run();
    if (box)
        checked = box->checkBox()->isChecked();
}

bool Dialogs::SelectOpenFile(QString& fileName, const QString& title, const QString& filter, int)
{
    const QString description = filter.section('|', 0, 0).section('(', 0, 0);
    const QString patterns = filter.section('|', 1, 1).replace(';', ' ');
    fileName = ChosenFile(QFileDialog::AcceptOpen, title,
                          m_host.openFolder.isEmpty() ? m_host.dataFolder.path() : m_host.openFolder,
                          description + " (" + patterns + ')');
    return !fileName.isEmpty();
}

// Qt's static file dialogs are objects of their own stack, whose parent deletes them a second time when it goes first.
QString Dialogs::ChosenFile(QFileDialog::AcceptMode mode, const QString& title, const QString& start,
                            const QString& filter) const
{
    Modal<QFileDialog> dialog(Parent(), title, start, filter);
    dialog->setAcceptMode(mode);
    dialog->setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (dialog.Run() != QDialog::Accepted) // as it is when the dialog went meanwhile
        return {};
    return dialog->selectedFiles().value(0);
}

void Dialogs::ShowResultText(const GbkText& text, const QString& buttons, const QString& caption)
{
    Modal<QDialog> window(Parent());
    window->setObjectName("resultWindow");
    window->setWindowTitle(caption);
    window->resize(680, 440);
    auto* view = new QPlainTextEdit(text.ToString());
    view->setReadOnly(true);
    auto* bar = new QDialogButtonBox;
    for (const QString& name : buttons.split(';')) {
        QPushButton* button = bar->addButton(name, QDialogButtonBox::ActionRole);
        if (name == "保存") {
            button->setAutoDefault(false);
            QObject::connect(button, &QPushButton::clicked, window.Get(),
                             [&] { SaveResult(text.ToString(), caption); });
        } else {
            QObject::connect(button, &QPushButton::clicked, window.Get(), &QDialog::accept);
        }
    }
    auto* layout = new QVBoxLayout(window.Get());
    layout->addWidget(view);
    layout->addWidget(bar);
    window.Run();
}

void Dialogs::SaveResult(const QString& text, const QString& caption)
{
    const QString path =
        ChosenFile(QFileDialog::AcceptSave, "保存",
                   m_host.dataFolder.filePath((caption.isEmpty() ? "结果" : caption) + ".txt"), "文本文件 (*.txt)");
    try {
        if (!path.isEmpty())
            WriteWholeFile(path, text.toUtf8());
    } catch (...) {
        ShowMessage(CurrentExceptionMessage(), 0);
    }
}

Ref<IResultView> Dialogs::GetResultView()
{
    return Make<ResultView>(Ref<IUIService>(this));
}

Ref<IProgressView> Dialogs::NewProgressView()
{
    return Make<ProgressView>(m_mainWindow);
}

} // namespace refhost

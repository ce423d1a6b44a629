#include "platform/Form.h"

#include "platform/Look.h"

#include <QEventLoop>
#include <QKeyEvent>
#include <QScreen>
#include <QWindow>

TForm::TForm() : m_window("TForm", Bind(this, &TForm::WndProc), this)
{
    setFont(SongFont(12));
    setAutoFillBackground(true);
}

TForm* TForm::Of(QWidget* widget)
{
    for (; widget; widget = widget->parentWidget()) {
        if (auto* form = dynamic_cast<TForm*>(widget))
            return form;
    }
    return nullptr;
}

void TForm::Close()
{
    if (m_modalLoop)
        return SetModalResult(mrCancel);
    if (m_released || m_closing.IsLocked())
        return;
    Dispatch(this, [this] {
        const GuardLocker closing(m_closing);
        if (QueryClose())
            FinishClose();
    });
}

bool TForm::QueryClose()
{
    bool canClose = true;
    Dispatch(this, [&] { FormCloseQuery(canClose); });
    return canClose;
}

// A failing close handler is reported, but does not keep the form open.
void TForm::FinishClose()
{
    TCloseAction action = caHide;
    Dispatch(this, [&] { FormClose(action); });
    hide();
    m_released = m_released || action == caFree;
}

void TForm::Free()
{
    m_released = true;
    if (HasRunningHandler() || m_destroying)
        return;
    m_destroying = true;
    Dispatch(this, [this] { FormDestroy(); });
    delete this;
}

// Later, because the control that raised the last event is still on the stack.
void TForm::FreeLater()
{
    const auto free = [form = QPointer<QWidget>(this)] {
        if (form)
            static_cast<TForm*>(form.data())->Free();
    };
    QMetaObject::invokeMethod(qApp, free, Qt::QueuedConnection);
}

int TForm::ShowModal()
{
    Dispatch(this, [this] {
        setWindowFlag(Qt::Dialog);
        setWindowModality(Qt::ApplicationModal);
        CentreOnApplicationWindow();

        QEventLoop loop;
        m_modalLoop = &loop;
        m_modalResult = mrNone;
        show();
        activateWindow();
        if (m_modalResult == mrNone)
            loop.exec();
        m_modalLoop = nullptr;
        if (m_modalResult == mrNone) // the application is quitting
            m_modalResult = mrCancel;
        FinishClose();
    });
    return m_modalResult;
}

void TForm::SetModalResult(int result)
{
    if (!m_modalLoop || result == mrNone || !QueryClose())
        return;
    m_modalResult = result;
    m_modalLoop->quit();
}

void TForm::CentreOnApplicationWindow()
{
    const QWidget* owner = WidgetOfWindow(Application->Handle);
    if (owner && owner->isVisible()) {
        create();
        windowHandle()->setTransientParent(owner->window()->windowHandle());
    } else {
        owner = nullptr;
    }
    const QRect area = owner ? owner->window()->geometry() : screen()->availableGeometry();
    move(area.center() - rect().center());
}

void TForm::SetColor(const QColor& color)
{
    QPalette colors = palette();
    colors.setColor(QPalette::Window, color);
    setPalette(colors);
}

QColor TForm::Color() const
{
    return palette().color(QPalette::Window);
}

bool TForm::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Close:
        event->ignore();
        Close();
        return true;
    // Not QEvent::Show, which comes again whenever the host brings the form's page to the front.
    case QEvent::ShowToParent:
        Dispatch(this, [this] { FormShow(); });
        break;
    case QEvent::Resize:
        Dispatch(this, [this] { FormResize(); });
        break;
    case QEvent::KeyPress: {
        const auto* press = static_cast<QKeyEvent*>(event);
        Dispatch(this, [&] { FormKeyDown(press->key(), press->modifiers()); });
        break;
    }
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
        SendWindowMessage(Handle(), WM_ACTIVATE, event->type() == QEvent::WindowActivate);
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

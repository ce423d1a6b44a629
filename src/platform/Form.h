#pragma once

#include "platform/Application.h"
#include "platform/Messages.h"
#include "platform/Scopes.h"

#include <QWidget>

#include <functional>

class QEventLoop;

enum TCloseAction { caHide, caFree };
enum TImeMode { imDisable, imClose, imOpen, imDontCare, imAlpha, imChinese };

inline constexpr int mrNone = 0;
inline constexpr int mrOk = 1;
inline constexpr int mrCancel = 2;

/// A screen or a dialog. It counts its running handlers and is never freed under one of them.
class TForm : public QWidget
{
public:
    /// The form that holds the widget, or null.
    static TForm* Of(QWidget* widget);

    HWND Handle() const { return m_window.Handle(); }

    /// Asks `FormCloseQuery`, then runs `FormClose` and hides the form. A modal form ends with `mrCancel`.
    void Close();
    /// True once the form is waiting to be freed. Work that waited on the host may look here before it goes on.
    bool IsClosed() const { return m_released; }
    /// Runs `FormDestroy` and deletes the form, as soon as none of its handlers is running.
    void Free();

    /// Shows the form as a dialog and waits for its modal result.
    virtual int ShowModal();
    void SetModalResult(int result);
    int ModalResult() const { return m_modalResult; }

    /// True while a handler bound with `BindOperation` runs.
    bool IsBusy() const { return m_operation.IsLocked(); }
    bool HasRunningHandler() const { return m_runningHandlers > 0; }

    void SetColor(const QColor& color);
    QColor Color() const;

    TImeMode ImeMode = imDontCare;
    QString ImeName;

    /// Runs a handler for `form`, which may be null. A failure goes to the application's handler.
    template <class Body>
    static void Dispatch(TForm* form, Body&& body) noexcept
    {
        if (form)
            ++form->m_runningHandlers;
        try {
            body();
        } catch (...) {
            Application->HandleException();
        }
        if (form && --form->m_runningHandlers == 0 && form->m_released)
            form->FreeLater();
    }

    /// Like `Dispatch`, but does nothing while another operation of the form runs, or once it is closed.
    template <class Body>
    static void DispatchOperation(TForm* form, Body&& body) noexcept
    {
        if (!form)
            return Dispatch(nullptr, body);
        if (form->IsBusy() || form->IsClosed())
            return;
        const GuardLocker running(form->m_operation);
        Dispatch(form, body);
    }

protected:
    TForm();

    virtual void FormShow() {}
    virtual void FormResize() {}
    virtual void FormKeyDown(int /*key*/, Qt::KeyboardModifiers) {}
    virtual void FormCloseQuery(bool& /*canClose*/) {}
    virtual void FormClose(TCloseAction&) {}
    virtual void FormDestroy() {}
    virtual void WndProc(TMessage&) {}

    bool event(QEvent* event) override;

private:
    bool QueryClose();
    void FinishClose();
    void FreeLater();
    void CentreOnApplicationWindow();

    TMessageWindow m_window;
    Guard m_operation;
    Guard m_closing;
    int m_runningHandlers = 0;
    bool m_released = false;
    bool m_destroying = false;
    int m_modalResult = mrNone;
    QEventLoop* m_modalLoop = nullptr;
};

namespace detail {

// A handler is a member of its owner or any callable, and may leave out all of the event's arguments.
template <class Owner, class Handler, class... Args>
void CallHandler(Owner* owner, const Handler& handler, Args&... args)
{
    if constexpr (std::is_member_function_pointer_v<Handler>) {
        if constexpr (std::invocable<Handler, Owner*, Args&...>)
            (owner->*handler)(args...);
        else
            (owner->*handler)();
    } else if constexpr (std::invocable<Handler, Args&...>) {
        handler(args...);
    } else {
        handler();
    }
}

} // namespace detail

/// The one door for events: wraps a handler for a signal, a timer or a control's event. `owner` is a form, or a
/// widget that already lies on one.
template <class Owner, class Handler>
auto Bind(Owner* owner, Handler handler)
{
    return [form = TForm::Of(owner), owner, handler](auto&&... args) -> void {
        TForm::Dispatch(form, [&] { detail::CallHandler(owner, handler, args...); });
    };
}

/// `Bind` for a command that may wait on the host. A form runs one at a time and ignores a press meanwhile.
template <class Owner, class Handler>
auto BindOperation(Owner* owner, Handler handler)
{
    return [form = TForm::Of(owner), owner, handler](auto&&... args) -> void {
        TForm::DispatchOperation(form, [&] { detail::CallHandler(owner, handler, args...); });
    };
}

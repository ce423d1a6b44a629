#pragma once

#include <QString>

#include <cstdint>
#include <functional>

class QWidget;

/// An opaque number that names a window for the whole process. 0 is none; a stale one is harmless.
using HWND = std::uintptr_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

inline constexpr unsigned WM_ACTIVATE = 0x0006;
inline constexpr unsigned WM_COPYDATA = 0x004A;
inline constexpr unsigned WM_NCACTIVATE = 0x0086;
/// wParam is a `Qt::Key`.
inline constexpr unsigned WM_KEYDOWN = 0x0100;

struct TMessage {
    unsigned Msg = 0;
    WPARAM WParam = 0;
    LPARAM LParam = 0;
    LRESULT Result = 0;
};

/// What the lParam of `WM_COPYDATA` points to. The data are valid only until the message returns.
struct COPYDATASTRUCT {
    std::uintptr_t dwData = 0;
    std::uint32_t cbData = 0;
    const void* lpData = nullptr;
};

/// An entry of the window table for as long as it lives. Its procedure always runs on the main thread.
class TMessageWindow
{
public:
    using Procedure = std::function<void(TMessage&)>;

    TMessageWindow(const QString& className, Procedure procedure, QWidget* widget = nullptr);
    ~TMessageWindow();
    Q_DISABLE_COPY_MOVE(TMessageWindow)

    HWND Handle() const { return m_handle; }

private:
    HWND m_handle;
};

bool OnMainThread();

/// Waits for the window's answer, also from another thread. 0 when there is no such window.
LRESULT SendWindowMessage(HWND window, unsigned msg, WPARAM wParam = 0, LPARAM lParam = 0);
/// Queues the message; it is dropped if the window is gone by its turn.
void PostWindowMessage(HWND window, unsigned msg, WPARAM wParam = 0, LPARAM lParam = 0);

HWND FindWindowByClass(const QString& className);
/// The widget behind a handle, to own a dialog; null when there is none.
QWidget* WidgetOfWindow(HWND window);

/// An entry of the class table for as long as it lives: publishes an address under a name for the whole process.
class TWindowClass
{
public:
    TWindowClass(const QString& name, const void* procedureField);
    ~TWindowClass();
    Q_DISABLE_COPY_MOVE(TWindowClass)

    /// The address published under that name, or null.
    static const void* Find(const QString& name);

private:
    QString m_name;
};

#pragma once

#include <QAbstractNativeEventFilter>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>

namespace refhost {

/// While a modal window shows, such as the progress window of a batch run, Qt drops the close that the window manager
/// asks of a window below it before that window hears of it, so the close button there does nothing at all. This
/// hears of such a close first, and tells the caller. Only X11 says what its window manager asks.
class BlockedCloseWatch : public QAbstractNativeEventFilter
{
public:
    /// `blocked` runs for each close of the window that the window manager asks while a modal window blocks it. The
    /// atoms are those of the display's WM_PROTOCOLS and WM_DELETE_WINDOW.
    BlockedCloseWatch(QWidget* window, std::function<void()> blocked, std::uint32_t protocols,
                      std::uint32_t deleteWindow);
    /// Null where the application does not run on X11.
    static std::unique_ptr<BlockedCloseWatch> ForDisplay(QWidget* window, std::function<void()> blocked);

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    QPointer<QWidget> m_window;
    std::function<void()> m_blocked;
    std::uint32_t m_protocols;
    std::uint32_t m_deleteWindow;
};

} // namespace refhost

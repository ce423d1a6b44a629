/*
 * Picks out, from the application's raw X11 events, a window manager's request to close one window
 * while another window is modal, and runs a callback for it. `ForDisplay` looks up the two atoms
 * once, and the filter compares client messages with them. The caller owns the watch and must
 * install it as a native event filter itself.
 */
#include "refhost/shell/BlockedClose.h"

#include <QGuiApplication>
#include <QWindow>

#include <cstdlib>

#include <xcb/xcb.h>

namespace refhost {

namespace {

std::uint32_t Atom(xcb_connection_t* connection, const char* name)
{
    // With `false` the server creates an atom that does not exist yet, so XCB_ATOM_NONE here means
    // that no reply came.
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(connection, false, std::uint16_t(qstrlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const std::uint32_t atom = reply ? reply->atom : std::uint32_t(XCB_ATOM_NONE);
    // The reply is allocated by xcb with malloc and belongs to the caller; freeing null does
    // nothing.
    free(reply);
    return atom;
}

} // namespace

BlockedCloseWatch::BlockedCloseWatch(QWidget* window, std::function<void()> blocked, std::uint32_t protocols,
                                     std::uint32_t deleteWindow)
    : m_window(window), m_blocked(std::move(blocked)), m_protocols(protocols), m_deleteWindow(deleteWindow)
{
}

std::unique_ptr<BlockedCloseWatch> BlockedCloseWatch::ForDisplay(QWidget* window, std::function<void()> blocked)
{
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return nullptr;
    const std::uint32_t protocols = Atom(x11->connection(), "WM_PROTOCOLS");
    const std::uint32_t deleteWindow = Atom(x11->connection(), "WM_DELETE_WINDOW");
    if (protocols == XCB_ATOM_NONE || deleteWindow == XCB_ATOM_NONE)
        return nullptr;
    return std::make_unique<BlockedCloseWatch>(window, std::move(blocked), protocols, deleteWindow);
}

// Only looks: the close goes on to Qt, which drops it.
bool BlockedCloseWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    // Without a window handle, `winId()` below would create a native window just for the
    // comparison.
    if (eventType != "xcb_generic_event_t" || !m_window || !m_window->windowHandle())
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit marks an event sent by another client. A sent client message arrives as 161, and
    // masking 0x80 gives the 33 of XCB_CLIENT_MESSAGE.
    if ((event->response_type & ~0x80) != XCB_CLIENT_MESSAGE)
        return false;
    const auto* request = static_cast<const xcb_client_message_event_t*>(message);
    const QWindow* modal = QGuiApplication::modalWindow();
    // WM_PROTOCOLS messages carry other requests too, so the first data word decides. A window
    // that is itself the modal one is not blocked, and gets no callback.
    if (request->format == 32 && request->type == m_protocols && request->data.data32[0] == m_deleteWindow &&
        request->window == m_window->winId() && modal && modal != m_window->windowHandle())
        m_blocked();
    return false;
}

} // namespace refhost

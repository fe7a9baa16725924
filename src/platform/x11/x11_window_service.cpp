/*
 * Answers window queries from the shared X11 window list and marks toolkit windows as present on
 * all desktops. Listing strips each record down to its entry, and the title check searches the
 * same list for a named window of another process. Marking bypasses the list and goes through Qt's
 * own connection.
 */
#include "platform/x11/x11_window_service.h"

#include <QGuiApplication>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <unistd.h>

namespace glimso {

void X11WindowService::showOnAllWorkspaces(QWindow* window)
{
    // Null when Qt runs on a platform other than X11; the call then does nothing.
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!window || !x11 || !x11->connection()) return;
    xcb_connection_t* connection = x11->connection();
    // Looked up once per process, so later calls save the round trip; a failed lookup is kept too.
    static const xcb_atom_t desktop = [connection] {
        constexpr char name[] = "_NET_WM_DESKTOP";
        xcb_intern_atom_reply_t* reply =
            xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof name - 1, name), nullptr);
        const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return atom;
    }();
    if (desktop == XCB_ATOM_NONE) return;
    // Read by the window manager when it maps the window (the EWMH's "all desktops").
    const uint32_t allDesktops = 0xFFFFFFFF;
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, xcb_window_t(window->winId()), desktop,
                        XCB_ATOM_CARDINAL, 32, 1, &allDesktops);
    // xcb buffers requests, so without the flush the property could arrive after the map request.
    xcb_flush(connection);
}

std::vector<WindowEntry> X11WindowService::onScreenWindows()
{
    std::vector<WindowEntry> entries;
    for (X11Window& window : m_list->list()) entries.push_back(std::move(window.entry));
    return entries;
}

bool X11CaptureAccess::otherWindowTitlesReadable()
{
    const int32_t self = static_cast<int32_t>(getpid());
    for (const X11Window& window : m_list->list())
        if (window.entry.info.pid != self && !window.entry.title.isEmpty()) return true;
    return false;
}

} // namespace glimso

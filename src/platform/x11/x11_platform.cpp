/*
 * Opens connections to the X server and builds the platform's services on them, or lists the
 * monitor names over a short-lived connection. One window list is shared by the screen, window and
 * capture-access services, so they work with the same scale.
 */
#include "platform/x11/x11_platform.h"

#include "platform/x11/x11_displays.h"

#include "platform/platform.h"
#include "platform/x11/x11_hotkey_service.h"
#include "platform/x11/x11_input_service.h"
#include "platform/x11/x11_screen_service.h"
#include "platform/x11/x11_window_service.h"

namespace glimso {

bool installX11Services(Platform& platform, double devicePixelRatio)
{
    auto connection = X11Connection::open();
    // Hot keys get a connection of their own so their events never wait behind replies.
    auto keyConnection = connection ? X11Connection::open() : nullptr;
    // Nothing is assigned before this check, which is what leaves the platform untouched on
    // failure.
    if (!connection || !keyConnection) return false;

    auto windows = std::make_shared<X11WindowList>(connection, devicePixelRatio);
    platform.screens = std::make_unique<X11ScreenService>(connection, windows);
    platform.windows = std::make_unique<X11WindowService>(windows);
    platform.input = std::make_unique<X11InputService>(connection, devicePixelRatio);
    platform.captureAccess = std::make_unique<X11CaptureAccess>(windows);
    platform.hotKeys = std::make_unique<X11HotKeyService>(keyConnection);
    return true;
}

std::optional<QStringList> x11MonitorNames()
{
    const auto connection = X11Connection::open();
    if (!connection) return std::nullopt;
    QStringList names;
    // An empty list therefore means that a server answered without reporting monitors, unlike
    // nullopt.
    for (const X11Monitor& monitor : queryX11Monitors(*connection)) names << monitor.name;
    return names;
}

} // namespace glimso

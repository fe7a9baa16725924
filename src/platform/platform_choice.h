#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace glimso {

// Which desktop services Glimso runs on, decided once at start-up. `xwayland`: the X server
// that answers is a Wayland desktop's XWayland, whose root window shows only its X clients
// (a grab there is black): Qt's windows stay on X, the screen comes through the portal.
enum class PlatformKind { x11, wayland, xwayland, fake };

struct PlatformEnvironment {
    QString requested;   // GLIMSO_PLATFORM: "x11", "wayland" or "fake" decide alone
    QString sessionType; // XDG_SESSION_TYPE
    bool waylandDisplay = false; // WAYLAND_DISPLAY is set
    bool x11Opens = false;       // an X server answers on DISPLAY
    bool x11IsXwayland = false;  // and it is XWayland (isXwayland)

    // As `environment`'s variables say.
    static PlatformEnvironment from(const QProcessEnvironment& environment, bool x11Opens,
                                    bool x11IsXwayland = false);
};

// Whether an X server with these RandR monitors is XWayland, which names its outputs
// XWAYLAND0, XWAYLAND1… (its vendor string is X.Org's, like any server's).
bool isXwayland(const QStringList& monitorNames);

// Wayland in a Wayland session, or where only a Wayland display exists; X11 where an X
// server answers, xwayland where that server is XWayland (also when X11 is asked for: its
// grabs would be black); otherwise the fake, which needs no display at all. X11 asked for
// where no server answers gives the fake.
PlatformKind choosePlatform(const PlatformEnvironment& environment);

} // namespace glimso

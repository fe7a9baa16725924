#pragma once

#include <QProcessEnvironment>
#include <QString>

namespace glimso {

// Which desktop services Glimso runs on, decided once at start-up.
enum class PlatformKind { x11, wayland, fake };

struct PlatformEnvironment {
    QString requested;   // GLIMSO_PLATFORM: "x11", "wayland" or "fake" decide alone
    QString sessionType; // XDG_SESSION_TYPE
    bool waylandDisplay = false; // WAYLAND_DISPLAY is set
    bool x11Opens = false;       // an X server answers on DISPLAY

    // As `environment`'s variables say.
    static PlatformEnvironment from(const QProcessEnvironment& environment, bool x11Opens);
};

// Wayland in a Wayland session, or where only a Wayland display exists; X11 where an X
// server answers; otherwise the fake, which needs no display at all. X11 asked for where no
// server answers gives the fake.
PlatformKind choosePlatform(const PlatformEnvironment& environment);

} // namespace glimso

#include "platform/platform_choice.h"

namespace glimso {

PlatformEnvironment PlatformEnvironment::from(const QProcessEnvironment& environment, bool x11Opens)
{
    return {environment.value(QStringLiteral("GLIMSO_PLATFORM")), environment.value(QStringLiteral("XDG_SESSION_TYPE")),
            !environment.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty(), x11Opens};
}

PlatformKind choosePlatform(const PlatformEnvironment& e)
{
    if (e.requested == QLatin1String("x11")) return e.x11Opens ? PlatformKind::x11 : PlatformKind::fake;
    if (e.requested == QLatin1String("wayland")) return PlatformKind::wayland;
    if (e.requested == QLatin1String("fake")) return PlatformKind::fake;
    // XWayland answers on DISPLAY in most Wayland sessions, but its root window holds only
    // the X clients: the session type is what tells.
    if (e.sessionType == QLatin1String("wayland") && e.waylandDisplay) return PlatformKind::wayland;
    if (e.x11Opens) return PlatformKind::x11;
    if (e.waylandDisplay) return PlatformKind::wayland;
    return PlatformKind::fake;
}

} // namespace glimso

/*
 * Turns environment variables and what is known of the X server into one PlatformKind. A caller
 * fills a PlatformEnvironment through from() and may choose again as it learns more, with the
 * XWayland answer or without X. Nothing here opens a display, so the result depends on the
 * arguments alone.
 */
#include "platform/platform_choice.h"

namespace glimso {

PlatformEnvironment PlatformEnvironment::from(const QProcessEnvironment& environment, bool x11Opens,
                                              bool x11IsXwayland)
{
    // Filled by position: the values must keep the order of the struct's members.
    return {environment.value(QStringLiteral("GLIMSO_PLATFORM")), environment.value(QStringLiteral("XDG_SESSION_TYPE")),
            !environment.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty(), x11Opens, x11Opens && x11IsXwayland};
}

bool isXwayland(const QStringList& monitorNames)
{
    for (const QString& name : monitorNames)
        if (name.startsWith(QLatin1String("XWAYLAND"))) return true;
    return false;
}

namespace {

PlatformKind chooseDisplay(const PlatformEnvironment& e);

} // namespace

PlatformKind choosePlatform(const PlatformEnvironment& e)
{
    const PlatformKind kind = chooseDisplay(e);
    // Applied after the choice, so a requested x11 is turned into xwayland too.
    return kind == PlatformKind::x11 && e.x11IsXwayland ? PlatformKind::xwayland : kind;
}

namespace {

PlatformKind chooseDisplay(const PlatformEnvironment& e)
{
    if (e.requested == QLatin1String("x11")) return e.x11Opens ? PlatformKind::x11 : PlatformKind::fake;
    if (e.requested == QLatin1String("wayland")) return PlatformKind::wayland;
    if (e.requested == QLatin1String("fake")) return PlatformKind::fake;
    // XWayland answers on DISPLAY in most Wayland sessions, but its root window holds only
    // the X clients: the session type is what tells.
    if (e.sessionType == QLatin1String("wayland") && e.waylandDisplay) return PlatformKind::wayland;
    // Also reached when the session type says wayland but WAYLAND_DISPLAY is empty.
    if (e.x11Opens) return PlatformKind::x11;
    if (e.waylandDisplay) return PlatformKind::wayland;
    return PlatformKind::fake;
}

} // namespace
} // namespace glimso

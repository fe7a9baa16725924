#include "platform/platform_choice.h"

#include <gtest/gtest.h>

using namespace glimso;

TEST(PlatformChoice, SessionTypeDisplaysAndTheOverrideDecide)
{
    const struct {
        const char* requested;
        const char* session;
        bool wayland;
        bool x11;
        PlatformKind kind;
    } cases[] = {
        {"", "x11", false, true, PlatformKind::x11},
        // XWayland answers too, but shows only X clients.
        {"", "wayland", true, true, PlatformKind::wayland},
        {"", "wayland", false, true, PlatformKind::x11}, // no Wayland display to talk to
        {"", "", true, false, PlatformKind::wayland},    // no usable X11 session
        {"", "", true, true, PlatformKind::x11},
        {"", "tty", false, false, PlatformKind::fake},
        {"x11", "wayland", true, true, PlatformKind::x11},
        {"x11", "wayland", true, false, PlatformKind::fake}, // asked for, but no server answers
        {"wayland", "x11", false, true, PlatformKind::wayland},
        {"fake", "wayland", true, true, PlatformKind::fake},
        {"bogus", "wayland", true, false, PlatformKind::wayland}, // an unknown request is ignored
    };
    for (const auto& c : cases)
        EXPECT_EQ(choosePlatform({c.requested, c.session, c.wayland, c.x11}), c.kind)
            << c.requested << "/" << c.session << "/" << c.wayland << "/" << c.x11;
}

// An X server that is XWayland shows only its own clients: a grab of its root is black. The
// screen then comes through the portal, also when X11 is asked for or no Wayland display is
// named.
TEST(PlatformChoice, XwaylandIsNeverTakenForTheDesktop)
{
    const struct {
        const char* requested;
        const char* session;
        bool wayland;
        PlatformKind kind;
    } cases[] = {
        {"", "wayland", false, PlatformKind::xwayland}, // DISPLAY alone in a Wayland session
        {"x11", "wayland", true, PlatformKind::xwayland},
        {"x11", "", false, PlatformKind::xwayland},
        {"", "", false, PlatformKind::xwayland},
        {"", "wayland", true, PlatformKind::wayland},
        {"wayland", "", false, PlatformKind::wayland},
        {"fake", "wayland", false, PlatformKind::fake},
    };
    for (const auto& c : cases)
        EXPECT_EQ(choosePlatform({c.requested, c.session, c.wayland, true, true}), c.kind)
            << c.requested << "/" << c.session << "/" << c.wayland;
    EXPECT_TRUE(isXwayland({"XWAYLAND0"}));
    EXPECT_TRUE(isXwayland({"XWAYLAND3", "XWAYLAND4"}));
    EXPECT_FALSE(isXwayland({"HDMI-1", "eDP-1"}));
    EXPECT_FALSE(isXwayland({"screen"})); // Xvfb
    EXPECT_FALSE(isXwayland({}));
    QProcessEnvironment none;
    EXPECT_FALSE(PlatformEnvironment::from(none, false, true).x11IsXwayland) << "no server, no XWayland";
}

TEST(PlatformChoice, TheEnvironmentNamesTheRequestTheSessionAndTheWaylandDisplay)
{
    QProcessEnvironment environment;
    EXPECT_EQ(choosePlatform(PlatformEnvironment::from(environment, false)), PlatformKind::fake);
    environment.insert("GLIMSO_PLATFORM", "x11");
    environment.insert("XDG_SESSION_TYPE", "wayland");
    environment.insert("WAYLAND_DISPLAY", "wayland-1");
    const PlatformEnvironment read = PlatformEnvironment::from(environment, true);
    EXPECT_EQ(read.requested, "x11");
    EXPECT_EQ(read.sessionType, "wayland");
    EXPECT_TRUE(read.waylandDisplay);
    EXPECT_TRUE(read.x11Opens);
    environment.insert("WAYLAND_DISPLAY", ""); // set but empty names no display
    EXPECT_FALSE(PlatformEnvironment::from(environment, false).waylandDisplay);
}

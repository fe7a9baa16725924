#include "platform/wayland/portal_permission.h"

#include <gtest/gtest.h>

using namespace glimso;
using Stored = PortalPermission::Stored;
using Table = QMap<QString, QStringList>;

// The unsandboxed application's entry ("") is Glimso's; a sandboxed app's is not.
TEST(PortalPermission, TheUnsandboxedEntryIsRead)
{
    EXPECT_EQ(PortalPermission::read(Table{{"", {"yes"}}}), Stored::yes);
    EXPECT_EQ(PortalPermission::read(Table{{"", {"no"}}}), Stored::no);
    EXPECT_EQ(PortalPermission::read(Table{{"org.example.App", {"yes"}}}), Stored::nothing);
    EXPECT_EQ(PortalPermission::read(Table{{"", {}}}), Stored::nothing);
    EXPECT_EQ(PortalPermission::read(Table{}), Stored::nothing);
}

// Where nothing is stored the desktop may be showing its dialog: the user gets minutes, not
// the 10 s a portal that answers by itself gets.
TEST(PortalPermission, AnUnansweredDesktopIsGivenTimeToAsk)
{
    EXPECT_EQ(PortalPermission::answerTimeoutMs(Stored::yes, true), 10000);
    EXPECT_EQ(PortalPermission::answerTimeoutMs(Stored::no, true), 10000);
    EXPECT_GE(PortalPermission::answerTimeoutMs(Stored::nothing, true), 60000);
    EXPECT_EQ(PortalPermission::answerTimeoutMs(Stored::nothing, false), 10000) << "a desktop that never asks";
    EXPECT_TRUE(PortalPermission::desktopAsks("GNOME"));
    EXPECT_TRUE(PortalPermission::desktopAsks("ubuntu:GNOME"));
    EXPECT_FALSE(PortalPermission::desktopAsks("KDE"));
    EXPECT_FALSE(PortalPermission::desktopAsks("sway"));
    EXPECT_FALSE(PortalPermission::desktopAsks(""));
}

/*
 * Parses the description files of portal back ends and judges from them, together with what the
 * desktop offers, whether a screenshot can be had and from whom. The files are given as text in
 * the code, so the results do not depend on the machine running the tests. The judging tests share
 * one set of five back ends and vary either the desktop or the set.
 */
#include "platform/wayland/portal_back_ends.h"

#include <gtest/gtest.h>

using namespace glimso;
using PortalBackEnds::BackEnd;

namespace {

// The back ends a Debian 12 machine with GNOME, KDE and sway installed has.
std::vector<BackEnd> debianBackEnds()
{
    // Pairs of file name and content. Three of the five list the Screenshot interface:
    // gnome.portal, kde.portal and wlr.portal. The other two are there to be passed over.
    const char* files[][2] = {
        {"gnome.portal", "[portal]\nDBusName=org.freedesktop.impl.portal.desktop.gnome\n"
                         "Interfaces=org.freedesktop.impl.portal.Account;org.freedesktop.impl.portal.Screenshot;"
                         "org.freedesktop.impl.portal.ScreenCast;\nUseIn=gnome\n"},
        {"gnome-shell.portal", "[portal]\nDBusName=org.gnome.Shell.Portal\n"
                               "Interfaces=org.freedesktop.impl.portal.Access\nUseIn=gnome\n"},
        {"gtk.portal", "[portal]\nDBusName=org.freedesktop.impl.portal.desktop.gtk\n"
                       "Interfaces=org.freedesktop.impl.portal.FileChooser;org.freedesktop.impl.portal.Access;\n"
                       "UseIn=gnome\n"},
        {"kde.portal", "[portal]\nDBusName=org.freedesktop.impl.portal.desktop.kde\n"
                       "Interfaces=org.freedesktop.impl.portal.Access;org.freedesktop.impl.portal.Screenshot;"
                       "org.freedesktop.impl.portal.GlobalShortcuts\nUseIn=KDE\n"},
        {"wlr.portal", "[portal]\nDBusName=org.freedesktop.impl.portal.desktop.wlr\n"
                       "Interfaces=org.freedesktop.impl.portal.Screenshot;org.freedesktop.impl.portal.ScreenCast;\n"
                       "UseIn=wlroots;sway;Wayfire;river;phosh;Hyprland;\n"},
    };
    std::vector<BackEnd> backEnds;
    // parse gives nothing for a file without a bus name, so an entry added above needs a [portal]
    // section with DBusName before it can be dereferenced here.
    for (const auto& f : files) backEnds.push_back(*PortalBackEnds::parse(f[0], f[1]));
    return backEnds;
}

} // namespace

// Covers the untidy input a file may hold: a comment line, spaces around a key and its value, an
// empty list entry, and a second DBusName in another section, which must not replace the first.
TEST(PortalBackEnds, APortalFileGivesItsNameInterfacesAndDesktops)
{
    const auto b = PortalBackEnds::parse("wlr.portal", "# comment\n[portal]\n DBusName = org.freedesktop.impl.portal.desktop.wlr\n"
                                                       "Interfaces=org.freedesktop.impl.portal.Screenshot; ;\n"
                                                       "UseIn=wlroots;Sway;\n[other]\nDBusName=not.this\n");
    ASSERT_TRUE(b);
    EXPECT_EQ(b->file, "wlr.portal");
    EXPECT_EQ(b->busName, "org.freedesktop.impl.portal.desktop.wlr");
    EXPECT_EQ(b->interfaces, QStringList{"org.freedesktop.impl.portal.Screenshot"});
    // Desktop names are lowered in case, Sway to sway, so that they can be compared with those
    // from desktopNames.
    EXPECT_EQ(b->useIn, (QStringList{"wlroots", "sway"}));
    // No bus name gives no back end, and a name outside [portal] does not count.
    EXPECT_FALSE(PortalBackEnds::parse("empty.portal", "[portal]\nInterfaces=a\n"));
    EXPECT_FALSE(PortalBackEnds::parse("other.portal", "[other]\nDBusName=x\n"));
    // Split at the colons, lowered in case, and the repeated ubuntu dropped with the order kept.
    EXPECT_EQ(PortalBackEnds::desktopNames("ubuntu:GNOME:ubuntu"), (QStringList{"ubuntu", "gnome"}));
}

// Whether a screenshot can be asked for, and which back end answers it, by what the
// desktop offers: the portal hands screenshots to an installed back end even on a desktop
// that has none of its own (Weston), where it never answers.
TEST(PortalBackEnds, OnlyABackEndWhoseCompositorIsThereTakesScreenshots)
{
    using Desktop = PortalBackEnds::Desktop;
    // A desktop is its names, then whether GNOME Shell, KWin and a wlroots compositor are there.
    // The last may be unset, meaning it could not be asked: then sway's name is enough for
    // wlr.portal, while a plain false rules it out, as on Weston. Presence outweighs the name:
    // niri gets gnome.portal though its UseIn does not list niri, and a mutter named GNOME without
    // the Shell gets nothing.
    const struct {
        const char* what;
        Desktop desktop;
        bool possible;
        const char* taker; // its file, or "" for none known
        bool asksNobody;
    } cases[] = {
        {"GNOME Shell", {{"gnome"}, true, false, false}, true, "gnome.portal", false},
        {"KDE Plasma", {{"kde"}, false, true, false}, true, "kde.portal", true},
        {"sway, with KDE's back end running for its shortcuts", {{"sway"}, false, false, true}, true, "wlr.portal", false},
        {"an X11 client on sway, no Wayland to ask", {{"sway"}, false, false, std::nullopt}, true, "wlr.portal", false},
        {"another desktop serving GNOME Shell's screenshots", {{"niri"}, true, false, false}, true, "gnome.portal", false},
        {"Weston", {{"weston"}, false, false, false}, false, "", false},
        {"a bare mutter named GNOME", {{"gnome"}, false, false, false}, false, "", false},
    };
    for (const auto& c : cases) {
        const auto verdict = PortalBackEnds::judge(debianBackEnds(), c.desktop);
        EXPECT_EQ(verdict.possible, c.possible) << c.what;
        // A null QString equals an empty one, so a verdict without a taker matches the rows with
        // "".
        EXPECT_EQ(verdict.taker ? verdict.taker->file : QString(), QString::fromUtf8(c.taker)) << c.what;
        // The taker is tested first, since without one there is nothing to dereference.
        EXPECT_EQ(verdict.taker && PortalBackEnds::asksNobody(*verdict.taker), c.asksNobody) << c.what;
        EXPECT_EQ(verdict.why.isEmpty(), c.possible) << c.what;
    }
    // The log says what each back end would need.
    const auto weston = PortalBackEnds::judge(debianBackEnds(), {{"weston"}, false, false, false});
    // The reasons follow the order of the back ends, and gnome-shell.portal and gtk.portal are not
    // named because they take no screenshots anyway.
    EXPECT_EQ(weston.why, "gnome.portal needs GNOME Shell, kde.portal needs KWin, wlr.portal needs a wlroots compositor");
}

TEST(PortalBackEnds, NoScreenshotBackEndIsImpossibleAndNothingReadIsNoVerdict)
{
    const PortalBackEnds::Desktop desktop{{"sway"}, false, false, true};
    auto gtkOnly = debianBackEnds();
    // Leaves gnome-shell.portal and gtk.portal, so the list is not empty but has nobody for
    // screenshots.
    std::erase_if(gtkOnly, [](const BackEnd& b) { return b.interfaces.contains(PortalBackEnds::kScreenshot); });
    const auto none = PortalBackEnds::judge(gtkOnly, desktop);
    EXPECT_FALSE(none.possible);
    EXPECT_EQ(none.why, "none of them takes screenshots");
    // With no back ends read there is nothing to judge by, and a screenshot is not ruled out.
    EXPECT_TRUE(PortalBackEnds::judge({}, desktop).possible);
    // A back end Glimso knows nothing of is taken at its word, before those that cannot.
    auto withUnknown = debianBackEnds();
    // Added last, so being chosen cannot come from its place in the list.
    withUnknown.push_back(*PortalBackEnds::parse(
        "xapp.portal", "[portal]\nDBusName=org.freedesktop.impl.portal.desktop.xapp\n"
                       "Interfaces=org.freedesktop.impl.portal.Screenshot\nUseIn=X-Cinnamon\n"));
    // The file says X-Cinnamon and the desktop x-cinnamon; they meet because parse lowers the
    // case.
    const auto cinnamon = PortalBackEnds::judge(withUnknown, {{"x-cinnamon"}, false, false, std::nullopt});
    EXPECT_TRUE(cinnamon.possible);
    // Stops the test here if there is no taker, before the next line dereferences it.
    ASSERT_TRUE(cinnamon.taker);
    EXPECT_EQ(cinnamon.taker->file, "xapp.portal");
}

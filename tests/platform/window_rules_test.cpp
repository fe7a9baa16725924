/*
 * Plain values stand in for X window properties here, so the rules that turn them into a layer, a
 * kind, a visible rectangle, an opacity and an owner name are checked without a server. Most of
 * the cases are about missing, unknown or senseless input, where the rules fall back to a usable
 * value and do not fail.
 */
#include "platform/x11/window_rules.h"

#include <gtest/gtest.h>

using namespace glimso;

// The order of the types matters: a list starting with DOCK leaves the window out even though
// NORMAL follows. No type, or none that is known, gives the normal layer, while nullopt means the
// window is not listed.
TEST(WindowRules, WindowTypesGiveTheLayerOrLeaveTheWindowOut)
{
    const struct {
        std::vector<std::string_view> types;
        std::optional<WindowLayer> layer;
    } cases[] = {
        {{}, WindowLayer::normal},
        {{"_NET_WM_WINDOW_TYPE_NORMAL"}, WindowLayer::normal},
        {{"_NET_WM_WINDOW_TYPE_DIALOG"}, WindowLayer::normal},
        {{"_NET_WM_WINDOW_TYPE_UTILITY"}, WindowLayer::normal},
        {{"_NET_WM_WINDOW_TYPE_POPUP_MENU"}, WindowLayer::menu},
        {{"_NET_WM_WINDOW_TYPE_DROPDOWN_MENU"}, WindowLayer::menu},
        {{"_NET_WM_WINDOW_TYPE_COMBO"}, WindowLayer::menu},
        {{"_NET_WM_WINDOW_TYPE_DOCK"}, std::nullopt},
        {{"_NET_WM_WINDOW_TYPE_DESKTOP"}, std::nullopt},
        {{"_NET_WM_WINDOW_TYPE_TOOLTIP"}, std::nullopt},
        {{"_NET_WM_WINDOW_TYPE_NOTIFICATION"}, std::nullopt},
        // Unknown names are skipped; the first known one decides.
        {{"_KDE_NET_WM_WINDOW_TYPE_OVERRIDE", "", "_NET_WM_WINDOW_TYPE_DROPDOWN_MENU",
          "_NET_WM_WINDOW_TYPE_NORMAL"},
         WindowLayer::menu},
        {{"_NET_WM_WINDOW_TYPE_DOCK", "_NET_WM_WINDOW_TYPE_NORMAL"}, std::nullopt},
        {{"SOMETHING_ELSE"}, WindowLayer::normal},
    };
    for (const auto& c : cases) {
        // front() may not be called on an empty list, so that case gets a label of its own.
        const std::string label = c.types.empty() ? "none" : std::string(c.types.front());
        EXPECT_EQ(layerForWindowTypes(c.types), c.layer) << label;
    }
}

// The kind is separate from the layer: dialogs and utility windows share the normal layer but
// differ here. Unknown names are skipped in the same way.
TEST(WindowRules, WindowTypesGiveTheDeclaredKind)
{
    const struct {
        std::vector<std::string_view> types;
        WindowKind kind;
    } cases[] = {
        {{}, WindowKind::normal},
        {{"_NET_WM_WINDOW_TYPE_DIALOG"}, WindowKind::dialog},
        {{"_NET_WM_WINDOW_TYPE_UTILITY"}, WindowKind::utility},
        {{"_NET_WM_WINDOW_TYPE_TOOLBAR"}, WindowKind::toolbar},
        {{"_NET_WM_WINDOW_TYPE_POPUP_MENU"}, WindowKind::menu},
        {{"_NET_WM_WINDOW_TYPE_SPLASH"}, WindowKind::other},
        {{"_KDE_NET_WM_WINDOW_TYPE_OVERRIDE", "_NET_WM_WINDOW_TYPE_DIALOG",
          "_NET_WM_WINDOW_TYPE_NORMAL"},
         WindowKind::dialog},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kindForWindowTypes(c.types), c.kind) << (c.types.empty() ? "none" : c.types.front());
}

// Extents are given as left, right, top, bottom. Decorations grow the rectangle and shadows shrink
// it: with shadows 20, 20, 15, 25 the client at 100,130 moves to 120,145 and 400 × 300 becomes 360
// × 260. Shadows of 300 on both sides would make the width 400 - 600, below zero, so they are
// ignored.
TEST(WindowRules, VisibleRectangleAddsDecorationsAndRemovesClientShadows)
{
    const QRect client(100, 130, 400, 300);
    EXPECT_EQ(visibleWindowRect(client, {}, {}), client);
    // x = 100 - 1, y = 130 - 29, width = 400 + 1 + 1, height = 300 + 29 + 1.
    EXPECT_EQ(visibleWindowRect(client, {1, 1, 29, 1}, {}), QRect(99, 101, 402, 330));
    // A toolkit that draws its own frame with a 20-px shadow and no window-manager frame.
    EXPECT_EQ(visibleWindowRect(client, {}, {20, 20, 15, 25}), QRect(120, 145, 360, 260));
    // Nonsense that would leave nothing keeps the client's own rectangle.
    EXPECT_EQ(visibleWindowRect(client, {}, {300, 300, 0, 0}), client);
}

TEST(WindowRules, ExtentsNeedFourValues)
{
    const uint32_t four[] = {1, 2, 3, 4};
    const FrameExtents e = FrameExtents::fromProperty(four, 4);
    EXPECT_EQ(std::tie(e.left, e.right, e.top, e.bottom), std::make_tuple(1, 2, 3, 4));
    // Three values give all zeros, not a partly filled result.
    const FrameExtents none = FrameExtents::fromProperty(four, 3);
    EXPECT_EQ(none.left + none.right + none.top + none.bottom, 0);
    EXPECT_EQ(FrameExtents::fromProperty(nullptr, 4).left, 0);
}

TEST(WindowRules, OpacityIsAFractionOfTheFullValue)
{
    // A window without the property counts as fully opaque.
    EXPECT_EQ(opacityFromProperty(std::nullopt), 1.0);
    EXPECT_EQ(opacityFromProperty(0xffffffffu), 1.0);
    EXPECT_EQ(opacityFromProperty(0u), 0.0);
    // 0x7fffffff is just under half of 0xffffffff, so the result is compared with a tolerance.
    EXPECT_NEAR(opacityFromProperty(0x7fffffffu), 0.5, 1e-6);
}

// The arguments are the desktop entry's name, the process name, the command and the window class,
// and the first usable one wins. "gtk3-widget-fac" has exactly 15 characters and the command's
// file name begins with it, so the longer name is taken.
TEST(WindowRules, OwnerNamePrefersTheDesktopEntryThenTheProcess)
{
    EXPECT_EQ(ownerName("Widget Factory", "gtk3-widget-fac", "/usr/bin/gtk3-widget-factory",
                        "Gtk3-widget-factory"),
              "Widget Factory");
    // The kernel's name is cut at 15 characters; the command's file name is whole.
    EXPECT_EQ(ownerName("", "gtk3-widget-fac", "/usr/bin/gtk3-widget-factory", "X"),
              "gtk3-widget-factory");
    EXPECT_EQ(ownerName("", "xclock", "xclock", "XClock"), "xclock");
    // A 15-character name is kept when the command does not continue it.
    EXPECT_EQ(ownerName("", "abcdefghijklmno", "/bin/sh", ""), "abcdefghijklmno");
    EXPECT_EQ(ownerName("", "", "", "XTerm"), "XTerm");
    EXPECT_EQ(ownerName("", "", "", ""), "");
}

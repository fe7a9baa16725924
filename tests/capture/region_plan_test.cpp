/*
 * Checks how RegionPlan turns a remembered region, a free rectangle, a screen index or a window
 * into one selection and the index of the display it lies on. Inputs are laid over two displays
 * that touch at x = 1000, so the expected cuts can be worked out by hand. An empty result means
 * there is nothing to capture.
 */
#include "capture/region_plan.h"

#include <gtest/gtest.h>

using namespace glimso;

namespace {

const std::vector<Rect> kTwoDisplays{Rect(0, 0, 1000, 800), Rect(1000, 0, 1200, 900)};

WindowInfo window(uint32_t id, Rect rect) { return WindowInfo{id, rect, 42, "Editor"}; }

} // namespace

TEST(RegionPlan, TheLastRegionKeepsItsWindowOnlyWhereTheWindowStillIs)
{
    const WindowInfo editor = window(7, Rect(100, 100, 400, 300));
    LastRegion region;
    region.rect = Rect(120, 130, 200, 50);
    region.windowID = 7;
    region.windowRect = editor.rect;

    const auto same = RegionPlan::forLastRegion(region, kTwoDisplays, {editor});
    ASSERT_TRUE(same);
    EXPECT_EQ(same->selection, (Selection{region.rect, editor}));
    EXPECT_EQ(same->display, 0u);

    struct Case {
        const char* name;
        WindowInfo now;
    } cases[] = {
        {"moved by one point", window(7, Rect(101, 100, 400, 300))},
        {"resized", window(7, Rect(100, 100, 400, 301))},
        {"another window at the same place", window(8, editor.rect)},
    };
    // Both the id and the frame have to match: one point more in height, 300 to 301, drops the
    // window while the region itself is kept.
    for (const Case& c : cases) {
        const auto target = RegionPlan::forLastRegion(region, kTwoDisplays, {c.now});
        ASSERT_TRUE(target) << c.name;
        EXPECT_EQ(target->selection, (Selection{region.rect, std::nullopt})) << c.name;
    }
}

TEST(RegionPlan, ARegionIsCutToTheDisplayHoldingMostOfItOrRefusedWhenOnNone)
{
    // 300 points on the first display, 500 on the second: the second wins.
    const auto straddling = RegionPlan::forRegion(Rect(700, 10, 800, 100), kTwoDisplays);
    ASSERT_TRUE(straddling);
    EXPECT_EQ(straddling->display, 1u);
    // The region spans x 700 to 1500, so the part right of 1000 is 500 wide.
    EXPECT_EQ(straddling->selection.rect, Rect(1000, 10, 500, 100));
    EXPECT_FALSE(straddling->selection.window);

    // Fractions grow outward to whole points.
    EXPECT_EQ(RegionPlan::forRegion(Rect(10.5, 20.25, 99.2, 49.5), kTwoDisplays)->selection.rect,
              Rect(10, 20, 100, 50));

    EXPECT_FALSE(RegionPlan::forRegion(Rect(-500, -500, 100, 100), kTwoDisplays));
    EXPECT_FALSE(RegionPlan::forRegion(Rect(10, 10, 0, 100), kTwoDisplays));
    LastRegion gone;
    gone.rect = Rect(3000, 0, 100, 100);
    EXPECT_FALSE(RegionPlan::forLastRegion(gone, kTwoDisplays, {}));
}

TEST(RegionPlan, ScreensByIndexAndWindowsByTheirVisiblePart)
{
    EXPECT_EQ(RegionPlan::forScreen(1, kTwoDisplays)->selection.rect, kTwoDisplays[1]);
    EXPECT_FALSE(RegionPlan::forScreen(2, kTwoDisplays));
    // A negative index has to be refused before it is used as an unsigned one.
    EXPECT_FALSE(RegionPlan::forScreen(-1, kTwoDisplays));

    const WindowInfo hanging = window(9, Rect(-50, 700, 300, 200));
    const auto target = RegionPlan::forWindow(hanging, kTwoDisplays);
    ASSERT_TRUE(target);
    // The window spans x -50 to 250 and y 700 to 900, and the display ends at y = 800, which
    // leaves 250 by 100. The window in the selection keeps its uncut frame.
    EXPECT_EQ(target->selection.rect, Rect(0, 700, 250, 100));
    EXPECT_EQ(target->selection.window, hanging);
}

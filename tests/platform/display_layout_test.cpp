/*
 * Feeds hand-written monitor lists to the X11 layout functions, so no X server is needed. Monitors
 * come in pixels and displays leave in points, with the main display first.
 */
#include "platform/x11/display_layout.h"

#include <gtest/gtest.h>

using namespace glimso;

TEST(DisplayLayout, PrimaryComesFirstInPoints)
{
    const std::vector<X11Monitor> monitors{
        {71, QRect(0, 0, 1280, 1024), "DP-1", false},
        {72, QRect(1280, 0, 3840, 2160), "HDMI-1", true},
    };
    // Every pixel value is divided by the scale of 2: the primary's x of 1280 becomes 640 and its
    // 3840 by 2160 become 1920 by 1080.
    const auto displays = displaysFrom(monitors, QRect(0, 0, 5120, 2160), 2);
    ASSERT_EQ(displays.size(), 2u);
    EXPECT_EQ(displays[0], (DisplayInfo{72, Rect(640, 0, 1920, 1080), 2, "HDMI-1", true}));
    EXPECT_EQ(displays[1], (DisplayInfo{71, Rect(0, 0, 640, 512), 2, "DP-1", false}));
}

TEST(DisplayLayout, WithoutPrimaryTheTopLeftMonitorIsMain)
{
    // The top-left monitor is listed second, so position and not list order has to make it the
    // main one. The monitor of zero size is dropped, which leaves two displays.
    const std::vector<X11Monitor> monitors{
        {2, QRect(800, 0, 640, 480), {}, false},
        {1, QRect(0, 0, 800, 600), {}, false},
        {3, QRect(0, 600, 0, 0), {}, false}, // switched off
    };
    const auto displays = displaysFrom(monitors, QRect(0, 0, 1440, 600), 1);
    ASSERT_EQ(displays.size(), 2u);
    EXPECT_EQ(displays[0].id, 1u);
    EXPECT_TRUE(displays[0].primary);
    EXPECT_EQ(displays[1].rect, Rect(800, 0, 640, 480));
    EXPECT_FALSE(displays[1].primary);
}

TEST(DisplayLayout, NoMonitorsMeansTheRootIsOneDisplay)
{
    const auto displays = displaysFrom({}, QRect(0, 0, 1920, 1080), 1);
    ASSERT_EQ(displays.size(), 1u);
    EXPECT_EQ(displays[0], (DisplayInfo{1, Rect(0, 0, 1920, 1080), 1, {}, true}));
    EXPECT_TRUE(displaysFrom({}, QRect(), 1).empty());
}

// Going to pixels rounds the edges, not the size. At scale 1, x from 0.5 to 10.7 becomes 1 to 11,
// a width of 10, while y from 1.4 to 11.6 becomes 1 to 12, a height of 11.
TEST(DisplayLayout, PointsAndPixelsRoundTrip)
{
    EXPECT_EQ(pointsFromPixels(QRect(10, 20, 300, 150), 1.5), Rect(10 / 1.5, 20 / 1.5, 200, 100));
    // Points keep their fractions, 7 / 1.5 being 4.67, and that is what lets odd pixel values come
    // back exactly.
    EXPECT_EQ(pixelsFromPoints(pointsFromPixels(QRect(7, 9, 1919, 1081), 1.5), 1.5),
              QRect(7, 9, 1919, 1081));
    // Edges round to the nearest pixel, halves away from zero.
    EXPECT_EQ(pixelsFromPoints(Rect(0.5, 1.4, 10.2, 10.2), 1), QRect(1, 1, 10, 11));
    EXPECT_EQ(pixelsFromPoints(Rect(-10, -10, 5, 5), 2), QRect(-20, -20, 10, 10));
    EXPECT_TRUE(pixelsFromPoints(Rect::null(), 1).isNull());
}

TEST(DisplayLayout, XineramaWinsOnlyWithMoreHeads)
{
    const std::vector<X11Monitor> one{{5, QRect(0, 0, 1440, 600), "screen", true}};
    const std::vector<X11Monitor> two{{1, QRect(0, 0, 640, 480), {}, true},
                                      {2, QRect(640, 0, 800, 600), {}, false}};
    EXPECT_EQ(chooseMonitors(one, two).size(), 2u);
    // With fewer heads in the second list the first one stays, as id 1 shows; an empty list on
    // either side yields to the other.
    EXPECT_EQ(chooseMonitors(two, one).front().id, 1u);
    EXPECT_EQ(chooseMonitors(one, {}).front().id, 5u);
    EXPECT_EQ(chooseMonitors({}, one).front().id, 5u);
    EXPECT_TRUE(chooseMonitors({}, {}).empty());
}

/*
 * Checks the steps that turn a pick on a frozen display into a picture: the rectangle to capture
 * and its focus, the crop in pixels, the app's name, the menu shot that fits and its mask.
 * Displays, windows and shots are built by hand and passed straight to the functions, so no
 * platform or session takes part.
 */
#include "capture/capture_plan.h"

#include "core/image.h"

#include <gtest/gtest.h>

using namespace glimso;

namespace {
// The image measures the rect times the scale, so 1000 × 800 points at 1.5 give 1500 × 1200
// pixels, the bounds that crops are cut to.
FrozenDisplay display(Rect rect, double scale)
{
    return {1, rect, makeImage(int(rect.width() * scale), int(rect.height() * scale))};
}
} // namespace

TEST(CapturePlan, WidensToTheVisibleWindowOnlyForAPickWellInsideIt)
{
    const FrozenDisplay d = display(Rect(0, 0, 1000, 800), 2);
    const WindowInfo window{7, Rect(100, 100, 600, 1000), 42, "Files"}; // runs off the bottom
    const Rect visible(100, 100, 600, 700);
    // The visible part ends at the display's edge, so it is 700 high, not 1000. The third pick
    // covers 640 of those 700, about 91 %, and is therefore not widened.
    const struct {
        Rect pick;
        bool widen;
        Rect capture;
        std::optional<Rect> focus;
    } cases[] = {
        {Rect(200, 200, 50, 20), true, visible, Rect(200, 200, 50, 20)},
        {Rect(200, 200, 50, 20), false, Rect(200, 200, 50, 20), std::nullopt},
        {Rect(100, 100, 600, 640), true, Rect(100, 100, 600, 640), std::nullopt}, // ≥ 90 %
        {Rect(50, 200, 100, 20), true, Rect(50, 200, 100, 20), std::nullopt},     // sticks out
    };
    for (const auto& c : cases) {
        const CaptureContext ctx = CapturePlan::context({c.pick, window}, d, c.widen);
        EXPECT_EQ(ctx.captureRect, c.capture);
        EXPECT_EQ(ctx.focus, c.focus);
        EXPECT_EQ(ctx.scale, 2);
    }
    EXPECT_EQ(CapturePlan::context({Rect(200, 200, 50, 20), std::nullopt}, d, true).focus, std::nullopt);
}

TEST(CapturePlan, CropIsOutwardIntegralPixelsInsideTheImage)
{
    const FrozenDisplay d = display(Rect(-1000, 0, 1000, 800), 1.5);
    // The left edge is 9.8 points into the display, or 14.7 pixels, rounded down to 14. The right
    // edge, at 164.7, is rounded up to 165, which makes the width 151.
    EXPECT_EQ(CapturePlan::cropInPixels(Rect(-990.2, 10.5, 100, 50), d), QRect(14, 15, 151, 76));
    EXPECT_EQ(CapturePlan::cropInPixels(Rect(-20, 790, 100, 100), d), QRect(1470, 1185, 30, 15));
    EXPECT_TRUE(CapturePlan::cropInPixels(Rect(10, 10, 100, 100), d).isEmpty());
}

TEST(CapturePlan, AppAndMenuShotOfAPick)
{
    const std::vector<WindowInfo> windows{{1, Rect(0, 0, 300, 300), 5, "Front"}, {2, Rect(0, 0, 900, 900), 6, "Back"}};
    EXPECT_EQ(CapturePlan::appFor({Rect(10, 10, 20, 20), windows[1]}, windows), "Back");
    // Without a window of its own, the pick takes the first one in the list that lies under it, so
    // the order of the list matters.
    EXPECT_EQ(CapturePlan::appFor({Rect(10, 10, 20, 20), std::nullopt}, windows), "Front");
    EXPECT_EQ(CapturePlan::appFor({Rect(950, 10, 20, 20), std::nullopt}, windows), std::nullopt);

    std::vector<MenuShot> shots{{9, Rect(100.4, 100, 200, 300), QImage()}, {8, Rect(500, 500, 100, 100), QImage()}};
    // Edges may differ a little: 2 points off still match, 3 points off do not.
    EXPECT_EQ(CapturePlan::matchingShot(Rect(502, 498, 99, 101), shots), 1u);
    EXPECT_EQ(CapturePlan::matchingShot(Rect(100, 100, 201, 300), shots), 0u);
    EXPECT_EQ(CapturePlan::matchingShot(Rect(503, 500, 100, 100), shots), std::nullopt);
}

TEST(CapturePlan, AMenuMaskMakesTheOutsideTransparent)
{
    QImage crop = makeImage(40, 20);
    crop.fill(Qt::red);
    // Half the crop's size, so it has to be scaled up: crop pixel 20,10 falls on 10,5 here, which
    // is white.
    QImage mask(20, 10, QImage::Format_Grayscale8);
    mask.fill(0);
    for (int y = 2; y < 8; ++y)
        for (int x = 2; x < 18; ++x) mask.setPixel(x, y, qRgb(255, 255, 255));
    const QImage out = CapturePlan::masked(crop, mask);
    EXPECT_EQ(qAlpha(out.pixel(1, 1)), 0);
    EXPECT_EQ(out.pixelColor(20, 10), QColor(Qt::red));
}

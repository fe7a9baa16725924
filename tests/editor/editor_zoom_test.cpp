#include "editor/editor_zoom.h"

#include <gtest/gtest.h>
#include <cmath>

namespace glimso {
namespace {

using EditorZoom::View;

TEST(EditorZoom, ZoomKeepsTheImagePointUnderThePointer)
{
    const Size canvas{800, 600};
    const Size image{4000, 3000};
    struct Case {
        View from;
        double scale;
        Point anchor;
    };
    const Case cases[] = {
        {{0.19, {20, 15}, true}, 0.5, {400, 300}},
        {{0.5, {-300, -200}, false}, 1.0, {123, 456}},
        {{1.0, {-1000, -900}, false}, 0.8, {700, 50}},
        {{2.0, {-3000, -2000}, false}, 4.0, {10, 590}},
    };
    for (const auto& c : cases) {
        const Point before = EditorZoom::imagePoint(c.from, c.anchor, image);
        const View to = EditorZoom::zoomAbout(c.from, c.scale, c.anchor, canvas, image, 1);
        EXPECT_DOUBLE_EQ(to.scale, c.scale);
        EXPECT_FALSE(to.fit);
        const Point after = EditorZoom::imagePoint(to, c.anchor, image);
        EXPECT_NEAR(after.x, before.x, 1e-9) << c.scale;
        EXPECT_NEAR(after.y, before.y, 1e-9) << c.scale;
    }
}

TEST(EditorZoom, AnImageSmallerThanTheCanvasStaysCentred)
{
    const View v = EditorZoom::zoomAbout({1, {12, 12}, false}, 0.5, {0, 0}, {800, 600}, {400, 200}, 1);
    EXPECT_DOUBLE_EQ(v.origin.x, 300);
    EXPECT_DOUBLE_EQ(v.origin.y, 250);
}

TEST(EditorZoom, PanningStopsAtTheMargin)
{
    const Size canvas{800, 600};
    const Size image{2000, 2000};
    const View start{1, {-100, -100}, false};
    EXPECT_EQ(EditorZoom::panned(start, 5000, 5000, canvas, image).origin, (Point{12, 12}));
    EXPECT_EQ(EditorZoom::panned(start, -5000, -5000, canvas, image).origin, (Point{800 - 12 - 2000, 600 - 12 - 2000}));
    EXPECT_EQ(EditorZoom::panned(start, 30, -40, canvas, image).origin, (Point{-70, -140}));
}

TEST(EditorZoom, ZoomStaysWithinItsLimits)
{
    const View v{1, {0, 0}, false};
    EXPECT_DOUBLE_EQ(EditorZoom::zoomAbout(v, 1000, {0, 0}, {800, 600}, {100, 100}, 2).scale, EditorZoom::kMaxZoom / 2);
    EXPECT_DOUBLE_EQ(EditorZoom::zoomAbout(v, 1e-6, {0, 0}, {800, 600}, {100, 100}, 1).scale, EditorZoom::kMinZoom);
}

TEST(EditorZoom, StepsPassThroughOneHundredPercent)
{
    struct Case {
        double scale, dpr, in, out;
    };
    const Case cases[] = {
        {1.0, 1, 1.25, 0.8},
        {0.5, 2, 1.25 / 2, 0.8 / 2},
        {0.9, 1, 1.0, 0.8},
        {1.1, 1, 1.25, 1.0},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(EditorZoom::stepIn(c.scale, c.dpr), c.in, 1e-9) << c.scale;
        EXPECT_NEAR(EditorZoom::stepOut(c.scale, c.dpr), c.out, 1e-9) << c.scale;
    }
}

TEST(EditorZoom, TheInitialViewFitsUnlessTextWouldBeUnreadable)
{
    struct Case {
        const char* what;
        Size canvas, image;
        double dpr;
        bool fit;
        double scale; // view points per image pixel
        double originY;
    };
    const Case cases[] = {
        // A small capture is fitted (enlarged), as it always was.
        {"small", {624, 424}, {144, 34}, 1, true, 600.0 / 144, 212 - 34 * 600.0 / 144 / 2},
        // A screen-sized one fits at a readable zoom.
        {"screen", {1024, 640}, {1920, 1200}, 1, true, 616.0 / 1200, 12},
        // A tall scrolling capture that fits the width opens at 100 %, from the top.
        {"tall", {900, 700}, {694, 5210}, 1, false, 1, 12},
        // On a 2× screen 100 % is half a point per pixel.
        {"tall, 2x", {600, 700}, {694, 5210}, 2, false, 0.5, 12},
        // Wider than the canvas: as wide as the canvas, even where that is small.
        {"tall and wide", {600, 700}, {1200, 20000}, 1, false, 576.0 / 1200, 12},
        // So wide that even its width cannot be read: fitted.
        {"panorama", {600, 400}, {40000, 800}, 1, true, 576.0 / 40000, 200 - 800 * 576.0 / 40000 / 2},
    };
    for (const auto& c : cases) {
        const View v = EditorZoom::initialView(c.canvas, c.image, c.dpr);
        EXPECT_EQ(v.fit, c.fit) << c.what;
        EXPECT_NEAR(v.scale, c.scale, 1e-9) << c.what;
        EXPECT_NEAR(v.origin.y, c.originY, 1e-9) << c.what;
        // Horizontally centred whenever the image is narrower than the canvas.
        if (c.image.width * v.scale + 24 <= c.canvas.width)
            EXPECT_NEAR(v.origin.x, (c.canvas.width - c.image.width * v.scale) / 2, 1e-9) << c.what;
    }
}

TEST(EditorZoom, ViewPointsMapToImagePixels)
{
    const View v{2, {-100, 50}, false};
    EXPECT_EQ(EditorZoom::imagePoint(v, {100, 250}, {400, 400}), (Point{100, 100}));
    EXPECT_EQ(EditorZoom::imagePoint(v, {-1000, -1000}, {400, 400}), (Point{0, 0}));
    EXPECT_EQ(EditorZoom::imagePoint(v, {1e9, 1e9}, {400, 400}), (Point{400, 400}));
}

} // namespace
} // namespace glimso

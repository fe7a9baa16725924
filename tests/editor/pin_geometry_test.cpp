/*
 * Checks the arithmetic of a pin's frame without opening a window. Each case builds a PinGeometry
 * from an image size and a scale, in most cases with a top-left position too, applies wheel
 * notches and reads back the frame and zoom. Zoom is relative to the opening size, so 1 means the
 * frame as first built.
 */
#include "editor/pin_geometry.h"

#include <gtest/gtest.h>

using namespace glimso;

TEST(PinGeometry, OpensAtOneImagePixelPerDevicePixel)
{
    struct Row { Size image; double scale; Size frame; };
    const Row rows[] = {
        {{200, 100}, 1, {200, 100}},
        {{200, 100}, 2, {100, 50}},
        {{300, 150}, 1.5, {200, 100}},
        // A broken scale counts as 1.
        {{200, 100}, 0, {200, 100}},
        {{200, 100}, -3, {200, 100}},
    };
    for (const Row& row : rows) {
        const PinGeometry pin(row.image, row.scale, {40, 30});
        EXPECT_EQ(pin.frame(), Rect(Point{40, 30}, row.frame)) << row.image.width << " at " << row.scale;
        EXPECT_EQ(pin.zoom(), 1);
    }
}

TEST(PinGeometry, WheelZoomKeepsThePointUnderThePointer)
{
    struct Row { Point pointer; double notches; };
    const Row rows[] = {{{100, 80}, 1}, {{100, 80}, -2}, {{10, 10}, 3}, {{299, 179}, -1}, {{150, 105}, 0.5}};
    for (const Row& row : rows) {
        PinGeometry pin({400, 200}, 2, {100, 80});
        const Rect before = pin.frame();
        // The pointer's place is kept as a fraction of the frame, which zooming must not change.
        // For pointer (150, 105) the frame starts at (100, 80) and measures 200 by 100, so both
        // fractions are 0.25. Pointer (10, 10) lies outside and gives -0.45 across, which must
        // hold as well.
        const double fx = (row.pointer.x - before.x()) / before.width();
        const double fy = (row.pointer.y - before.y()) / before.height();
        pin.zoomAbout(row.pointer, row.notches);
        const Rect after = pin.frame();
        EXPECT_NEAR(pin.zoom(), std::pow(PinGeometry::kWheelStep, row.notches), 1e-9);
        EXPECT_NEAR(after.x() + fx * after.width(), row.pointer.x, 1e-9);
        EXPECT_NEAR(after.y() + fy * after.height(), row.pointer.y, 1e-9);
        EXPECT_NEAR(after.width() / after.height(), 2, 1e-9);
    }
}

TEST(PinGeometry, ZoomStaysInItsRangeAndResets)
{
    PinGeometry pin({400, 200}, 1, {0, 0});
    pin.zoomAbout({10, 10}, 100);
    // Exact equality works here because a hundred notches overshoot the limit, so the result is
    // the limit itself and not a computed power.
    EXPECT_EQ(pin.zoom(), PinGeometry::kMaxZoom);
    pin.zoomAbout({10, 10}, -100);
    EXPECT_EQ(pin.zoom(), PinGeometry::kMinZoom);
    pin.resetZoom({20, 5});
    EXPECT_EQ(pin.zoom(), 1);
    EXPECT_EQ(pin.frame().size(), (Size{400, 200}));

    // A thin image stops shrinking while its short side is still within reach.
    PinGeometry thin({1000, 20}, 1);
    thin.zoomAbout({0, 0}, -100);
    EXPECT_NEAR(thin.frame().height(), PinGeometry::kMinSide, 1e-9);
    // One that is already smaller is never shrunk, but still zooms in.
    PinGeometry tiny({4, 4}, 1);
    tiny.zoomAbout({0, 0}, -1);
    EXPECT_EQ(tiny.zoom(), 1);
    tiny.zoomAbout({0, 0}, 1);
    EXPECT_GT(tiny.zoom(), 1);
    // Nothing, or not a number, changes nothing.
    PinGeometry same({400, 200}, 1, {3, 4});
    same.zoomAbout({0, 0}, 0);
    same.zoomAbout({0, 0}, std::nan(""));
    EXPECT_EQ(same.frame(), Rect(3, 4, 400, 200));
}

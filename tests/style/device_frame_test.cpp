/*
 * Checks how a picture is framed as a browser window or a laptop, first as lengths and rectangles,
 * then as pixels. The geometry tests work out the frame's parts from the picture's size and a
 * scale, and hold outputSize to the same numbers. The render tests sample points derived from
 * those rectangles, mostly for 1000 x 600 at scale 2, so a changed length in the geometry also
 * moves the points to sample. Input that can't be framed must come back as the same image with its
 * size unchanged.
 */
#include "style/device_frame.h"

#include "core/image.h"
#include "core/pixel_test_support.h"

#include <QColor>
#include <QImage>
#include <gtest/gtest.h>
#include <limits>

using namespace glimso;
using namespace glimso::DeviceFrame;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

QImage filled(int w, int h, QColor colour)
{
    QImage image = makeImage(w, h);
    image.fill(colour);
    return image;
}

QColor grey(double g) { return QColor::fromRgbF(g, g, g); }

using test::expectColourNear;

// Compares component by component, so a failure tells which one is off. The 1e-9 slack absorbs
// binary rounding in products such as 0.14 * 1216 = 170.24.
void expectRect(const QRectF& actual, const QRectF& expected)
{
    EXPECT_NEAR(actual.x(), expected.x(), 1e-9);
    EXPECT_NEAR(actual.y(), expected.y(), 1e-9);
    EXPECT_NEAR(actual.width(), expected.width(), 1e-9);
    EXPECT_NEAR(actual.height(), expected.height(), 1e-9);
}

} // namespace

TEST(DeviceFrame, BrowserGeometryOfTheWorkedExample)
{
    // The toolbar is 38 * 2 = 76 high and sits on top of the picture, so the output grows from 600
    // to 676 while the width stays 1000.
    const BrowserGeometry g = browserGeometry(QSizeF(1000, 600), 2);
    EXPECT_EQ(g.output, QSizeF(1000, 676));
    EXPECT_EQ(g.toolbarHeight, 76);
    expectRect(g.picture, QRectF(0, 76, 1000, 600));
    expectRect(g.window.rect, QRectF(0, 0, 1000, 676));
    EXPECT_EQ(g.window.radius, 20);
    // Dots 22 wide start 36 apart; centred in the toolbar they begin at y = (76 - 22) / 2 = 27.
    const double dotX[] = {28, 64, 100};
    for (int i = 0; i < 3; ++i) expectRect(g.dots[i], QRectF(dotX[i], 27, 22, 22));
    ASSERT_TRUE(g.addressBar);
    // Half the picture's width, centred both ways: x = (1000 - 500) / 2 = 250 and y = (76 - 44) /
    // 2 = 16.
    expectRect(g.addressBar->rect, QRectF(250, 16, 500, 44));
    EXPECT_EQ(g.addressBar->radius, 12);
    // The separator covers the toolbar's own last 2 units, 76 - 2 = 74, so it adds nothing to the
    // output height.
    expectRect(g.separator, QRectF(0, 74, 1000, 2));
}

TEST(DeviceFrame, BrowserToolbarBarAndSeparatorFollowTheScaleAndWidth)
{
    const struct { double w, h, scale, toolbar, outputHeight; bool bar; double separator; } cases[] = {
        {300, 200, 1, 38, 238, true, 1},
        {150, 200, 1, 38, 238, false, 1},   // bar width min(-10, 75) is not above 40
        {201, 100, 1, 38, 138, true, 1},    // min(41, 100.5) = 41 > 40
        {200, 100, 1, 38, 138, false, 1},   // exactly 40: left out
        {300, 200, 1.25, 48, 248, true, 1.25},  // 47.5 rounds up
        {300, 200, 0.5, 19, 219, true, 1},  // separator never thinner than a pixel
        {1000, 600, 2, 76, 676, true, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " wide at scale " << c.scale);
        const BrowserGeometry g = browserGeometry(QSizeF(c.w, c.h), c.scale);
        EXPECT_EQ(g.toolbarHeight, c.toolbar);
        EXPECT_EQ(g.output, QSizeF(c.w, c.outputHeight));
        EXPECT_EQ(g.addressBar.has_value(), c.bar);
        // The thickness is measured up from the rounded toolbar height: at scale 1.25 the line
        // starts at 48 - 1.25 = 46.75.
        expectRect(g.separator, QRectF(0, c.toolbar - c.separator, c.w, c.separator));
        // A size asked for without drawing must equal the geometry's output.
        EXPECT_EQ(outputSize(QSizeF(c.w, c.h), DeviceFrameKind::browser, c.scale), g.output);
    }
}

TEST(DeviceFrame, LaptopGeometryOfTheWorkedExample)
{
    // Bezel and margin count twice across, the bezel twice and the base once down: 1000 + 2 * 28 +
    // 2 * 80 = 1216 and 600 + 2 * 28 + 32 = 688.
    const LaptopGeometry g = laptopGeometry(QSizeF(1000, 600), 2);
    EXPECT_EQ(g.bezel, 28);
    EXPECT_EQ(g.baseHeight, 32);
    EXPECT_EQ(g.sideMargin, 80);
    EXPECT_EQ(g.output, QSizeF(1216, 688));
    expectRect(g.lid.rect, QRectF(80, 0, 1056, 656));
    EXPECT_EQ(g.lid.radius, 36);
    expectRect(g.picture, QRectF(108, 28, 1000, 600));
    expectRect(g.base.rect, QRectF(0, 656, 1216, 32));
    EXPECT_EQ(g.base.radius, 16);
    // The notch is 14 % of the output's width and centred on the seam between lid and base: x =
    // (1216 - 170.24) / 2 = 522.88 and y = 656 - 22.4 / 2 = 644.8.
    expectRect(g.notch.rect, QRectF(522.88, 644.8, 170.24, 22.4));
    EXPECT_NEAR(g.notch.radius, 9.6, 1e-9);
    // Only the notch's lower part, down to 667.2, lies inside the base.
    expectRect(g.notch.rect.intersected(g.base.rect), QRectF(522.88, 656, 170.24, 11.2));
}

TEST(DeviceFrame, LaptopLengthsRoundHalvesAwayAndTheMarginFollowsTheWidth)
{
    // Bezel and base grow with the scale, but the margin is 8 % of the picture's width alone: 80
    // for a width of 1000 at scale 1 and at scale 2. Each length is rounded before it is added, so
    // 100 wide at 1.25 gives 100 + 2 * 18 + 2 * 8 = 152.
    const struct { double w, h, scale, bezel, base, margin; QSizeF output; } cases[] = {
        {1000, 600, 2, 28, 32, 80, {1216, 688}},
        {101, 50, 1, 14, 16, 8, {145, 94}},    // m = round(8.08)
        {100, 50, 1.25, 18, 20, 8, {152, 106}},  // b = round(17.5)
        {1000, 600, 1, 14, 16, 80, {1188, 644}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " wide at scale " << c.scale);
        const LaptopGeometry g = laptopGeometry(QSizeF(c.w, c.h), c.scale);
        EXPECT_EQ(g.bezel, c.bezel);
        EXPECT_EQ(g.baseHeight, c.base);
        EXPECT_EQ(g.sideMargin, c.margin);
        EXPECT_EQ(g.output, c.output);
        EXPECT_EQ(outputSize(QSizeF(c.w, c.h), DeviceFrameKind::laptop, c.scale), c.output);
    }
}

TEST(DeviceFrame, CornerRadiiNeverExceedHalfTheShorterSide)
{
    const struct { QRectF rect; double radius, fitted; } cases[] = {
        {{0, 0, 100, 50}, 10, 10},
        {{0, 0, 100, 50}, 30, 25},
        {{0, 0, 4, 50}, 9.6, 2},
        {{0, 0, 100, 50}, -3, 0},
    };
    // The radius is held between 0 and half the shorter side: 9.6 on a 4 x 50 rectangle becomes 2,
    // and -3 becomes 0.
    for (const auto& c : cases) EXPECT_EQ(fittedRadius(c.rect, c.radius), c.fitted);

    // A 1 x 1 picture: the lid (29 x 29) and notch (4.06 wide) get fully rounded ends.
    const LaptopGeometry tiny = laptopGeometry(QSizeF(1, 1), 1);
    // The side margin round(0.08) is 0 here, so the output is as wide as the lid, and the notch
    // takes its 14 % from 29.
    EXPECT_EQ(tiny.lid.radius, 14.5);
    EXPECT_NEAR(tiny.notch.radius, 0.14 * 29 / 2, 1e-9);
    // The window is 8 wide, so its usual radius of 20 at scale 2 drops to 4.
    const BrowserGeometry narrow = browserGeometry(QSizeF(8, 1), 2);
    EXPECT_EQ(narrow.window.radius, 4);
}

TEST(DeviceFrame, ReturnsTheVeryInputImageWhenThereIsNothingToFrame)
{
    const QImage image = filled(40, 30, Qt::red);
    const struct { const char* name; QImage input; DeviceFrameKind kind; double scale; } cases[] = {
        {"none", image, DeviceFrameKind::none, 2},
        {"NaN scale", image, DeviceFrameKind::browser, kNaN},
        {"zero scale", image, DeviceFrameKind::laptop, 0},
        {"negative scale", image, DeviceFrameKind::laptop, -1},
        {"too large", image, DeviceFrameKind::laptop, 1e7},
        {"null image", QImage(), DeviceFrameKind::browser, 2},
    };
    for (const auto& c : cases) {
        // Equal cache keys mean that both QImages share the same pixel data, which equal pixels
        // alone would not show.
        const QImage out = render(c.input, c.kind, c.scale);
        EXPECT_EQ(out.cacheKey(), c.input.cacheKey()) << c.name;
        EXPECT_EQ(outputSize(c.input.size(), c.kind, c.scale), QSizeF(c.input.size())) << c.name;
    }
}

TEST(DeviceFrame, BrowserFrameDrawsToolbarDotsBarAndRoundedPicture)
{
    const QImage out = render(filled(1000, 600, Qt::red), DeviceFrameKind::browser, 2);
    ASSERT_EQ(out.size(), QSize(1000, 676));
    EXPECT_EQ(qAlpha(out.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(out.pixel(999, 675)), 0);  // the picture's bottom corners too
    EXPECT_EQ(qAlpha(out.pixel(0, 675)), 0);
    expectColourNear(out, 180, 10, QColor::fromRgbF(0.93, 0.93, 0.94));
    // Dot centres: left edges 28, 64 and 100 plus the radius 11, in row 27 + 11 = 38.
    for (int x : {39, 75, 111}) expectColourNear(out, x, 38, grey(0.72));
    expectColourNear(out, 500, 38, grey(1.0));
    expectColourNear(out, 500, 20, grey(1.0));
    expectColourNear(out, 500, 12, QColor::fromRgbF(0.93, 0.93, 0.94));
    expectColourNear(out, 500, 74, grey(0.8));
    expectColourNear(out, 500, 75, grey(0.8));
    expectColourNear(out, 500, 73, QColor::fromRgbF(0.93, 0.93, 0.94));
    // Row 76 is the picture's first row. From here on the colour must match exactly, as the
    // picture is neither scaled nor blended away from the rounded corners.
    expectColourNear(out, 500, 76, Qt::red, 0);
    expectColourNear(out, 500, 675, Qt::red, 0);
    expectColourNear(out, 0, 400, Qt::red, 0);
}

TEST(DeviceFrame, BrowserFrameLeavesOutTheBarOnNarrowPictures)
{
    const QImage out = render(filled(150, 100, Qt::red), DeviceFrameKind::browser, 1);
    ASSERT_EQ(out.size(), QSize(150, 138));
    // The middle of the toolbar, where a wider picture would have its white bar, shows plain
    // toolbar colour.
    expectColourNear(out, 75, 19, QColor::fromRgbF(0.93, 0.93, 0.94));
    expectColourNear(out, 19, 19, grey(0.72));  // the first dot is still there
}

TEST(DeviceFrame, LaptopFrameDrawsLidPictureBaseAndNotch)
{
    const QImage out = render(filled(1000, 600, Qt::red), DeviceFrameKind::laptop, 2);
    ASSERT_EQ(out.size(), QSize(1216, 688));
    const QColor lid = QColor::fromRgbF(0.11, 0.11, 0.12);
    EXPECT_EQ(qAlpha(out.pixel(40, 300)), 0);    // beside the lid
    EXPECT_EQ(qAlpha(out.pixel(1175, 300)), 0);
    EXPECT_EQ(qAlpha(out.pixel(81, 1)), 0);      // the lid's rounded corner
    EXPECT_EQ(qAlpha(out.pixel(0, 687)), 0);     // the base's rounded corner
    // Halfway across the left bezel, which runs from x = 80 to the picture at 108.
    expectColourNear(out, 94, 300, lid);
    expectColourNear(out, 608, 14, lid);
    expectColourNear(out, 608, 650, lid);        // the notch's hidden upper part
    expectColourNear(out, 108, 28, Qt::red, 0);  // square picture corners
    expectColourNear(out, 1107, 627, Qt::red, 0);
    expectColourNear(out, 608, 660, grey(0.55));
    // The base darkens from top to bottom.
    const int top = out.pixelColor(300, 656).red();
    // Row 687 is the base's last; its centre is half a row short of the gradient's end, which the
    // tolerance of 4 covers. Column 300 stays clear of the notch, which starts at 522.88.
    const int bottom = out.pixelColor(300, 687).red();
    EXPECT_NEAR(top, 0.86 * 255, 4);
    EXPECT_NEAR(bottom, 0.62 * 255, 4);
}

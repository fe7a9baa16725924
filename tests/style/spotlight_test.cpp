/*
 * Checks the effect that keeps a focus rectangle sharp and dims or blurs what lies around it. The
 * first tests cover the numbers derived from the amount and the focus: blur radius, dim opacity
 * and the hole's corner radius. The rest render small images and sample pixels inside and outside
 * the hole, including transparent areas, far-off rectangles and unusable input. When there is
 * nothing to do, render must return the image it was given.
 */
#include "style/spotlight.h"

#include "style_test_support.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace glimso;
using glimso::test::pixelNear;

TEST(Spotlight, BlurRadiusGrowsFrom4To30WithTheAmount)
{
    // The amount is held to 0..1 and mapped to 4 + 26 * amount, so 0.1 gives 6.6 and 0.5 gives 17.
    // NaN counts as 0, hence 4.
    const struct { double amount, radius; } cases[] = {
        {0.1, 6.6}, {1, 30}, {0.5, 17}, {0, 4}, {-2, 4}, {7, 30}, {NAN, 4},
    };
    for (const auto& c : cases) EXPECT_NEAR(Spotlight::blurRadius(c.amount), c.radius, 1e-9) << c.amount;
    EXPECT_DOUBLE_EQ(Spotlight::dimOpacity(0.5), 0.5);
    EXPECT_DOUBLE_EQ(Spotlight::dimOpacity(3), 1);
    // NaN must not reach the painter as an opacity; it means no dimming.
    EXPECT_DOUBLE_EQ(Spotlight::dimOpacity(NAN), 0);
}

TEST(Spotlight, HoleCornerRadiusIsAQuarterOfTheShorterSideAtMost8)
{
    EXPECT_DOUBLE_EQ(Spotlight::holeCornerRadius(Rect(0, 0, 10, 10)), 2.5);
    // A quarter of the shorter side would be 75, so the cap of 8 applies.
    EXPECT_DOUBLE_EQ(Spotlight::holeCornerRadius(Rect(0, 0, 400, 300)), 8);
    EXPECT_DOUBLE_EQ(Spotlight::holeCornerRadius(Rect(0, 0, 20, 100)), 5);
}

TEST(Spotlight, NothingToDoReturnsTheVeryImage)
{
    const QImage image = test::solid(50, 40, Qt::red);
    // Mode off, an empty side and a coordinate that isn't finite each end before drawing. The
    // matching cache key shows that the pixel data was not even copied.
    const struct { Rect focus; SpotlightMode mode; } cases[] = {
        {Rect(10, 10, 20, 20), SpotlightMode::off},
        {Rect(10, 10, 0, 20), SpotlightMode::dim},
        {Rect(10, 10, 20, 0), SpotlightMode::blur},
        {Rect(NAN, 10, 20, 20), SpotlightMode::dim},
        {Rect(10, 10, INFINITY, 20), SpotlightMode::blur},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Spotlight::render(image, c.focus, c.mode, 0.5).cacheKey(), image.cacheKey());
    const QImage none;
    EXPECT_TRUE(Spotlight::render(none, Rect(0, 0, 5, 5), SpotlightMode::dim, 0.5).isNull());
}

TEST(Spotlight, DimDarkensOutsideTheRoundedFocusOnly)
{
    const QColor colour(200, 120, 40);
    const QImage image = test::solid(200, 100, colour);
    const QImage out = Spotlight::render(image, Rect(50, 20, 100, 60), SpotlightMode::dim, 0.5);
    ASSERT_EQ(out.size(), image.size());
    // An amount of 0.5 lays half-opaque black over the picture and halves each channel: 200, 120,
    // 40 become 100, 60, 20.
    const QColor dimmed(100, 60, 20);
    const struct { int x, y; QColor expected; } samples[] = {
        {100, 50, colour}, {51, 50, colour}, {146, 76, colour}, {58, 22, colour},  // inside
        {10, 10, dimmed}, {199, 99, dimmed}, {100, 10, dimmed}, {160, 50, dimmed},  // outside
        {50, 20, dimmed},  // the corner is cut round (radius 8)
    };
    // The corner samples pin the radius: the arc's centre at the bottom right is (142, 72), and
    // pixel (146, 76) is about 6.4 from it, inside 8. Pixel (50, 20) is about 10.6 from its own
    // arc's centre (58, 28), so it is dimmed.
    for (const auto& s : samples) EXPECT_TRUE(pixelNear(out, s.x, s.y, s.expected, 2));
    EXPECT_TRUE(pixelNear(image, 10, 10, colour, 0));  // the input is untouched
}

TEST(Spotlight, TransparentPixelsStayTransparent)
{
    // A window capture with transparent margins and a half-transparent band.
    QImage image = makeImage(120, 80);
    {
        // The painter lives in its own block because its destructor ends the painting, which must
        // happen before the image is read.
        QPainter p(&image);
        p.fillRect(20, 0, 80, 80, QColor(0, 0, 255));
        // Source mode replaces pixels. With the default mode, half-transparent blue over opaque
        // blue would stay opaque and there would be no band to test.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.fillRect(20, 60, 80, 20, QColor(0, 0, 255, 128));
    }
    const Rect focus(40, 20, 40, 20);
    const QImage dimmed = Spotlight::render(image, focus, SpotlightMode::dim, 1);
    const QImage blurred = Spotlight::render(image, focus, SpotlightMode::blur, 1);
    for (const QImage& out : {dimmed, blurred}) {
        EXPECT_EQ(qAlpha(out.pixel(5, 40)), 0);
        EXPECT_EQ(qAlpha(out.pixel(115, 10)), 0);
        // Column 19 touches the picture's left edge at 20, the first place where a blur would
        // spill into the margin.
        EXPECT_EQ(qAlpha(out.pixel(19, 10)), 0);
    }
    // Dimming keeps every alpha; fully dimmed, the half-transparent band is black at its
    // own alpha.
    EXPECT_EQ(qAlpha(dimmed.pixel(60, 5)), 255);
    // The point lies in the band, rows 60 to 79, and outside the focus, so it gets the full
    // dimming.
    EXPECT_TRUE(pixelNear(dimmed, 60, 75, QColor(0, 0, 0, 128), 2));
    // The blur never adds coverage: the transparent margins blur into the picture's
    // edge, but not the other way round.
    for (int y = 0; y < 80; y += 3)
        for (int x = 0; x < 120; x += 3) ASSERT_LE(qAlpha(blurred.pixel(x, y)), qAlpha(image.pixel(x, y)));
}

TEST(Spotlight, BlurKeepsTheFocusSharpAndSmoothsTheRest)
{
    const QImage image = test::stripes(300, 200, 2);
    // Amount 0.5 means a radius of 17, far wider than the two-pixel stripes, so they average out
    // to mid-grey.
    const QImage out = Spotlight::render(image, Rect(100, 50, 100, 100), SpotlightMode::blur, 0.5);
    ASSERT_EQ(out.size(), image.size());
    // Inside: the stripes as they were.
    for (int x : {110, 111, 150, 151, 189})
        EXPECT_TRUE(pixelNear(out, x, 100, image.pixelColor(x, 100), 1)) << x;
    // Outside: an even grey where two-pixel stripes were.
    for (int x : {10, 11, 250, 251, 290})
        EXPECT_TRUE(pixelNear(out, x, 20, QColor(128, 128, 128), 6)) << x;
}

TEST(Spotlight, FocusOffThePictureAffectsTheWholeImage)
{
    const QImage image = test::solid(100, 60, QColor(200, 200, 200));
    // Neither rectangle touches the picture, so there is no hole and 200 halves to 100 everywhere.
    // The second ends near x = -1e12, far beyond the int range, and must not wrap round into view.
    for (const Rect& focus : {Rect(500, 500, 40, 40), Rect(-1e12, -1e12, 2e6, 2e6)}) {
        const QImage out = Spotlight::render(image, focus, SpotlightMode::dim, 0.5);
        EXPECT_TRUE(pixelNear(out, 0, 0, QColor(100, 100, 100), 2));
        EXPECT_TRUE(pixelNear(out, 99, 59, QColor(100, 100, 100), 2));
    }
    // A focus much larger than the image leaves it all sharp.
    const QImage out = Spotlight::render(image, Rect(-1e9, -1e9, 3e9, 3e9), SpotlightMode::dim, 1);
    EXPECT_TRUE(pixelNear(out, 0, 0, QColor(200, 200, 200), 1));
    EXPECT_TRUE(pixelNear(out, 50, 30, QColor(200, 200, 200), 1));
}

TEST(Spotlight, BlurOperationKeepsSizeAndTransparency)
{
    QImage image = makeImage(64, 48);
    {
        QPainter p(&image);
        p.fillRect(16, 0, 32, 48, Qt::white);
    }
    const QImage blurred = Spotlight::blur(image, 6);
    ASSERT_FALSE(blurred.isNull());
    EXPECT_EQ(blurred.size(), image.size());
    EXPECT_EQ(blurred.format(), kImageFormat);
    EXPECT_EQ(qAlpha(blurred.pixel(2, 20)), 0);   // transparent margin stays so
    // Column 32 is 16 away from both edges of the white area, beyond the reach of a radius of 6,
    // and must stay opaque.
    EXPECT_EQ(qAlpha(blurred.pixel(32, 20)), 255);
    // Column 16 is the first white one, where the blur mixes in transparent neighbours.
    EXPECT_LT(qRed(blurred.pixel(16, 20)), 255);  // the edge of the white softened...
    EXPECT_GT(qRed(blurred.pixel(16, 20)), 0);
    EXPECT_TRUE(Spotlight::blur(QImage(), 6).isNull());
    // An unusable radius gives a null image, not a copy of the input, so callers have to check the
    // result.
    EXPECT_TRUE(Spotlight::blur(image, NAN).isNull());
}

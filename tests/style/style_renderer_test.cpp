/*
 * Checks how a picture is placed on a styled canvas with margin, background, shadow and rounded
 * corners. The size rules come first: margin and cornerRadius are derived from the preset and the
 * scale, and canvasSize must agree with what render returns. The pixel tests then switch on one
 * part of the style at a time, mostly starting from plain(), and sample points worked out from the
 * margin. When nothing would be drawn, or the scale, image or canvas is unusable, render hands
 * back its input and canvasSize keeps the input's size.
 */
#include "style/style_renderer.h"

#include "core/image.h"
#include "core/pixel_test_support.h"

#include <QColor>
#include <QImage>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace glimso;

namespace {

// NaN makes every ordered comparison false, so a guard written as scale <= 0 would let it through.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The identity style: every part that could change a pixel or the size is off, so a test that
// switches one back on sees that part alone. Fields not set here keep their standard values, such
// as the shadow's radius and opacity.
StylePreset plain()
{
    StylePreset p = StylePreset::standard();
    p.cornerRadius = 0;
    p.shadow = false;
    p.padding = 0;
    p.background = BackgroundKind::none;
    return p;
}

// An opaque image with a different colour in every pixel, so misplaced pixels show.
QImage patterned(int w, int h)
{
    // Red and green step by different amounts and wrap at 256: x = 40 gives 280 % 256 = 24. Pixel
    // (0, 0) is black, which the corner test of the default look relies on.
    QImage image = makeImage(w, h);
    for (int y = 0; y < h; ++y) {
        // Rows are written as 32-bit values, which needs a 32-bit image format. The colours are
        // opaque, so they read the same with premultiplied alpha or without.
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) line[x] = qRgb((x * 7) % 256, (y * 13) % 256, (x + y) % 256);
    }
    return image;
}

QImage filled(int w, int h, QColor colour)
{
    QImage image = makeImage(w, h);
    image.fill(colour);
    return image;
}

int alphaAt(const QImage& image, int x, int y) { return qAlpha(image.pixel(x, y)); }

using test::expectColourNear;

QColor toQColor(const RGBA& c) { return QColor::fromRgbF(c.r, c.g, c.b, c.a); }

} // namespace

TEST(StyleRenderer, MarginIsTheLargerOfPaddingAndShadowReachRoundedHalvesAway)
{
    // The shadow reaches 1.5 times its radius. The larger of that and the padding is scaled and
    // then rounded: padding 40 against 1.5 * 20 = 30 at scale 2 gives 80, while padding 10 against
    // 1.5 * 60 gives 90.
    const struct { double padding; bool shadow; double shadowRadius; double scale; double margin; } cases[] = {
        {40, true, 20, 2, 80},      // the Default look at scale 2
        {40, true, 20, 1, 40},
        {0, true, 20, 2, 60},       // the shadow's reach alone
        {10, true, 60, 1, 90},
        {10.25, false, 20, 2, 21},  // 20.5 rounds up
        {10.2, false, 20, 1, 10},
        {0, false, 20, 2, 0},
        {-10.25, false, 0, 2, 0},   // never negative: a negative padding must not crop
        {10, false, 20, kNaN, 0},
    };
    for (const auto& c : cases) {
        // Starting from plain() leaves the three fields of the row as the only influence on the
        // margin.
        StylePreset p = plain();
        p.padding = c.padding;
        p.shadow = c.shadow;
        p.shadowRadius = c.shadowRadius;
        EXPECT_EQ(StyleRenderer::margin(c.scale, p), c.margin)
            << "padding " << c.padding << " shadow " << c.shadow << " scale " << c.scale;
    }
}

TEST(StyleRenderer, CornerRadiusIsCappedAtHalfTheShorterSideAndNotRounded)
{
    // The radius is scaled first and capped afterwards: 40 * 2 = 80 on a 30 x 30 picture becomes
    // 15. Fractions are kept, so 2.3 * 1.5 stays 3.45, unlike the margin, which is whole pixels.
    const struct { double w, h, cornerRadius, scale, radius; } cases[] = {
        {1000, 600, 10, 2, 20},
        {1000, 600, 10, 1, 10},
        {30, 30, 40, 2, 15},
        {400, 25, 40, 1, 12.5},
        {1000, 600, 2.3, 1.5, 2.3 * 1.5},
        {1000, 600, 0, 2, 0},
    };
    for (const auto& c : cases) {
        StylePreset p = StylePreset::standard();
        p.cornerRadius = c.cornerRadius;
        EXPECT_DOUBLE_EQ(StyleRenderer::cornerRadius(QSizeF(c.w, c.h), c.scale, p), c.radius);
    }
}

TEST(StyleRenderer, CanvasSizeAddsTheMarginOrKeepsTheSizeWhenRenderWouldNotDraw)
{
    StylePreset solidOnly = plain();
    solidOnly.background = BackgroundKind::solid;
    // A padding of 1e9 is finite but makes a canvas too large to draw, so the size must stay that
    // of the input, just as for NaN.
    StylePreset hugePadding = StylePreset::standard();
    hugePadding.padding = 1e9;
    StylePreset nanPadding = StylePreset::standard();
    nanPadding.padding = kNaN;

    // The margin counts on both sides: at scale 2 it is 80, so 1000 x 600 becomes 1160 x 760. The
    // rows that keep their size are those where render returns its input.
    const struct { const char* name; QSizeF size; double scale; StylePreset style; QSizeF canvas; } cases[] = {
        {"default at 2x", {1000, 600}, 2, StylePreset::standard(), {1160, 760}},
        {"default at 1x", {1000, 600}, 1, StylePreset::standard(), {1080, 680}},
        {"identity", {1000, 600}, 2, plain(), {1000, 600}},
        {"solid, no margin", {1000, 600}, 2, solidOnly, {1000, 600}},
        {"NaN scale", {1000, 600}, kNaN, StylePreset::standard(), {1000, 600}},
        {"infinite scale", {1000, 600}, kInf, StylePreset::standard(), {1000, 600}},
        {"zero scale", {1000, 600}, 0, StylePreset::standard(), {1000, 600}},
        {"negative scale", {1000, 600}, -2, StylePreset::standard(), {1000, 600}},
        {"NaN padding", {1000, 600}, 2, nanPadding, {1000, 600}},
        {"huge padding", {1000, 600}, 2, hugePadding, {1000, 600}},
        {"huge image", {1e6, 1e6}, 2, StylePreset::standard(), {1e6, 1e6}},
        {"empty image", {0, 0}, 2, StylePreset::standard(), {0, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StyleRenderer::canvasSize(c.size, c.scale, c.style), c.canvas) << c.name;
}

TEST(StyleRenderer, ReturnsTheVeryInputImageWhenThereIsNothingToDo)
{
    const QImage image = patterned(64, 48);
    StylePreset hugePadding = StylePreset::standard();
    hugePadding.padding = 1e9;
    const struct { const char* name; QImage input; double scale; StylePreset style; } cases[] = {
        {"identity preset", image, 2, plain()},
        {"NaN scale", image, kNaN, StylePreset::standard()},
        {"zero scale", image, 0, StylePreset::standard()},
        {"canvas too large", image, 2, hugePadding},
        {"null image", QImage(), 2, StylePreset::standard()},
        {"zero-size image", QImage(0, 10, kImageFormat), 2, StylePreset::standard()},
    };
    for (const auto& c : cases) {
        const QImage out = StyleRenderer::render(c.input, c.scale, c.style);
        // The same cache key means the same shared pixel data, so this fails even for a perfect
        // copy.
        EXPECT_EQ(out.cacheKey(), c.input.cacheKey()) << c.name;
        EXPECT_EQ(out.size(), c.input.size()) << c.name;
    }
}

TEST(StyleRenderer, RenderedSizeAlwaysMatchesCanvasSize)
{
    StylePreset odd = StylePreset::standard();
    // A fractional padding puts rounding to the test: at scale 1.25 the margin is 12.8125, rounded
    // to 13, and 37 x 23 becomes 63 x 49. The shadow's reach, 1.5 * 3 = 4.5, stays below the
    // padding and doesn't matter.
    odd.padding = 10.25;
    odd.shadowRadius = 3;
    const QImage image = patterned(37, 23);
    for (double scale : {0.5, 1.0, 1.25, 2.0, 3.0}) {
        for (const StylePreset& p : {StylePreset::standard(), odd, plain()}) {
            const QImage out = StyleRenderer::render(image, scale, p);
            // If the two rounded differently, a layout made from canvasSize would be a pixel off
            // the rendered image.
            EXPECT_EQ(QSizeF(out.size()), StyleRenderer::canvasSize(image.size(), scale, p))
                << "scale " << scale;
            EXPECT_EQ(out.format(), kImageFormat);
        }
    }
}

TEST(StyleRenderer, NoBackgroundLeavesTheMarginTransparentAndThePictureIntact)
{
    StylePreset p = plain();
    p.padding = 40;
    const QImage image = patterned(100, 60);
    const QImage out = StyleRenderer::render(image, 1, p);
    ASSERT_EQ(out.size(), QSize(180, 140));
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) {
            // The picture covers 40 to 139 across and 40 to 99 down. Outside it the pixel must be
            // exactly 0, transparent with no colour left in it; inside it must be the input's
            // pixel bit for bit.
            const bool inside = x >= 40 && x < 140 && y >= 40 && y < 100;
            ASSERT_EQ(out.pixel(x, y), inside ? image.pixel(x - 40, y - 40) : 0u) << x << "," << y;
        }
}

TEST(StyleRenderer, SolidBackgroundWithoutMarginIsANewImageEqualWhereTheInputIsOpaque)
{
    StylePreset p = plain();
    // With no margin, corner or shadow the canvas keeps its size, yet render may not take the
    // shortcut of returning its input: a background shows through transparent pixels.
    p.background = BackgroundKind::solid;
    p.color1 = {0.2, 0.8, 0.4, 1.0};
    QImage image = patterned(50, 40);
    for (int y = 0; y < 40; ++y) image.setPixel(0, y, 0);  // a transparent left column
    image.setPixel(25, 20, 0);                              // and one hole in the middle

    const QImage out = StyleRenderer::render(image, 2, p);
    // A different key shows that the background was painted into a new image and not into the
    // caller's.
    EXPECT_NE(out.cacheKey(), image.cacheKey());
    ASSERT_EQ(out.size(), image.size());
    for (int y = 0; y < 40; y += 3)
        for (int x = 1; x < 50; x += 3)
            if (qAlpha(image.pixel(x, y)) == 255) ASSERT_EQ(out.pixel(x, y), image.pixel(x, y));
    expectColourNear(out, 0, 20, toQColor(p.color1), 1);
    expectColourNear(out, 25, 20, toQColor(p.color1), 1);
}

TEST(StyleRenderer, BackgroundFillsTheCutCornersOfAnOpaquePictureWithoutMargin)
{
    StylePreset p = plain();
    p.background = BackgroundKind::solid;
    p.color1 = {0.2, 0.8, 0.4, 1.0};
    p.cornerRadius = 10;
    const QImage out = StyleRenderer::render(filled(80, 60, Qt::red), 1, p);
    ASSERT_EQ(out.size(), QSize(80, 60));
    for (const QPoint corner : {QPoint(0, 0), QPoint(79, 0), QPoint(0, 59), QPoint(79, 59)})
        expectColourNear(out, corner.x(), corner.y(), toQColor(p.color1), 1);
    // The middle of the top edge is free of the corner arcs and must be pure picture, with no
    // background bleeding in along the edge.
    expectColourNear(out, 40, 0, Qt::red, 0);
    expectColourNear(out, 40, 30, Qt::red, 0);
}

TEST(StyleRenderer, GradientRunsFromTheFirstColourTopLeftToTheSecondBottomRight)
{
    StylePreset p = StylePreset::standard();
    // With the shadow off and an opaque picture 40 away from each edge, the canvas corners show
    // nothing but the gradient.
    p.shadow = false;
    const QImage out = StyleRenderer::render(filled(200, 100, Qt::white), 1, p);
    ASSERT_EQ(out.size(), QSize(280, 180));
    expectColourNear(out, 0, 0, toQColor(p.color1), 3);
    expectColourNear(out, 279, 179, toQColor(p.color2), 3);
    // Corner to corner: the other two corners lie on the same line through the middle
    // only for a square canvas; here each is a fixed mix along the diagonal.
    const double W = 280, H = 180;
    // A point's place on the gradient is its projection on the diagonal. For (W, 0) that is 78400
    // / 110800, about 0.71, so the top right corner is nearer to the second colour; on a square
    // canvas it would be 0.5.
    const double t = (W * W) / (W * W + H * H);  // top-right corner's position
    const QColor c1 = toQColor(p.color1), c2 = toQColor(p.color2);
    const QColor topRight = QColor::fromRgbF(c1.redF() + t * (c2.redF() - c1.redF()),
                                             c1.greenF() + t * (c2.greenF() - c1.greenF()),
                                             c1.blueF() + t * (c2.blueF() - c1.blueF()));
    expectColourNear(out, 279, 0, topRight, 4);
}

TEST(StyleRenderer, RoundedCornersClipWithAtMostHalfTheShorterSide)
{
    StylePreset p = plain();
    p.cornerRadius = 40;  // 80 px at scale 2, capped at 15 for a 30 x 30 picture
    const QImage out = StyleRenderer::render(filled(30, 30, Qt::red), 2, p);
    ASSERT_EQ(out.size(), QSize(30, 30));
    EXPECT_EQ(alphaAt(out, 0, 0), 0);
    EXPECT_EQ(alphaAt(out, 29, 29), 0);
    // The centre of pixel (3, 3) is about 16.3 from the arc's centre (15, 15), so a radius of 15
    // cuts it away. With radius 10 it would be about 9.2 from (10, 10) and stay.
    EXPECT_LT(alphaAt(out, 3, 3), 64);    // outside a 15 px corner, inside a 10 px one
    // Pixel (5, 5) is about 13.4 from (15, 15) and stays; with radius 20 it would be about 20.5
    // from (20, 20) and be cut. Together the two samples bracket the radius.
    EXPECT_GT(alphaAt(out, 5, 5), 200);   // inside a 15 px corner, outside a 20 px one
    EXPECT_GT(alphaAt(out, 15, 0), 230);  // the arcs meet mid-edge: not a larger radius
    EXPECT_GT(alphaAt(out, 0, 15), 230);
    expectColourNear(out, 15, 15, Qt::red, 0);
}

TEST(StyleRenderer, DefaultLookKeepsOpaquePixelsAndRoundsTheCornersOverTheGradient)
{
    const QImage image = patterned(300, 200);
    const QImage out = StyleRenderer::render(image, 2, StylePreset::standard());
    ASSERT_EQ(out.size(), QSize(460, 360));
    // Samples start 20 in from the picture's edges, clear of the rounded corners. The offset of 80
    // is the margin, 40 * 2, and equality is exact because the shadow lies beneath the opaque
    // picture.
    for (int y = 20; y < 180; y += 7)
        for (int x = 20; x < 280; x += 7) ASSERT_EQ(out.pixel(x + 80, y + 80), image.pixel(x, y));
    // The picture's corner pixel is cut away (radius 20): the background shows, darkened
    // a little by the shadow, never the picture's own colour.
    const QColor corner = out.pixelColor(80, 80);
    EXPECT_EQ(corner.alpha(), 255);
    // The input's pixel here is black, so a strong blue can only come from the background.
    EXPECT_GT(corner.blue(), 150);
}

TEST(StyleRenderer, ShadowIsBlackFallsDownwardsAndIsCentredHorizontally)
{
    StylePreset p = StylePreset::standard();
    p.background = BackgroundKind::none;
    // With full opacity and no background, the alpha outside the picture is the shadow's own
    // strength.
    p.shadowOpacity = 1;
    const QImage out = StyleRenderer::render(filled(400, 300, Qt::white), 1, p);
    // Margin 40, blur 20 (a Gaussian of sigma 10), offset 5 downwards.
    ASSERT_EQ(out.size(), QSize(480, 380));
    const int m = 40, cx = 240, cy = 190;
    // The four helpers count outwards from the picture, and d = 1 is the first pixel outside it:
    // row 39 above, row 340 below, column 39 on the left and column 440 on the right.
    auto above = [&](int d) { return alphaAt(out, cx, m - d); };
    auto below = [&](int d) { return alphaAt(out, cx, m + 300 - 1 + d); };
    auto left = [&](int d) { return alphaAt(out, m - d, cy); };
    auto right = [&](int d) { return alphaAt(out, m + 400 - 1 + d, cy); };

    for (int d : {5, 10, 20}) {
        EXPECT_GT(below(d), above(d) + 10) << d;
        EXPECT_NEAR(left(d), right(d), 2) << d;
    }
    // Moved 5 px down: the sides see the unshifted profile, the bottom edge 5 px more
    // of it and the top edge 5 px less.
    for (int d : {8, 15, 25}) {
        // The shift means that 13 below and 3 above should both look like 8 to the side, so the
        // offset is checked without knowing the blur's exact profile.
        EXPECT_NEAR(below(d + 5), left(d), 4) << d;
        EXPECT_NEAR(above(d - 5), left(d), 4) << d;
    }
    const QColor shade = out.pixelColor(cx, m + 300 + 5);
    EXPECT_GT(shade.alpha(), 30);
    // A small rest of 1 is allowed, as turning premultiplied values back into a colour can round.
    EXPECT_LE(std::max({shade.red(), shade.green(), shade.blue()}), 1);
}

TEST(StyleRenderer, ShadowOpacityAndOutlineFollowTheClippedPicture)
{
    StylePreset p = StylePreset::standard();
    p.background = BackgroundKind::solid;
    p.color1 = {1, 1, 1, 1};
    // Only the right half of the picture is opaque: only it casts a shadow.
    QImage image = filled(400, 200, Qt::transparent);
    for (int y = 0; y < 200; ++y)
        for (int x = 200; x < 400; ++x) image.setPixel(x, y, qRgb(20, 20, 200));
    const QImage out = StyleRenderer::render(image, 1, p);
    ASSERT_EQ(out.size(), QSize(480, 280));
    // The picture ends at row 239, so row 242 lies just below it, where the shadow is still
    // strong.
    const int belowRow = 40 + 200 + 2;
    const QColor underOpaque = out.pixelColor(40 + 300, belowRow);
    // Column 100 is 140 away from the opaque half, which starts at column 240. The shadow reaches
    // 30, so the white background must be nearly untouched.
    const QColor underClear = out.pixelColor(40 + 60, belowRow);
    EXPECT_LT(underOpaque.red(), underClear.red() - 25);
    EXPECT_GT(underClear.red(), 250);
    // Black at 35 % at most, over white.
    EXPECT_GE(underOpaque.red(), int(255 * 0.65) - 2);
    // Through the clear half the background shows unshaded: the shadow follows the
    // picture's alpha, not its rectangle.
    expectColourNear(out, 40 + 60, 40 + 100, Qt::white, 1);
}

TEST(StyleRenderer, AcceptsImagesWithoutAlphaInAnyFormat)
{
    // RGB888 packs three bytes to a pixel and has no alpha, so it must be converted before it can
    // be clipped and blended.
    QImage rgb(60, 40, QImage::Format_RGB888);
    rgb.fill(QColor(10, 200, 30));
    const QImage out = StyleRenderer::render(rgb, 1, StylePreset::standard());
    ASSERT_EQ(out.size(), QSize(140, 120));
    EXPECT_EQ(out.format(), kImageFormat);
    expectColourNear(out, 70, 60, QColor(10, 200, 30), 0);
    // The picture's blue is just 30, so a value above 150 at its cut corner comes from the
    // background.
    EXPECT_GT(out.pixelColor(40, 40).blue(), 150);  // cut corner shows the background
}

/*
 * Renders marks onto small synthetic images and checks single pixels, because whole-image
 * comparisons would break with each change in smoothing. Flat backgrounds serve where a mark's
 * outline matters; noise and ramps serve where it matters which source pixel went where. The
 * expected coordinates follow from the same metrics that the geometry tests check. Most tests go
 * through render, which crops and pixelates as needed, while one calls draw directly with a
 * pixelated copy supplied by the caller. Image cache keys tell an untouched image from an equal
 * copy.
 */
#include "style/annotation_renderer.h"

#include "style_test_support.h"

#include <QRandomGenerator>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

using namespace glimso;
using glimso::test::pixelNear;

namespace {

const QColor kWhite(255, 255, 255);

// Takes the colour as a QColor and splits it into the fractions from 0 to 1 that Annotation
// stores. Start and end may be given in any order; some tests swap them on purpose.
Annotation mark(AnnotationKind kind, Point start, Point end, QColor c, double size, QString text = {})
{
    return Annotation{kind, start, end, RGBA{c.redF(), c.greenF(), c.blueF(), c.alphaF()}, size, text};
}

// Random opaque noise: every pixel differs, so cells and offsets show.
QImage noise(int w, int h)
{
    QImage image = makeImage(w, h);
    // The fixed seed gives the same noise in each run, so a failure can be repeated.
    QRandomGenerator rng(42);
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        // The alpha byte is forced to full, as random alpha would make the colours invalid or
        // blend them.
        for (int x = 0; x < w; ++x) line[x] = 0xff000000u | (rng.generate() & 0xffffffu);
    }
    return image;
}

// Smallest rectangle holding every pixel that differs from `background`.
QRect changedArea(const QImage& image, QColor background)
{
    // Starts as a null rectangle and grows by union, so a null result means that no pixel changed
    // by more than the tolerance of 8.
    QRect area;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (!pixelNear(image, x, y, background, 8)) area |= QRect(x, y, 1, 1);
    return area;
}

} // namespace

// Comparing cache keys proves that no copy was made, which equal pixels alone would not.
TEST(AnnotationRenderer, NothingToDoReturnsTheVeryImage)
{
    const QImage image = test::solid(200, 100, Qt::gray);
    // Besides no crop and the full area, these are crops that cover everything once clamped, are
    // under 2 pixels wide, lie outside, or are not finite. The one of width 0.7 spans 50.2 to
    // 50.9, which widens to a single column, still too narrow.
    const std::optional<Rect> crops[] = {
        std::nullopt, Rect(0, 0, 200, 100), Rect(-10, -10, 400, 400), Rect(0, 0, 1, 300),
        Rect(50.2, 50, 0.7, 40), Rect(500, 500, 10, 10), Rect(NAN, 0, 10, 10), Rect(0, 0, INFINITY, 5),
    };
    for (const auto& crop : crops)
        EXPECT_EQ(AnnotationRenderer::render(image, {}, crop).cacheKey(), image.cacheKey())
            << (crop ? crop->x() : -1) << " " << (crop ? crop->width() : -1);
}

// The near edges round down and the far edges up, so no touched pixel is lost: 10.2 + 100.1 =
// 110.3 becomes 111, and 111 − 10 gives a width of 101. After that the result is cut to the image.
// The 2 × 2 case is the smallest crop that takes effect.
TEST(AnnotationRenderer, CropIsMadeIntegralAndKeptInsideTheImage)
{
    const QImage image = noise(200, 100);
    const struct { Rect crop; QRect expected; } cases[] = {
        {Rect(10.2, 10.7, 100.1, 50.0), QRect(10, 10, 101, 51)},
        {Rect(-50, -50, 100, 100), QRect(0, 0, 50, 50)},
        {Rect(150, 80, 100, 100), QRect(150, 80, 50, 20)},
        {Rect(0, 0, 2, 2), QRect(0, 0, 2, 2)},
    };
    for (const auto& c : cases) {
        const QImage out = AnnotationRenderer::render(image, {}, c.crop);
        ASSERT_EQ(out.size(), c.expected.size());
        // Comparing two opposite corners on noise catches a shift by even one pixel. QRect's
        // bottomRight is the last pixel inside, so it matches width − 1 and height − 1.
        EXPECT_EQ(out.pixel(0, 0), image.pixel(c.expected.topLeft()));
        EXPECT_EQ(out.pixel(out.width() - 1, out.height() - 1), image.pixel(c.expected.bottomRight()));
    }
}

TEST(AnnotationRenderer, BadImagesComeBackAsTheyWere)
{
    const std::vector<Annotation> marks{mark(AnnotationKind::box, {1, 1}, {8, 8}, Qt::red, 2)};
    // A null image stays null, with or without a crop, and must not reach a painter.
    EXPECT_TRUE(AnnotationRenderer::render(QImage(), marks).isNull());
    EXPECT_TRUE(AnnotationRenderer::render(QImage(), marks, Rect(0, 0, 5, 5)).isNull());
    // Another format is converted, never drawn into in place.
    QImage rgb(20, 20, QImage::Format_RGB888);
    rgb.fill(Qt::white);
    const QImage out = AnnotationRenderer::render(rgb, marks);
    EXPECT_EQ(out.format(), kImageFormat);
    // The box's left edge runs along x = 1, so this pixel is red in the result, while the caller's
    // image stays white below.
    EXPECT_TRUE(pixelNear(out, 1, 4, Qt::red, 3));
    EXPECT_EQ(rgb.pixelColor(1, 4), QColor(Qt::white));
}

TEST(AnnotationRenderer, ArrowHasARoundCappedShaftAndATriangularHead)
{
    const QImage image = test::solid(300, 100, kWhite);
    // The shaft covers y from 47 to 53, and its cap reaches 3 pixels before the start, to x = 17;
    // hence red at 18 and white at 14. Its other end, 280 − 21.6 = 258.4, is hidden under the
    // head.
    const QImage out = AnnotationRenderer::render(image, {mark(AnnotationKind::arrow, {20, 50}, {280, 50}, Qt::red, 6)});
    ASSERT_NE(out.cacheKey(), image.cacheKey());
    // Head 27 long, half-angle π/7: its back corners at x ≈ 255.7, y = 50 ± 11.7.
    const struct { int x, y; QColor c; } samples[] = {
        {100, 50, Qt::red}, {100, 52, Qt::red}, {100, 55, kWhite}, {100, 44, kWhite},  // shaft 6 wide
        {18, 50, Qt::red}, {14, 50, kWhite},                                              // round cap
        {277, 50, Qt::red}, {258, 59, Qt::red}, {258, 41, Qt::red},                      // head
        {258, 64, kWhite}, {258, 36, kWhite}, {284, 50, kWhite},
    };
    for (const auto& s : samples) EXPECT_TRUE(pixelNear(out, s.x, s.y, s.c, 10));
    // Too short to draw.
    const QImage same = AnnotationRenderer::render(image, {mark(AnnotationKind::arrow, {20, 50}, {20.5, 50.5}, Qt::red, 6)});
    // The distance is about 0.71, which is not over the limit of 1.
    EXPECT_TRUE(changedArea(same, kWhite).isNull());
}

TEST(AnnotationRenderer, BoxIsARoundedOutline)
{
    // The corners are given from bottom right to top left, so the box has to be normalised before
    // drawing.
    const QImage out = AnnotationRenderer::render(test::solid(200, 150, kWhite),
                                                  {mark(AnnotationKind::box, {180, 120}, {20, 20}, Qt::blue, 6)});
    // The line is centred on the edge: at y = 20 it covers 17 to 23, so 18 is blue while 16 and 24
    // are white. At the corner the arc's centre is (29, 29) with radii 6 to 12; (19, 19) lies
    // beyond the outer one and (25, 25) within the inner one.
    const struct { int x, y; QColor c; } samples[] = {
        {100, 20, Qt::blue}, {100, 18, Qt::blue}, {100, 24, kWhite}, {100, 16, kWhite},
        {20, 70, Qt::blue}, {180, 70, Qt::blue}, {100, 120, Qt::blue},
        {100, 70, kWhite},                 // not filled
        {17, 17, kWhite}, {19, 19, kWhite}, {25, 25, kWhite},  // round corners (radius 9)
    };
    for (const auto& s : samples) EXPECT_TRUE(pixelNear(out, s.x, s.y, s.c, 10));
}

// The colour's own alpha of 0.2 must have no effect. For yellow the blue factor is 0, so 60 % of
// the base remains: 255 becomes 153 and 128 becomes 77. Red and green have factor 1 and stay.
TEST(AnnotationRenderer, HighlightMultipliesAtFortyPercentWhateverTheAlpha)
{
    QImage image = test::solid(100, 40, kWhite);
    // The temporary painter ends with the statement, so the image is free to be read afterwards.
    QPainter(&image).fillRect(50, 0, 50, 40, QColor(128, 128, 128));
    const QImage out = AnnotationRenderer::render(
        image, {mark(AnnotationKind::highlight, {10, 10}, {90, 30}, QColor::fromRgbF(1, 1, 0, 0.2f), 0)});
    EXPECT_TRUE(pixelNear(out, 20, 20, QColor(255, 255, 153), 2));
    EXPECT_TRUE(pixelNear(out, 80, 20, QColor(128, 128, 77), 2));
    EXPECT_TRUE(pixelNear(out, 20, 5, kWhite, 0));
    EXPECT_TRUE(pixelNear(out, 80, 35, QColor(128, 128, 128), 0));
}

TEST(AnnotationRenderer, MarksDoNotLeakStateToTheNextMark)
{
    const QImage image = test::solid(100, 100, QColor(100, 100, 100));
    // Multiplying by white changes nothing, so the white box would be invisible if the highlight's
    // blend mode stayed on. It also lies outside the blur's 10 × 10 area, so a clip left behind
    // would remove it.
    const QImage out = AnnotationRenderer::render(image, {
        mark(AnnotationKind::highlight, {0, 0}, {100, 100}, Qt::yellow, 0),
        mark(AnnotationKind::blur, {0, 0}, {10, 10}, Qt::red, 4),
        mark(AnnotationKind::box, {20, 20}, {80, 80}, Qt::white, 4),
    });
    // Not multiplied, not clipped away: later marks lie over earlier ones.
    EXPECT_TRUE(pixelNear(out, 50, 20, kWhite, 3));
    EXPECT_TRUE(pixelNear(out, 80, 50, kWhite, 3));
}

TEST(AnnotationRenderer, BlurMarksShowOnePixelationOfTheBase)
{
    // 250 wide: blocks of 8 pixels, a partial column of 2 at the right edge.
    const QImage image = noise(250, 130);
    // 250 / 120 is about 2.1, so the renderer uses the minimum block of 8. The same call here
    // gives the reference for the comparison.
    const QImage blocks = AnnotationRenderer::pixelate(image, 8);
    // None of these marks starts on a multiple of 8. Pixelating each mark from its own corner, or
    // pixelating the overlap a second time, would give colours other than the reference.
    const std::vector<Annotation> marks{
        mark(AnnotationKind::blur, {10, 10}, {60, 50}, Qt::red, 4),
        mark(AnnotationKind::blur, {150, 70}, {40, 30}, Qt::red, 4),  // overlaps the first
        mark(AnnotationKind::blur, {203, 101}, {300, 200}, Qt::red, 4),  // past the corner
    };
    const QImage out = AnnotationRenderer::render(image, marks);
    // The second mark is normalised from its swapped corners, and the third is cut at the edges:
    // 250 − 203 = 47 wide and 130 − 101 = 29 high.
    const QRect areas[] = {QRect(10, 10, 50, 40), QRect(40, 30, 110, 40), QRect(203, 101, 47, 29)};
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // Inside any marked area the pixel must come from the pixelated copy, elsewhere from
            // the base, and both must match exactly.
            const bool marked = std::any_of(std::begin(areas), std::end(areas),
                                            [&](const QRect& r) { return r.contains(x, y); });
            ASSERT_EQ(out.pixel(x, y), (marked ? blocks : image).pixel(x, y)) << x << "," << y;
        }
    // One cell, one colour, on the grid anchored at the top-left corner.
    for (int y = 56; y < 64; ++y)
        for (int x = 136; x < 144; ++x) EXPECT_EQ(out.pixel(x, y), out.pixel(136, 56));
    // 136 is 17 × 8, so column 135 belongs to the cell on the left; both columns are inside the
    // second mark.
    EXPECT_NE(out.pixel(135, 56), out.pixel(136, 56));
}

TEST(AnnotationRenderer, DrawUsesAReadyPixelatedCopy)
{
    // The editor keeps one pixelated copy for the life of its canvas.
    const QImage base = noise(120, 80);
    // Plain green cannot result from pixelating the noise, so green pixels prove that the supplied
    // copy was used.
    const QImage ready = test::solid(120, 80, Qt::green);
    QImage canvas = base.copy();
    {
        // The inner scope ends the painter before the canvas is read.
        QPainter p(&canvas);
        AnnotationRenderer::draw(p, {mark(AnnotationKind::blur, {10, 10}, {50, 40}, Qt::red, 4)}, base, ready);
    }
    // The area is half open: from {10, 10} to {50, 40} the last covered pixel is (49, 39), and
    // (50, 40) is untouched.
    EXPECT_TRUE(pixelNear(canvas, 10, 10, Qt::green, 0));
    EXPECT_TRUE(pixelNear(canvas, 49, 39, Qt::green, 0));
    EXPECT_EQ(canvas.pixel(50, 40), base.pixel(50, 40));
    EXPECT_EQ(canvas.pixel(9, 9), base.pixel(9, 9));
}

TEST(AnnotationRenderer, PixelateAveragesSquareCellsAnchoredTopLeft)
{
    // Grey levels 5 × x: a cell's average is the average of its columns.
    QImage ramp = makeImage(50, 30);
    for (int x = 0; x < 50; ++x) QPainter(&ramp).fillRect(x, 0, 1, 30, QColor(5 * x, 5 * x, 5 * x));
    // The block is rounded to whole pixels, 10.5 up to 11, and is never less than 1.
    const struct { double block; int cell; } cases[] = {{8, 8}, {8.4, 8}, {10.5, 11}, {0.2, 1}, {24, 24}};
    for (const auto& c : cases) {
        const QImage out = AnnotationRenderer::pixelate(ramp, c.block);
        ASSERT_EQ(out.size(), ramp.size());
        // Integer division leads each pixel back to the top-left pixel of its cell, and the two
        // must be equal. With a cell of 1 this compares each pixel with itself.
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 50; ++x)
                ASSERT_EQ(out.pixel(x, y), out.pixel(x / c.cell * c.cell, y / c.cell * c.cell)) << c.block;
    }
    const QImage eight = AnnotationRenderer::pixelate(ramp, 8);
    EXPECT_TRUE(pixelNear(eight, 0, 0, QColor(18, 18, 18), 1));      // (0 + ... + 35) / 8 = 17.5
    EXPECT_TRUE(pixelNear(eight, 49, 29, QColor(243, 243, 243), 1)); // partial cell: (240 + 245) / 2
    // A block beyond the image: one cell, the average of all.
    EXPECT_TRUE(pixelNear(AnnotationRenderer::pixelate(ramp, 1e12), 7, 7, QColor(123, 123, 123), 1));
    // A block that is not a number has no usable cell size, so the result is a null image, as it
    // is for a null source.
    EXPECT_TRUE(AnnotationRenderer::pixelate(ramp, NAN).isNull());
    EXPECT_TRUE(AnnotationRenderer::pixelate(QImage(), 8).isNull());
}

TEST(AnnotationRenderer, TextLinesSitOnTheirBaselinesWithAWhiteHalo)
{
    const QColor grey(90, 90, 90);
    // Size 4 gives a font size of 24 and a line step of 25.2, counted from the top at 5. The
    // letter H has a flat foot and no descender, so its lowest row marks the baseline.
    const QImage out = AnnotationRenderer::render(test::solid(200, 120, grey),
        {mark(AnnotationKind::text, {10, 5}, {10, 5}, Qt::blue, 4, QStringLiteral("H\nH\nH"))});
    // Font size 24: baselines at 30.2, 55.4 and 80.6; each H rests on its baseline.
    for (const double baseline : {30.2, 55.4, 80.6}) {
        int lowestBlue = -1;
        // The windows cover rows 10 to 34, 35 to 59 and 60 to 84, so each holds one line only.
        // Rows are scanned downwards, which leaves the last match as the lowest.
        for (int y = int(baseline) - 20; y < int(baseline) + 5; ++y)
            for (int x = 10; x < 30; ++x)
                if (pixelNear(out, x, y, Qt::blue, 40)) lowestBlue = y;
        // A pixel row's lower edge is its index plus 1, and that edge is what rests on the
        // baseline.
        EXPECT_NEAR(lowestBlue + 1, baseline, 1.0);
    }
    const QRect area = changedArea(out, grey);
    EXPECT_GE(area.left(), 9);  // the halo reaches 1.44 px past the glyphs
    EXPECT_LE(area.left(), 14);
    // Row 20 cuts through the first H. High red and green rule out both the blue glyph and the
    // grey of 90, so just the halo can match.
    bool halo = false;
    for (int x = area.left(); x < area.right() && !halo; ++x)
        halo = qRed(out.pixel(x, 20)) > 200 && qGreen(out.pixel(x, 20)) > 200;
    EXPECT_TRUE(halo);
    // Nothing for an empty text.
    const QImage empty = AnnotationRenderer::render(test::solid(50, 50, grey),
        {mark(AnnotationKind::text, {10, 5}, {10, 5}, Qt::blue, 4)});
    EXPECT_TRUE(changedArea(empty, grey).isNull());
}

TEST(AnnotationRenderer, BadgeIsADiscWithAWhiteRingAndACentredNumber)
{
    // The 7 is lopsided and the 12 uses the smaller font, so centring must follow the glyphs' real
    // outline.
    for (const QString& number : {QStringLiteral("1"), QStringLiteral("7"), QStringLiteral("12")}) {
        const QImage out = AnnotationRenderer::render(test::solid(120, 120, kWhite),
            {mark(AnnotationKind::badge, {60, 60}, {60, 60}, Qt::red, 6, number)});
        EXPECT_TRUE(pixelNear(out, 60 + 22, 60, Qt::red, 10));
        // The ring is 3.24 wide around 25.38 and so spans about 23.8 to 27; 22 is still disc.
        EXPECT_TRUE(pixelNear(out, 60 + 25, 60, kWhite, 20));  // ring on radius 25.38
        EXPECT_TRUE(pixelNear(out, 60, 60 - 22, Qt::red, 10));
        // The shadow falls downwards.
        EXPECT_LT(qRed(out.pixel(60, 60 + 30)), qRed(out.pixel(60, 60 - 30)));
        // The number's white pixels centre on the badge.
        QRect glyphs;
        // The limit of 21 stays inside the ring, whose white would otherwise be counted as part of
        // the number.
        for (int y = 60 - 20; y <= 60 + 20; ++y)
            for (int x = 60 - 20; x <= 60 + 20; ++x)
                if (std::hypot(x - 60, y - 60) < 21 && qGreen(out.pixel(x, y)) > 128) glyphs |= QRect(x, y, 1, 1);
        ASSERT_FALSE(glyphs.isNull()) << number.toStdString();
        // QRect's right edge is the last pixel inside, so adding 1 gives the true middle: columns
        // 55 to 64 have their centre at 60.
        EXPECT_NEAR((glyphs.left() + glyphs.right() + 1) / 2.0, 60, 1.0) << number.toStdString();
        EXPECT_NEAR((glyphs.top() + glyphs.bottom() + 1) / 2.0, 60, 1.0) << number.toStdString();
    }
}

TEST(AnnotationRenderer, MagnifierShowsTheSpotTwiceAsLargeInItsBubble)
{
    QImage image = test::solid(400, 300, kWhite);
    // The square covers 95 to 105 and is centred on the spot, so in the bubble it covers 290 to
    // 310 and 190 to 210.
    QPainter(&image).fillRect(95, 95, 10, 10, Qt::green);
    // Size 1 falls to the minimum bubble, radius 40 with a spot radius of 20. The centres are
    // about 224 apart, far beyond 60, so a connector is drawn.
    const QImage out = AnnotationRenderer::render(image,
        {mark(AnnotationKind::magnifier, {100, 100}, {300, 200}, Qt::red, 1)});
    const struct { int x, y; QColor c; } samples[] = {
        {300, 200, Qt::green}, {291, 191, Qt::green}, {308, 208, Qt::green},  // 20 × 20 now
        {313, 200, kWhite}, {300, 186, kWhite},
        {339, 200, Qt::red}, {300, 161, Qt::red},  // ring, radius 40, width 2
        {100, 100, Qt::green},                     // the spot itself is not covered
        {200, 150, Qt::red},                       // on the connector
    };
    for (const auto& s : samples) EXPECT_TRUE(pixelNear(out, s.x, s.y, s.c, 40)) << s.x << "," << s.y;
    // The spot circle, radius 20, 1.2 wide: it straddles two pixel rows.
    EXPECT_LT(std::min(qGreen(out.pixel(100, 79)), qGreen(out.pixel(100, 80))), 128);
    EXPECT_TRUE(pixelNear(out, 100, 83, kWhite, 3));
    // Near each other: no connector.
    const QImage close = AnnotationRenderer::render(image, {mark(AnnotationKind::magnifier, {100, 100}, {150, 100}, Qt::red, 1)});
    EXPECT_TRUE(pixelNear(close, 70, 100, kWhite, 3));
}

// One broken mark must not stop the drawing or spoil the marks after it.
TEST(AnnotationRenderer, UnusableMarksAreSkippedWithoutHarm)
{
    const QImage image = test::solid(100, 80, kWhite);
    // The list mixes values that are not finite, huge coordinates and sizes, a negative size and
    // an empty area. The blue box comes last on purpose: it appears only if the loop got through
    // all the others.
    const std::vector<Annotation> marks{
        mark(AnnotationKind::arrow, {NAN, 0}, {50, 50}, Qt::red, 4),
        mark(AnnotationKind::box, {10, 10}, {50, 50}, Qt::red, INFINITY),
        mark(AnnotationKind::badge, {50, 40}, {50, 40}, Qt::red, 1e9, "3"),
        mark(AnnotationKind::magnifier, {1e12, -1e12}, {50, 40}, Qt::red, 1e6),
        mark(AnnotationKind::text, {-1e9, 1e9}, {0, 0}, Qt::red, 1e7, "far"),
        mark(AnnotationKind::arrow, {-1e15, 5}, {1e15, 5}, Qt::red, 1e8),
        mark(AnnotationKind::box, {-5, -5}, {5, 5}, Qt::red, -3),
        mark(AnnotationKind::blur, {0, 0}, {1e300, 1e300}, Qt::red, 0),
        mark(AnnotationKind::highlight, {0, 0}, {0, 0}, Qt::red, 0),
        mark(AnnotationKind::box, {80, 60}, {95, 75}, Qt::blue, 2),
    };
    const QImage out = AnnotationRenderer::render(image, marks);
    ASSERT_EQ(out.size(), image.size());
    // Row 68 crosses the box's left edge at x = 80, clear of its corners.
    EXPECT_TRUE(pixelNear(out, 80, 68, Qt::blue, 10));  // the last, sound mark is drawn
}

TEST(AnnotationRenderer, NextBadgeNumberFollowsTheLargest)
{
    // Each list begins with a text mark reading "99", which must not count, since numbers are
    // taken from badges alone.
    auto badges = [](std::initializer_list<const char*> texts) {
        std::vector<Annotation> list{mark(AnnotationKind::text, {0, 0}, {0, 0}, Qt::red, 4, "99")};
        for (const char* t : texts) list.push_back(mark(AnnotationKind::badge, {0, 0}, {0, 0}, Qt::red, 4, t));
        return list;
    };
    // Only texts that are whole integers count: "+4" is read as 4, while " 5" with its space is
    // not, or the answer would be 6. A lone "-3" leads to -2, so there is no floor at 1. A number
    // too large for an int is ignored, and the largest int is returned unchanged because adding 1
    // would overflow.
    const struct { std::vector<Annotation> list; int next; } cases[] = {
        {badges({"1", "2", "7"}), 8},
        {badges({"x", ""}), 1},
        {badges({}), 1},
        {badges({"+4", "-9", "3a", " 5", "1.5"}), 5},
        {badges({"-3"}), -2},
        {badges({"99999999999999999999", "2"}), 3},
        {badges({"2147483647"}), 2147483647},
    };
    for (const auto& c : cases) EXPECT_EQ(AnnotationRenderer::nextBadgeNumber(c.list), c.next);
}

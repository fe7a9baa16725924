/*
 * Checks the pure arithmetic behind the drawn marks, with no image involved. Each test feeds sizes
 * and points to one or two functions and compares the lengths, radii and end points that come
 * back. The cases sit on both sides of each limit, so they show which rule wins when a minimum and
 * a maximum meet. Shapes that should not be drawn come back as empty optionals, which is why the
 * tests assert a value before they look inside.
 */
#include "style/annotation_geometry.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace glimso;
using namespace glimso::AnnotationGeometry;

// The share of the length is applied last and beats the minimum: at length 20 the head is 12,
// although 14 is the least otherwise. A zero or negative size falls back to the minimum.
TEST(AnnotationGeometry, ArrowHeadIsFourAndAHalfSizesAtLeast14AtMostSixTenthsOfTheArrow)
{
    const struct { double size, length, head; } cases[] = {
        {6, 200, 27},  // 4.5 × 6
        {2, 200, 14},  // the minimum
        {6, 20, 12},   // 0.6 × 20
        {0, 100, 14},
        {-3, 100, 14},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(arrowHeadLength(c.size, c.length), c.head) << c.size << " " << c.length;
}

TEST(AnnotationGeometry, ArrowShapeEndsTheShaftUnderTheHeadAndOpensItByPiOverSeven)
{
    const auto shape = arrowShape({0, 0}, {200, 0}, 6);
    ASSERT_TRUE(shape);
    EXPECT_DOUBLE_EQ(shape->headLength, 27);
    EXPECT_EQ(shape->shaftStart, (Point{0, 0}));
    // The shaft stops at 200 − 21.6 = 178.4, while the back corners of the head lie at about
    // 175.7. The overlap closes the joint, and the shaft's end stays behind the tip.
    EXPECT_NEAR(shape->shaftEnd.x, 200 - 0.8 * 27, 1e-9);
    EXPECT_EQ(shape->head[0], (Point{200, 0}));
    const double back = 200 - 27 * std::cos(kArrowHeadHalfAngle);
    const double side = 27 * std::sin(kArrowHeadHalfAngle);
    EXPECT_NEAR(shape->head[1].x, back, 1e-9);
    EXPECT_NEAR(shape->head[2].x, back, 1e-9);
    // Which side comes first is left open; the two corners only have to mirror each other.
    EXPECT_NEAR(std::abs(shape->head[1].y), side, 1e-9);
    EXPECT_NEAR(shape->head[1].y, -shape->head[2].y, 1e-9);
    EXPECT_NEAR(kArrowHeadHalfAngle * 180 / M_PI, 25.714, 1e-3);
}

// The length must exceed 1: exactly 1 gives nothing, 1.5 gives an arrow.
TEST(AnnotationGeometry, ArrowOfOnePixelOrLessOrNotFiniteIsNotDrawn)
{
    EXPECT_FALSE(arrowShape({5, 5}, {6, 5}, 4));
    EXPECT_FALSE(arrowShape({5, 5}, {5, 5}, 4));
    EXPECT_FALSE(arrowShape({5, 5}, {NAN, 5}, 4));
    EXPECT_FALSE(arrowShape({5, 5}, {INFINITY, 5}, 4));
    EXPECT_TRUE(arrowShape({5, 5}, {6.5, 5}, 4));
}

// For size 3 in a box 100 × 4, 1.5 × 3 = 4.5 is cut to half the height, 2. A negative size counts
// as zero.
TEST(AnnotationGeometry, BoxCornerRadiusIsOneAndAHalfSizesAtMostHalfEachSide)
{
    const struct { double size, w, h, radius; } cases[] = {
        {6, 10, 100, 5},   // half the width, not 9
        {6, 100, 100, 9},
        {3, 100, 4, 2},
        {2, 0, 50, 0},
        {-1, 50, 50, 0},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(boxCornerRadius(c.size, c.w, c.h), c.radius);
}

// Lines count from 1, and the first baseline is already one step of 1.05 × 24 = 25.2 below the
// top. The halo is 0.12 of the font size.
TEST(AnnotationGeometry, TextLinesStepByOnePointZeroFiveFontSizes)
{
    const double fontSize = textFontSize(4);
    EXPECT_DOUBLE_EQ(fontSize, 24);
    EXPECT_NEAR(textBaselineY(100, 1, fontSize), 125.2, 1e-9);
    EXPECT_NEAR(textBaselineY(100, 2, fontSize), 150.4, 1e-9);
    EXPECT_NEAR(textBaselineY(100, 3, fontSize), 175.6, 1e-9);
    EXPECT_NEAR(textHaloWidth(fontSize), 2.88, 1e-9);
}

// All lengths derive from the radius, 4.5 × 6 = 27: ring 0.12, shadow offset 0.08, blur 0.3. The
// inset is half the ring, so the ring stays within the disc. The second argument counts
// characters: two shrink the font from 1.15 to 0.95 radii, and none counts as one.
TEST(AnnotationGeometry, BadgeMetrics)
{
    const auto one = badgeMetrics(6, 1);
    EXPECT_DOUBLE_EQ(one.radius, 27);
    EXPECT_NEAR(one.ringWidth, 3.24, 1e-9);
    EXPECT_NEAR(one.ringInset, 1.62, 1e-9);
    EXPECT_NEAR(one.fontSize, 31.05, 1e-9);
    EXPECT_NEAR(one.shadowOffset, 2.16, 1e-9);
    EXPECT_NEAR(one.shadowBlur, 8.1, 1e-9);
    EXPECT_NEAR(badgeMetrics(6, 2).fontSize, 25.65, 1e-9);
    EXPECT_NEAR(badgeMetrics(6, 0).fontSize, 31.05, 1e-9);
    EXPECT_DOUBLE_EQ(badgeMetrics(1, 1).ringWidth, 1.5);  // the thinnest ring
}

TEST(AnnotationGeometry, MagnifierMetrics)
{
    const struct { double size, radius, ring; } cases[] = {
        {1, 40, 2},    // the minimum bubble
        {6, 120, 6},
        {2, 40, 2},    // 20 × 2 = 40: 5 % of it is under 2
        {0, 40, 2},
    };
    for (const auto& c : cases) {
        const auto m = magnifierMetrics(c.size);
        EXPECT_DOUBLE_EQ(m.radius, c.radius) << c.size;
        EXPECT_DOUBLE_EQ(m.ringWidth, c.ring) << c.size;
        // The spot has half the bubble's radius, which matches a twofold enlargement.
        EXPECT_DOUBLE_EQ(m.spotRadius, c.radius / 2);
        EXPECT_DOUBLE_EQ(m.spotLineWidth, 0.6 * c.ring);
    }
}

// At 1.5 × 40 = 60 the spot circle (20) and the bubble (40) just touch, so there is no gap to
// bridge. Beyond that the line runs from edge to edge: 20 from the spot's centre to 200 − 40 =
// 160.
TEST(AnnotationGeometry, MagnifierConnectorOnlyBeyondOneAndAHalfRadii)
{
    EXPECT_FALSE(magnifierConnector({0, 0}, {60, 0}, 40));
    EXPECT_FALSE(magnifierConnector({0, 0}, {0, 0}, 40));
    const auto link = magnifierConnector({0, 0}, {0, 200}, 40);
    ASSERT_TRUE(link);
    EXPECT_EQ(link->from, (Point{0, 20}));
    EXPECT_EQ(link->to, (Point{0, 160}));
    EXPECT_TRUE(magnifierConnector({0, 0}, {60.5, 0}, 40));
}

// 600 / 120 would be 5, so the minimum of 8 applies.
TEST(AnnotationGeometry, PixelateBlockIsAHundredTwentiethOfTheWidthAtLeast8)
{
    EXPECT_DOUBLE_EQ(pixelateBlock(2880), 24);
    EXPECT_DOUBLE_EQ(pixelateBlock(600), 8);
    EXPECT_DOUBLE_EQ(pixelateBlock(0), 8);
}

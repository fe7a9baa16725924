/*
 * Pins the rectangle arithmetic and the rounding helper. The thread through the tests is the
 * difference between a null rectangle, meaning there is none, and an empty one, which has a
 * position but no area.
 */
#include "core/geometry.h"

#include <gtest/gtest.h>

using glimso::Point;
using glimso::Rect;

TEST(Geometry, NegativeSizesAreStandardised)
{
    // The corner given is the far one: 100 - 40 = 60 becomes the min x, and 50 stays as the max y.
    const Rect r(100, 50, -40, -20);
    EXPECT_EQ(r, Rect(60, 30, 40, 20));
    EXPECT_EQ(r.minX(), 60);
    EXPECT_EQ(r.maxY(), 50);
}

TEST(Geometry, IntersectionOfSeparateRectanglesIsNullNotEmptyAtOrigin)
{
    const Rect a(0, 0, 10, 10);
    const Rect apart(20, 20, 5, 5);
    const Rect none = a.intersected(apart);
    EXPECT_TRUE(none.isNull());
    // Callers can therefore tell no overlap from an empty rectangle at the origin.
    EXPECT_NE(none, Rect(0, 0, 0, 0));
    EXPECT_FALSE(a.intersects(apart));

    // Rectangles that only touch meet in a zero-area rectangle on the shared edge.
    const Rect touching = a.intersected(Rect(10, 0, 10, 10));
    EXPECT_FALSE(touching.isNull());
    EXPECT_TRUE(touching.isEmpty());
    EXPECT_EQ(touching, Rect(10, 0, 0, 10));
    EXPECT_FALSE(a.intersects(Rect(10, 0, 10, 10)));

    EXPECT_EQ(a.intersected(Rect(5, -5, 10, 10)), Rect(5, 0, 5, 5));
    EXPECT_TRUE(Rect::null().intersected(a).isNull());
}

TEST(Geometry, IntegralIsTheSmallestWholeRectangleContainingIt)
{
    EXPECT_EQ(Rect(0.5, 0.5, 10, 10).integral(), Rect(0, 0, 11, 11));
    // The edges move outwards, not the size: x from -0.5 to 1.6 becomes -1 to 2, so the width is
    // 3.
    EXPECT_EQ(Rect(-0.5, 1.2, 2.1, 0.1).integral(), Rect(-1, 1, 3, 1));
    EXPECT_EQ(Rect(3, 4, 5, 6).integral(), Rect(3, 4, 5, 6));
    EXPECT_TRUE(Rect::null().integral().isNull());
}

TEST(Geometry, ContainmentIncludesMinEdgesAndExcludesMaxEdges)
{
    const Rect r(10, 20, 30, 40);
    EXPECT_TRUE(r.contains(Point{10, 20}));
    EXPECT_TRUE(r.contains(Point{39.999, 59.999}));
    EXPECT_FALSE(r.contains(Point{40, 30}));
    EXPECT_FALSE(r.contains(Point{20, 60}));
    EXPECT_FALSE(r.contains(Point{9.999, 30}));
    EXPECT_FALSE(Rect::null().contains(Point{0, 0}));
    // Unlike a point, a rectangle may reach the max edges.
    EXPECT_TRUE(r.contains(Rect(10, 20, 30, 40)));
    EXPECT_FALSE(r.contains(Rect(10, 20, 30.5, 40)));
}

TEST(Geometry, RoundingTakesHalvesAwayFromZero)
{
    // Adding 0.5 and flooring would turn -2.5 into -2, so the negative halves matter here.
    const struct { double in, out; } cases[] = {
        {2.5, 3}, {-2.5, -3}, {0.5, 1}, {-0.5, -1}, {1.49, 1}, {-1.51, -2}, {3.0, 3},
    };
    for (const auto& c : cases) EXPECT_EQ(glimso::roundHalfAway(c.in), c.out) << c.in;
}

TEST(Geometry, UnionAndInsetKeepNullRules)
{
    const Rect a(0, 0, 10, 10);
    EXPECT_EQ(a.united(Rect(20, 5, 5, 10)), Rect(0, 0, 25, 15));
    EXPECT_EQ(Rect::null().united(a), a);
    EXPECT_EQ(a.insetBy(2, 3), Rect(2, 3, 6, 4));
    EXPECT_EQ(a.insetBy(-1, -1), Rect(-1, -1, 12, 12));
    // The width would be 10 - 12 = -2. It must give null and not be flipped to a positive size, as
    // the constructor does.
    EXPECT_TRUE(a.insetBy(6, 0).isNull());
}

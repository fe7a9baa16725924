/*
 * Checks that rectangles turn into flat lists of x and y edges, and that a coordinate moves to the
 * nearest listed edge within a threshold.
 */
#include "selection/snapping.h"

#include <gtest/gtest.h>

using namespace glimso;

TEST(Snapping, EdgesListEveryRectangleInOrder)
{
    // The null rectangle adds no edges; the last one gives x = 10 and 10 + 30 = 40.
    const Snapping::Edges e =
        Snapping::edges({Rect(0, 0, 100, 50), Rect::null(), Rect(10, 20, 30, 40)});
    EXPECT_EQ(e.x, (std::vector<double>{0, 100, 10, 40}));
    EXPECT_EQ(e.y, (std::vector<double>{0, 50, 20, 60}));
}

TEST(Snapping, NearestEdgeWithinTheThresholdFirstListedOnATie)
{
    const struct {
        const char* name;
        double value;
        std::vector<double> edges;
        double expected;
    } cases[] = {
        {"5 away", 105, {100}, 100},
        {"exactly 6 away", 106, {100}, 100},
        {"7 away", 107, {100}, 107},
        {"no edges", 50, {}, 50},
        {"closer later edge wins", 103, {100, 104}, 104},
        {"tie: the first listed", 103, {100, 106}, 100},
        {"tie the other way round", 103, {106, 100}, 106},
        {"far edge first, near edge later", 50, {55, 51, 49}, 51},
        {"on the edge", 100, {98, 100}, 100},
    };
    // The limit of 6 is inclusive, and a later edge must be strictly closer to win: from 50, 51
    // replaces 55, but 49 only ties with 51.
    for (const auto& c : cases) EXPECT_EQ(Snapping::snap(c.value, c.edges, 6), c.expected) << c.name;
}

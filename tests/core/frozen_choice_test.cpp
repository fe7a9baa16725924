/*
 * Checks that a menu forces the frozen image only when it overlaps the selection by at least 1
 * point in both width and height.
 */
#include "core/frozen_choice.h"

#include <gtest/gtest.h>

using namespace glimso;

TEST(FrozenChoice, AMenuOverlappingTheSelectionByAtLeastOnePointForcesTheFrozenImage)
{
    // Spans 100 to 300 on both axes, so a menu starting at 299 overlaps by exactly 1 and one at
    // 299.5 by half a point.
    const Rect selection(100, 100, 200, 200);
    const struct {
        const char* what;
        std::vector<Rect> menus;
        bool frozen;
    } cases[] = {
        {"no menu", {}, false},
        {"a 0.5-point strip", {Rect(299.5, 100, 50, 50)}, false},
        {"touching along an edge", {Rect(300, 100, 50, 50)}, false},
        {"a 1 × 1 overlap", {Rect(299, 299, 50, 50)}, true},
        {"1 point wide but 0.5 high", {Rect(299, 299.5, 50, 50)}, false},
        {"elsewhere", {Rect(400, 400, 10, 10)}, false},
        {"the second of two", {Rect(0, 0, 10, 10), Rect(150, 150, 10, 10)}, true},
        {"a null rectangle", {Rect::null()}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FrozenChoice::mustUseFrozen(selection, c.menus), c.frozen) << c.what;
}

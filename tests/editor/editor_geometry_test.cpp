#include "editor/editor_geometry.h"

#include <gtest/gtest.h>

using namespace glimso;

TEST(EditorGeometry, WindowSizeRule)
{
    struct Row { Size visible; double scale; Size image; Size window; };
    const Row rows[] = {
        // Too large for 80 % of the screen: shrunk by the tighter factor.
        {{1440, 875}, 2, {2880, 1800}, {1040, 700}},
        // Small: at least the minimum canvas.
        {{1280, 800}, 2, {200, 100}, {560, 290}},
        {{1280, 800}, 1, {1, 1}, {560, 290}},
        // Fits as it is.
        {{1920, 1080}, 1, {800, 600}, {800, 650}},
        // Only the height is too large.
        {{1920, 1000}, 1, {1400, 1500}, {1400 * 0.5, 1500 * 0.5 + 50}},
        // Broken inputs fall back.
        {{1280, 800}, 0, {0, 0}, {560, 290}},
    };
    for (const Row& row : rows) {
        const Size s = EditorGeometry::windowSize(row.visible, row.scale, row.image);
        EXPECT_NEAR(s.width, row.window.width, 0.5) << row.image.width;
        EXPECT_NEAR(s.height, row.window.height, 0.5) << row.image.width;
    }
}

TEST(EditorGeometry, HugeImageOpensFittedIntoTheScreen)
{
    const Size s = EditorGeometry::windowSize({1920, 1080}, 1, {16000, 12000});
    EXPECT_LE(s.width, 1920 * 0.8);
    EXPECT_LE(s.height, 1080 * 0.8 + 1);
}

TEST(EditorGeometry, ImageIsFittedCentredAndPointsMapBack)
{
    const Size image{200, 100};
    const Rect fitted = EditorGeometry::fittedImageRect({624, 424}, image);
    EXPECT_EQ(fitted, (Rect(12, 62, 600, 300))); // enlarged 3×, centred
    const auto p = EditorGeometry::imagePoint({312, 212}, fitted, image);
    EXPECT_DOUBLE_EQ(p.x, 100);
    EXPECT_DOUBLE_EQ(p.y, 50);
    EXPECT_EQ(EditorGeometry::imagePoint({0, 1000}, fitted, image), (Point{0, 100}));
    EXPECT_TRUE(EditorGeometry::fittedImageRect({20, 20}, image).isNull());
}

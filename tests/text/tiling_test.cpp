/*
 * Checks how a length is cut into overlapping spans, and how an image size is cut into tiles by
 * combining the spans of its width and height. A table pins exact spans, a sweep over many lengths
 * checks overlap and coverage, and the tile cases fix row order and counts.
 */
#include "text/tiling.h"

#include <gtest/gtest.h>

using namespace glimso;
using Tiling::Span;

TEST(Tiling, Spans)
{
    struct Case {
        int length, maxSide, overlap;
        std::vector<Span> expected;
    };
    // For 3000, 1200, 150 the step is 1050; a third span at 2100 would end at 3300, so it starts
    // at 1800 instead.
    const std::vector<Case> cases = {
        {2000, 2000, 500, {{0, 2000}}},
        {1, 2000, 500, {{0, 1}}},
        {0, 2000, 500, {}},
        {-5, 2000, 500, {}},
        {2001, 2000, 500, {{0, 2000}, {1, 2000}}},
        {5000, 2000, 500, {{0, 2000}, {1500, 2000}, {3000, 2000}}},
        {3000, 1200, 150, {{0, 1200}, {1050, 1200}, {1800, 1200}}},
        {3500, 2000, 500, {{0, 2000}, {1500, 2000}}}, // the last span is flush, no duplicate
        {1201, 1200, 150, {{0, 1200}, {1, 1200}}},
        {10, 4, 4, {{0, 4}, {1, 4}, {2, 4}, {3, 4}, {4, 4}, {5, 4}, {6, 4}}}, // overlap >= side: step 1
    };
    for (const Case& c : cases)
        EXPECT_EQ(Tiling::spans(c.length, c.maxSide, c.overlap), c.expected)
            << c.length << " " << c.maxSide << " " << c.overlap;
}

TEST(Tiling, ConsecutiveSpansOverlapByAtLeastTheOverlapAndCoverTheLength)
{
    for (int length = 1; length < 9000; length += 97) {
        const auto spans = Tiling::spans(length, 2000, 500);
        // Must be fatal: front() and back() on an empty vector are undefined.
        ASSERT_FALSE(spans.empty());
        EXPECT_EQ(spans.front().start, 0);
        EXPECT_EQ(spans.back().start + spans.back().length, length);
        for (std::size_t i = 1; i < spans.size(); ++i) {
            // The last span moves back rather than shrinking, so its overlap can exceed 500.
            EXPECT_EQ(spans[i].length, 2000);
            EXPECT_GE(spans[i - 1].start + spans[i - 1].length - spans[i].start, 500);
        }
    }
}

TEST(Tiling, TilesRowByRow)
{
    EXPECT_EQ(Tiling::tiles({2000, 1200}, Tiling::kMaxTile, Tiling::kTileOverlap), std::vector<QRect>{QRect(0, 0, 2000, 1200)});
    EXPECT_EQ(Tiling::tiles({2001, 1200}, Tiling::kMaxTile, Tiling::kTileOverlap),
              (std::vector<QRect>{QRect(0, 0, 2000, 1200), QRect(1, 0, 2000, 1200)}));
    // The second column starts at 2880 - 2000 = 880, the second row at 1800 - 1200 = 600.
    EXPECT_EQ(Tiling::tiles({2880, 1800}, Tiling::kMaxTile, Tiling::kTileOverlap),
              (std::vector<QRect>{QRect(0, 0, 2000, 1200), QRect(880, 0, 2000, 1200), QRect(0, 600, 2000, 1200),
                                  QRect(880, 600, 2000, 1200)}));
    EXPECT_TRUE(Tiling::tiles({0, 100}, Tiling::kMaxTile, Tiling::kTileOverlap).empty());
    // 13 columns times 19 rows, 247 tiles.
    EXPECT_EQ(Tiling::tiles({20000, 20000}, Tiling::kMaxTile, Tiling::kTileOverlap).size(),
              Tiling::spans(20000, 2000, 500).size() * Tiling::spans(20000, 1200, 150).size());
}

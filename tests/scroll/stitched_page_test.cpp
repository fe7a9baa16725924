/*
 * Cuts frames out of one generated image at known rows, feeds them to StitchedPage one at a time,
 * and expects the same image that Stitcher::stitch makes from all the frames and offsets at once.
 * A page needs start for the first frame and append for each later one; take hands over the image
 * and leaves the page empty. The second test covers calls that must be turned down.
 */
#include "scroll/page_test_support.h"
#include "scroll/stitched_page.h"
#include "scroll/stitcher.h"

#include <gtest/gtest.h>

using namespace glimso;

// Built frame by frame, the page is what Stitcher::stitch makes of the same frames.
TEST(StitchedPage, EqualsTheJoinOfTheSameFrames)
{
    const QImage source = test::makePage(120, 4000);
    struct Case {
        const char* name;
        std::vector<int> tops; // of each frame in the source
        std::vector<int> widths;
        int height;
    };
    for (const Case& c : std::vector<Case>{
             {"one frame", {0}, {120}, 300},
             {"regular steps", {0, 180, 360, 540}, {120, 120, 120, 120}, 300},
             {"uneven steps and a step of one row", {0, 7, 250, 251, 511}, {120, 120, 120, 120, 120}, 300},
             {"a narrower frame", {0, 100, 200}, {120, 80, 120}, 300},
             {"a gap between frames", {0, 400}, {120, 120}, 300},
         }) {
        SCOPED_TRACE(c.name);
        std::vector<QImage> frames;
        std::vector<int> offsets;
        StitchedPage page;
        for (std::size_t k = 0; k < c.tops.size(); ++k) {
            frames.push_back(source.copy(0, c.tops[k], c.widths[k], c.height));
            if (k == 0) {
                ASSERT_TRUE(page.start(frames.back()));
                continue;
            }
            // Offsets count from the previous frame, not from the top of the page: tops 0, 7, 250
            // give 7 and 243. There is one fewer than there are frames, as stitch requires.
            offsets.push_back(c.tops[k] - c.tops[k - 1]);
            ASSERT_TRUE(page.append(frames.back(), offsets.back()));
        }
        EXPECT_EQ(page.frames(), int(frames.size()));
        const auto joined = Stitcher::stitch(frames, offsets);
        ASSERT_TRUE(joined);
        EXPECT_EQ(page.take(), *joined);
        EXPECT_EQ(page.frames(), 0);
    }
}

TEST(StitchedPage, RefusesWhatCannotBeJoined)
{
    StitchedPage page;
    EXPECT_FALSE(page.append(test::makePage(10, 10), 5)); // not started
    EXPECT_FALSE(page.start(QImage()));
    EXPECT_TRUE(page.take().isNull());
    ASSERT_TRUE(page.start(test::makePage(10, 10)));
    // A refused append leaves the page as it was, so the 10 x 10 first frame can still be taken.
    EXPECT_FALSE(page.append(test::makePage(10, 10), -1));
    EXPECT_EQ(page.take().size(), QSize(10, 10));
}

/*
 * Checks two pure geometry functions with tables of cases, many of them placed right at a limit:
 * one cuts the strip that holds a popover's arrow, the other decides whether a box fills an image.
 */
#include "selection/popup_geometry.h"

#include <gtest/gtest.h>

using glimso::PixelBox;
using glimso::Rect;
namespace PG = glimso::PopupGeometry;

TEST(PopupGeometry, PopoverBodyCutsTheArrowStrip)
{
    const Rect P(100, 100, 300, 200); // bandW = min(105, 48) = 48, bandH = min(70, 48) = 48
    const struct {
        const char* name;
        Rect popover;
        std::optional<Rect> anchor;
        Rect expected;
    } cases[] = {
        {"anchor reaches 10 into the top band", P, Rect(200, 90, 40, 20), Rect(100, 110, 300, 190)},
        {"anchor inside, not in a band", P, Rect(200, 160, 40, 20), P},
        {"no anchor", P, std::nullopt, P},
        {"bottom band", P, Rect(200, 290, 40, 20), Rect(100, 100, 300, 190)},
        {"left band", P, Rect(90, 150, 20, 40), Rect(110, 100, 290, 200)},
        {"right band", P, Rect(390, 150, 20, 40), Rect(100, 100, 290, 200)},
        // The anchor's inner edge must lie strictly inside the band.
        {"anchor ends on the top edge", P, Rect(200, 80, 40, 20), P},
        {"anchor ends at the band's end", P, Rect(200, 99, 40, 49), P},
        {"anchor's middle below half the band", P, Rect(200, 110, 40, 30), P},
        {"anchor beside, no horizontal overlap", P, Rect(40, 90, 40, 20), P},
        {"anchor above a popover edge touching only", P, Rect(60, 90, 40, 20), P},
        {"empty popover", Rect(100, 100, 0, 200), Rect(100, 90, 40, 20), Rect(100, 100, 0, 200)},
        {"small popover: band 0.35 of height", Rect(100, 100, 300, 40), Rect(200, 95, 40, 10),
         Rect(100, 105, 300, 35)},
    };
    // In the first case the anchor ends at 110, inside the top band from 100 to 148, so the body
    // starts at 110 and is 190 high. An anchor ending at 99 + 49 = 148 is no longer inside. One
    // from 110 to 140 has its middle at 125, past half the band at 124, and cuts nothing. A height
    // of 40 gives a band of only 14.
    for (const auto& c : cases)
        EXPECT_EQ(PG::popoverBody(c.popover, c.anchor), c.expected) << c.name;
    EXPECT_TRUE(PG::popoverBody(Rect::null(), Rect(0, 0, 10, 10)).isNull());
    // A null anchor counts the same as none.
    EXPECT_EQ(PG::popoverBody(P, Rect::null()), P);
}

TEST(PopupGeometry, FillsImage)
{
    const struct {
        const char* name;
        std::optional<PixelBox> box;
        int w, h;
        bool expected;
    } cases[] = {
        // 1000 x 600: tx = 20, ty = 12.
        {"within the margins", PixelBox{15, 10, 970, 580}, 1000, 600, true},
        {"left margin 25", PixelBox{25, 10, 950, 580}, 1000, 600, false},
        {"exactly at the margins", PixelBox{20, 12, 960, 576}, 1000, 600, true},
        {"right edge 21 short", PixelBox{20, 12, 959, 576}, 1000, 600, false},
        {"bottom edge 13 short", PixelBox{20, 12, 960, 575}, 1000, 600, false},
        {"top 13", PixelBox{20, 13, 960, 575}, 1000, 600, false},
        // Small images: at least 4 pixels.
        {"small within 4", PixelBox{4, 4, 92, 42}, 100, 50, true},
        {"small 5 off", PixelBox{5, 4, 91, 42}, 100, 50, false},
        {"whole image", PixelBox{0, 0, 100, 50}, 100, 50, true},
        {"no box", std::nullopt, 100, 50, false},
        {"zero width", PixelBox{0, 0, 0, 0}, 0, 50, false},
        {"negative height", PixelBox{0, 0, 10, 10}, 10, -1, false},
    };
    // Each side may be off by 2 % of the image's length in that direction, but by at least 4
    // pixels. A box from 20 with width 959 ends at 979, 21 short of 1000 where 20 is allowed. An
    // image without a positive width and height is never filled.
    for (const auto& c : cases)
        EXPECT_EQ(PG::fillsImage(c.box, c.w, c.h), c.expected) << c.name;
}

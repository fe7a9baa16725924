/*
 * Tests how floating panels and popovers are recognised from accessibility roles and frames. A
 * role check and a shape check decide which rectangles are eligible; floatingIndex then picks one
 * of a list of items by comparing them with the focused frames, while fromFocusChain builds its
 * result from the focus chain itself. A last test covers isNew, which tells whether a rectangle is
 * already in a list. The numbers sit on both sides of each limit, so a changed constant or a
 * strict comparison in place of an inclusive one shows up as a named row.
 */
#include "selection/transient_popup.h"

#include <gtest/gtest.h>

using glimso::Rect;
namespace TP = glimso::TransientPopup;

TEST(TransientPopup, FloatingRolesAreGroupAndList)
{
    // Roles match exactly, including case, as the "axgroup" check below shows.
    EXPECT_TRUE(TP::isFloatingRole("AXGroup"));
    EXPECT_TRUE(TP::isFloatingRole("AXList"));
    EXPECT_FALSE(TP::isFloatingRole("AXPopover"));
    EXPECT_FALSE(TP::isFloatingRole("AXWindow"));
    EXPECT_FALSE(TP::isFloatingRole(""));
    EXPECT_FALSE(TP::isFloatingRole("axgroup"));
}

TEST(TransientPopup, QuickInputShape)
{
    const Rect window(0, 0, 1000, 800);
    // In the 1000 × 800 window the limits are inclusive: top from -2 to 96, width up to 600,
    // centre up to 80 from the window's centre, height from 0.15 × 800 = 120, and area up to 0.35
    // × 800000 = 280000, which is 500 × 560. Each failing row should break one limit only; the 601
    // wide panel starts at 199.5 to stay centred on 500. Positions are relative to the window, so
    // the offset row equals (250, 50).
    const struct {
        const char* name;
        Rect panel;
        Rect window;
        bool expected;
    } cases[] = {
        {"centred near the top", Rect(250, 50, 500, 300), window, true},
        {"at y = 100, below 0.12 x 800 = 96", Rect(250, 100, 500, 300), window, false},
        {"at y = 96, exactly the limit", Rect(250, 96, 500, 300), window, true},
        {"at y = -3, above the top by more than 2", Rect(250, -3, 500, 300), window, false},
        {"at y = -2, above the top by exactly 2", Rect(250, -2, 500, 300), window, true},
        {"601 wide", Rect(199.5, 50, 601, 300), window, false},
        {"600 wide", Rect(200, 50, 600, 300), window, true},
        {"centre 80 off", Rect(330, 50, 500, 300), window, true},
        {"centre 81 off", Rect(331, 50, 500, 300), window, false},
        {"centre 80 off to the left", Rect(170, 50, 500, 300), window, true},
        {"too short (119 < 120)", Rect(250, 50, 500, 119), window, false},
        {"exactly 0.15 high", Rect(250, 50, 500, 120), window, true},
        {"area above 0.35", Rect(250, 50, 500, 561), window, false},
        {"area exactly 0.35", Rect(250, 50, 500, 560), window, true},
        {"empty panel", Rect(250, 50, 0, 300), window, false},
        {"null panel", Rect::null(), window, false},
        {"empty window", Rect(250, 50, 500, 300), Rect(0, 0, 0, 800), false},
        {"offset window", Rect(1250, 350, 500, 300), Rect(1000, 300, 1000, 800), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TP::floatsLikeQuickInput(c.panel, c.window), c.expected) << c.name;
}

TEST(TransientPopup, FloatingIndexPicksTheMatchingPanel)
{
    const Rect window(0, 0, 1000, 800);
    const Rect panel(250, 50, 500, 300);
    const Rect button(300, 60, 80, 30); // not quick-input shaped
    // Counts the requests for focused frames, so the tests below can tell when the lookup was
    // skipped.
    int calls = 0;
    // The inner lambda copies the frames because it outlives this call, but refers to the shared
    // counter.
    auto focusedOn = [&](std::vector<Rect> frames) {
        return [&calls, frames] {
            ++calls;
            return frames;
        };
    };

    // The panel matches a focused frame within 6 points on every edge.
    std::vector<TP::Item> items{{button, QString("AXButton")}, {panel, QString("AXGroup")},
                                {window, QString("AXWindow")}};
    calls = 0;
    // The frame's edges are 256, 44, 750 and 356 against the panel's 250, 50, 750 and 350, so the
    // differences are 6, 6, 0 and 6 and still match. The result is an index into the items, not
    // into the focused frames.
    EXPECT_EQ(TP::floatingIndex(items, window, focusedOn({Rect(256, 44, 494, 312)})), 1u);
    EXPECT_EQ(calls, 1);

    // 7 points off on one edge: no match.
    calls = 0;
    EXPECT_EQ(TP::floatingIndex(items, window, focusedOn({Rect(257, 50, 493, 300)})),
              std::nullopt);
    // The panel was eligible by role and shape, so the frames were requested even though none
    // matched.
    EXPECT_EQ(calls, 1);

    // No focused frames: nothing.
    EXPECT_EQ(TP::floatingIndex(items, window, focusedOn({})), std::nullopt);

    // Nothing eligible: `focused` is not called.
    calls = 0;
    // Each item fails one condition: the first has the wrong shape, the second the wrong role and
    // the third no role at all. The focused frames below would match all three, so only
    // eligibility can reject them.
    std::vector<TP::Item> noneEligible{{button, QString("AXGroup")},
                                       {panel, QString("AXButton")},
                                       {panel, std::nullopt}};
    EXPECT_EQ(TP::floatingIndex(noneEligible, window, focusedOn({panel, button})),
              std::nullopt);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(TP::floatingIndex({}, window, focusedOn({panel})), std::nullopt);
    EXPECT_EQ(calls, 0);
}

TEST(TransientPopup, FloatingIndexPrefersTheLargestThenTheEarliest)
{
    const Rect window(0, 0, 1000, 800);
    // All four pass the quick-input test in a 1000 x 800 window and match a focused frame.
    const Rect a(400, 20, 200, 200); // area 40000
    const Rect b(300, 20, 400, 130); // 52000
    const Rect c(350, 20, 300, 200); // 60000, the largest
    const Rect d(420, 20, 160, 250); // 40000, equal to a

    int calls = 0;
    auto frames = [&] {
        ++calls;
        return std::vector<Rect>{a, b, c, d};
    };
    // All three items match a focused frame, so area decides: 60000 beats 52000 and 40000,
    // although it comes last.
    EXPECT_EQ(TP::floatingIndex({{a, QString("AXGroup")}, {b, QString("AXList")},
                                 {c, QString("AXGroup")}},
                                window, frames),
              2u);
    // Equal areas: the earlier one.
    EXPECT_EQ(TP::floatingIndex({{a, QString("AXGroup")}, {d, QString("AXGroup")}}, window,
                                frames),
              0u);
    EXPECT_EQ(TP::floatingIndex({{d, QString("AXGroup")}, {a, QString("AXGroup")}}, window,
                                frames),
              0u);
    // One request per floatingIndex call, however many items are eligible.
    EXPECT_EQ(calls, 3);
}

TEST(TransientPopup, FloatingIndexTakesTheEarlierOfEqualAreas)
{
    // Two eligible groups of 100 x 100 and 200 x 50 in a small window: the earlier one.
    const Rect window(0, 0, 400, 300);
    const Rect g1(150, 10, 100, 100);
    const Rect g2(100, 10, 200, 50);
    // If either group failed the shape test, the other would win by default and the tie would go
    // untested, so stop here.
    ASSERT_TRUE(TP::floatsLikeQuickInput(g1, window));
    ASSERT_TRUE(TP::floatsLikeQuickInput(g2, window));
    // The frames are listed in the opposite order to the first call's items, which shows that item
    // order settles the tie and frame order does not.
    auto frames = [&] { return std::vector<Rect>{g2, g1}; };
    EXPECT_EQ(TP::floatingIndex({{g1, QString("AXGroup")}, {g2, QString("AXGroup")}}, window,
                                frames),
              0u);
    EXPECT_EQ(TP::floatingIndex({{g2, QString("AXList")}, {g1, QString("AXGroup")}}, window,
                                frames),
              0u);
}

TEST(TransientPopup, FromFocusChainPopoversThenOnePanel)
{
    const Rect window(0, 0, 1000, 800);
    const Rect popover(100, 100, 300, 200);
    const Rect anchor(200, 90, 40, 20);
    const Rect small(250, 50, 500, 200);  // quick-input shaped, 100000
    const Rect big(250, 50, 500, 250);    // quick-input shaped, 125000
    const Rect same(260, 50, 480, 250);   // 120000
    // The chain runs from the focused element outwards, and the entry right after a popover is
    // taken as its parent. Reordering entries therefore changes which rectangle trims a popover,
    // as well as which panel wins a tie.
    std::vector<TP::FocusEntry> chain{
        {"AXTextField", Rect(300, 60, 100, 20)},
        {"AXPopover", popover},
        {"AXButton", anchor},
        {"AXGroup", small},
        {"AXList", big},
        {"AXGroup", same},
        {"AXPopover", std::nullopt}, // no frame: skipped
        {"AXPopover", Rect(600, 600, 100, 100)},
        {"AXWindow", window},
    };
    // The second popover's parent is the window, which reaches into none of its bands.
    const auto out = TP::fromFocusChain(chain, window);
    // Two popovers with frames plus a single panel, although three panels are eligible.
    ASSERT_EQ(out.size(), 3u);
    // The anchor spans y = 90 to 110 and so covers the popover's top 10 points. The top moves down
    // to 110 and the bottom stays at 300, which leaves a height of 190.
    EXPECT_EQ(out[0].first, Rect(100, 110, 300, 190));
    EXPECT_EQ(out[0].second, "AXPopover");
    // Popovers skip the quick-input test: a top at 600 is far below the limit of 96.
    EXPECT_EQ(out[1].first, Rect(600, 600, 100, 100));
    EXPECT_EQ(out[1].second, "AXPopover");
    // The largest panel, 125000 against 120000 and 100000. It comes after the popovers although it
    // precedes the second one in the chain.
    EXPECT_EQ(out[2].first, big);
    EXPECT_EQ(out[2].second, "AXList");
}

TEST(TransientPopup, FromFocusChainEdgeCases)
{
    const Rect window(0, 0, 1000, 800);
    // A popover that is the last entry has no anchor; a popover whose parent has no frame too.
    EXPECT_EQ(TP::fromFocusChain({{"AXPopover", Rect(100, 100, 300, 200)}}, window),
              (std::vector<std::pair<Rect, QString>>{{Rect(100, 100, 300, 200), "AXPopover"}}));
    EXPECT_EQ(TP::fromFocusChain({{"AXPopover", Rect(100, 100, 300, 200)},
                                  {"AXButton", std::nullopt}},
                                 window),
              (std::vector<std::pair<Rect, QString>>{{Rect(100, 100, 300, 200), "AXPopover"}}));
    // Equal areas: the innermost panel.
    const Rect p1(250, 50, 500, 200);
    const Rect p2(300, 50, 400, 250);
    // Both areas are 100000, so the entry nearer the start of the chain is kept.
    EXPECT_EQ(TP::fromFocusChain({{"AXList", p1}, {"AXGroup", p2}}, window),
              (std::vector<std::pair<Rect, QString>>{{p1, "AXList"}}));
    // Panels that do not look like quick input are not added.
    EXPECT_TRUE(TP::fromFocusChain({{"AXGroup", window}, {"AXGroup", Rect(0, 0, 10, 10)}},
                                   window)
                    .empty());
    EXPECT_TRUE(TP::fromFocusChain({}, window).empty());
}

TEST(TransientPopup, IsNewWithinSixPoints)
{
    const Rect r(100, 100, 200, 100);
    // A rectangle counts as known when all four edges of a listed one lie within 6 points. (94,
    // 106, 212, 88) has its edges at 94, 106, 306 and 194 against 100, 100, 300 and 200, each
    // exactly 6 off. Edges are compared, not sizes: that row is 12 points wider and still matches.
    const struct {
        const char* name;
        std::vector<Rect> rects;
        bool expected;
    } cases[] = {
        {"empty list", {}, true},
        {"same", {r}, false},
        {"all edges 6 off", {Rect(94, 106, 212, 88)}, false},
        {"one edge 7 off", {Rect(93, 100, 207, 100)}, true},
        {"max edge 6.5 off", {Rect(100, 100, 206.5, 100)}, true},
        {"match among others", {Rect(0, 0, 10, 10), Rect(103, 97, 200, 100)}, false},
        {"null", {Rect::null()}, true},
    };
    for (const auto& c : cases) EXPECT_EQ(TP::isNew(r, c.rects), c.expected) << c.name;
}

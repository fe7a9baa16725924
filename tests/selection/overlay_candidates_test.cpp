/*
 * Feeds hand-made rectangles to the steps that turn raw finds into a pickable list, with no
 * detector or overlay involved. Sorting and merging come first and yield the kept list plus a text
 * per merge. The default pick then works on such a largest-first list and answers with an index
 * into it, so the tests for it write their lists in that order. The share of the window a detected
 * area covers is judged separately.
 */
#include "selection/overlay_candidates.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace glimso;
using namespace glimso::OverlayCandidates;

namespace {

// The label is the source in capitals, so an expected text shows which of the two was used.
Candidate candidate(Rect r, const char* source, bool preferred = false, bool frozenOnly = false,
                    std::optional<QString> role = {})
{
    return {r, QString::fromLatin1(source).toUpper(), preferred, frozenOnly,
            QString::fromLatin1(source), role, {}};
}

} // namespace

TEST(OverlayCandidates, SortsLargestFirstKeepingTheOrderOfEqualAreas)
{
    // The areas are 1000, 250000, 1000 and NaN. "a" and "c" tie and keep their input order. NaN
    // compares false with everything, so the sort has to place it explicitly for it to end up
    // last.
    const auto merged = sortAndMerge({candidate(Rect(0, 0, 10, 100), "a"),
                                      candidate(Rect(0, 0, 500, 500), "b"),
                                      candidate(Rect(200, 0, 100, 10), "c"),
                                      candidate(Rect(NAN, 0, 10, 10), "nan")});
    QStringList order;
    for (const Candidate& c : merged.kept) order << c.source;
    EXPECT_EQ(order, (QStringList{"b", "a", "c", "nan"}));
    EXPECT_TRUE(merged.merges.isEmpty());
}

TEST(OverlayCandidates, MergesEdgesCloserThanSixPointsIntoTheEarlierOne)
{
    struct Case {
        const char* name;
        Candidate kept, other;
        bool merges, preferred, frozenOnly;
    };
    const Rect r(100, 100, 400, 300);
    // Flags pass to the kept candidate from a frozen-only one: the menu hands over both of its
    // flags. A plain preferred candidate hands over nothing, so "menu" stays unpreferred. The
    // limit itself does not merge: width 394 puts the right edge at 494, exactly 6 from 500.
    const Case cases[] = {
        {"frozen-only preferred into plain", candidate(r, "window"),
         candidate(r.offsetBy(5.9, 0), "menu", true, true), true, true, true},
        {"frozen-only into preferred", candidate(r, "ax", true),
         candidate(r.insetBy(2, 2), "focus", false, true), true, true, true},
        {"plain into frozen-only keeps its flags", candidate(r, "menu", false, true),
         candidate(r, "vision", true), true, false, true},
        {"six points apart stay apart", candidate(r, "window"),
         candidate(Rect(100, 100, 394, 300), "vision", true, true), false, false, false},
    };
    for (const Case& c : cases) {
        const auto merged = sortAndMerge({c.kept, c.other});
        ASSERT_EQ(merged.kept.size(), c.merges ? 1u : 2u) << c.name;
        EXPECT_EQ(merged.kept[0].source, c.kept.source) << c.name;
        EXPECT_EQ(merged.kept[0].preferred, c.preferred) << c.name;
        EXPECT_EQ(merged.kept[0].frozenOnly, c.frozenOnly) << c.name;
    }
}

TEST(OverlayCandidates, MergeTextNamesTheRoleOrTheLabelAndTheKeptIndex)
{
    // Merges are listed in sorted order, not input order. "vision" has the area of "screen" and
    // lies 2 and 3 points off, so it is handled second and comes first in the texts although it
    // was given last. Without a role, its label VISION is used.
    const auto merged = sortAndMerge({
        candidate(Rect(0, 0, 1440, 900), "screen"),
        candidate(Rect(100, 100, 800, 600), "window"),
        candidate(Rect(100, 100, 800, 600), "ax", false, false, QStringLiteral("AXWindow")),
        candidate(Rect(2, 3, 1440, 900), "vision"),
    });
    EXPECT_EQ(merged.merges, (QStringList{"vision VISION into #0", "ax AXWindow into #1"}));
}

TEST(OverlayCandidates, DefaultPickPrefersTheSmallestPopupThenTheWindowThenTheScreen)
{
    const Candidate screen = candidate(Rect(0, 0, 1440, 900), "screen");
    const Candidate window = candidate(Rect(100, 100, 800, 600), "window");
    const Candidate axWindow = candidate(Rect(100, 130, 800, 570), "ax", false, false,
                                         QStringLiteral("AXWindow"));
    const Candidate sheet = candidate(Rect(200, 200, 400, 300), "ax", true);
    const Candidate button = candidate(Rect(250, 250, 100, 30), "ax");
    struct Case {
        std::vector<Candidate> list;
        bool deepest;
        int index;
        const char* reason;
    };
    // The sheet at index 2 beats the smaller button at index 3 because the button is not
    // preferred. With the deepest flag set, preference is ignored and the last index wins.
    const Case cases[] = {
        {{screen}, false, 0, "no window under the cursor: full screen"},
        {{screen, window, button}, false, 1, "no preferred candidate: hovered window"},
        // An accessibility window element stands in for a window merged into the screen.
        {{screen, axWindow, button}, false, 1, "no preferred candidate: hovered window"},
        {{screen, window, sheet, button}, false, 2,
         "smallest preferred (popup-like role, menu or large detected area)"},
        {{screen, window, sheet, button}, true, 3, "Alt held: smallest candidate"},
        {{screen}, true, 0, "Alt held: smallest candidate"},
    };
    for (const Case& c : cases) {
        const auto pick = defaultPick(c.list, c.deepest);
        EXPECT_EQ(pick.index, c.index) << c.reason;
        EXPECT_EQ(pick.reason, QString::fromLatin1(c.reason));
    }
}

TEST(OverlayCandidates, DetectedAreaIsPreferredBetweenTwelveAndEightyPercentOfTheWindow)
{
    // Both limits are excluded: width 120 is exactly 12 % and width 800 exactly 80 %, and neither
    // is preferred, while 790 (79 %) is.
    const Rect window(0, 0, 1000, 1000);
    struct Case {
        double width; // of a full-height rectangle, so the percentage of the window / 10
        bool preferred;
    } const cases[] = {{100, false}, {120, false}, {500, true}, {790, true},
                       {800, false}, {850, false}};
    for (const Case& c : cases)
        EXPECT_EQ(visionPreferred(Rect(0, 0, c.width, 1000), window), c.preferred) << c.width;
    // A window without area lets any large rectangle count.
    EXPECT_TRUE(visionPreferred(Rect(0, 0, 10, 10), Rect(0, 0, 0, 10)));
}

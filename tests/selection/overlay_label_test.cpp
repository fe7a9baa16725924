/*
 * Checks the text and the place of the label drawn beside a selection. The text is built in steps:
 * a hint with the level, the keys and the accessibility warning is joined to a candidate's label
 * as a name, and that name follows the size and the lock. The last test leaves the text aside and
 * takes its measured size, from which it expects a padded box above or inside the selection and
 * within the screen. The tests share two constants and otherwise pass plain values, so they can
 * run in any order.
 */
#include "selection/overlay_label.h"

#include "platform/fake/fake_accessibility_service.h"

#include <gtest/gtest.h>

using namespace glimso;

namespace {
const QString kHintKeys = QStringLiteral(
    "scroll or ↑↓ to change  ·  Alt smallest  ·  drag for custom  ·  T copy text  ·  Esc");
// Begins with its own separator, so it can be appended straight to the keys. U+FE0E after the sign
// asks for the text form of the glyph.
const QString kWarning =
    QStringLiteral("  ·  ⚠︎ Accessibility permission off: only windows detected");
}

TEST(OverlayLabel, AccessibilityWarningOnlyWhenAccessibilityIsOff)
{
    EXPECT_EQ(OverlayLabel::accessibilityWarning(true), QString());
    EXPECT_EQ(OverlayLabel::accessibilityWarning(false), kWarning);
    // The warning sign is drawn as text, not as an emoji.
    EXPECT_TRUE(kWarning.contains(QString::fromUcs4(U"\u26A0\uFE0E")));

    // The pointer overload follows the service's enabled state, which is on in a new fake. A null
    // service counts as off and gives the warning too.
    FakeAccessibilityService service;
    EXPECT_EQ(OverlayLabel::accessibilityWarning(&service), QString());
    service.setEnabled(false);
    EXPECT_EQ(OverlayLabel::accessibilityWarning(&service), kWarning);
    EXPECT_EQ(OverlayLabel::accessibilityWarning(nullptr), kWarning);
}

TEST(OverlayLabel, TextNamesSizeLockPickAndHint)
{
    const std::vector<Candidate> candidates{
        {Rect(0, 0, 1000, 800), QStringLiteral("Full screen"), false, false, QStringLiteral("screen"), {}, {}},
        {Rect(100, 100, 400, 300), QStringLiteral("Window · Files"), false, false, QStringLiteral("window"), {}, {}},
    };
    // The fractions show that the size is cut, not rounded: 640.9 gives 640 and 480.2 gives 480.
    const Rect sel(100.7, 100, 640.9, 480.2);
    const struct {
        const char* name;
        SizeLock lock;
        int level;
        bool manual;
        QString axWarning;
        QString expected;
    } cases[] = {
        {"window pick", SizeLock::off, 1, false, {},
         "640 × 480  ·  Window · Files   2/2  ·  " + kHintKeys},
        {"accessibility off", SizeLock::off, 0, false, kWarning,
         "640 × 480  ·  Full screen   1/2  ·  " + kHintKeys + kWarning},
        {"manual with 16:9", SizeLock::r16x9, 1, true, kWarning, "640 × 480  ·  16:9  ·  Manual selection"},
        {"4:3", SizeLock::r4x3, 1, true, {}, "640 × 480  ·  4:3  ·  Manual selection"},
        {"1:1", SizeLock::r1x1, 1, true, {}, "640 × 480  ·  1:1  ·  Manual selection"},
        {"same size", SizeLock::sameAsLast, 1, true, {},
         "640 × 480  ·  Same size as last capture  ·  Manual selection"},
        {"level out of range", SizeLock::off, 5, false, {}, "640 × 480  ·     6/2  ·  " + kHintKeys},
    };
    // The level counts from 0 and is shown from 1, so level 1 of two reads 2/2. Level 5 matches no
    // candidate: its label stays empty and the counter still reads 6/2. A manual selection drops
    // the counter, the keys and the warning.
    for (const auto& c : cases) {
        const QString name = OverlayLabel::name(candidates, c.level, c.manual, c.axWarning);
        EXPECT_EQ(OverlayLabel::text(sel, c.lock, name), c.expected) << c.name;
    }
}

// The hint says what the pick is for; T is offered only where it does something the click
// does not (in a text pick the click copies the text already).
TEST(OverlayLabel, TheHintSaysTheModeAndOffersTOnlyWhereItAddsSomething)
{
    const struct {
        PickMode mode;
        const char* start; // what the keys begin with
        bool offersT;
    } cases[] = {
        {PickMode::image, "scroll or ↑↓ to change", true},
        {PickMode::text, "Text: click a paragraph", false},
        {PickMode::scroll, "Scrolling: pick the area to scroll", true},
    };
    for (const auto& c : cases) {
        const QString hint = OverlayLabel::hint(1, 3, kWarning, c.mode);
        SCOPED_TRACE(hint.toStdString());
        EXPECT_TRUE(hint.startsWith("   2/3  ·  " + QString::fromUtf8(c.start)));
        EXPECT_EQ(hint.contains("T copy text"), c.offersT);
        EXPECT_TRUE(hint.endsWith("Esc" + kWarning));
    }
    // Each mode reads differently, and a manual selection keeps its plain name.
    EXPECT_NE(OverlayLabel::hint(0, 1, {}, PickMode::text), OverlayLabel::hint(0, 1, {}, PickMode::scroll));
    // A manual name needs no candidate, so an empty list with level 0 is valid here.
    EXPECT_EQ(OverlayLabel::name({}, 0, true, {}, PickMode::text), "Manual selection");
}

TEST(OverlayLabel, WholePointsCutTowardsZeroAndSurviveAnything)
{
    EXPECT_EQ(OverlayLabel::wholePoints(711.9), "711");
    EXPECT_EQ(OverlayLabel::wholePoints(0.4), "0");
    // 1e20 is beyond the range of a 64-bit integer, so a conversion through one could not give
    // these digits.
    EXPECT_EQ(OverlayLabel::wholePoints(1e20), "100000000000000000000");
    EXPECT_EQ(OverlayLabel::wholePoints(std::numeric_limits<double>::quiet_NaN()), "0");
    EXPECT_EQ(OverlayLabel::wholePoints(std::numeric_limits<double>::infinity()), "0");
}

TEST(OverlayLabel, BoxAboveInsideOrPushedLeft)
{
    const Rect screen(0, 0, 1000, 800);
    // The box adds 8 points at each side and 4 above and below: 200 + 16 = 216 and 14 + 8 = 22.
    const Size text{200, 14}; // box 216 × 22
    const struct {
        const char* name;
        Rect bounds;
        Rect selection;
        Size text;
        Rect box;
    } cases[] = {
        {"above, ending 4 over the selection", screen, Rect(100, 100, 300, 200), text, Rect(100, 74, 216, 22)},
        {"exactly room above", screen, Rect(100, 30, 300, 200), text, Rect(100, 4, 216, 22)},
        {"touching the top: inside", screen, Rect(100, 0, 300, 200), text, Rect(106, 6, 216, 22)},
        {"one point short of room: inside", screen, Rect(100, 29, 300, 200), text, Rect(106, 35, 216, 22)},
        {"near the right edge", screen, Rect(900, 300, 100, 100), text, Rect(780, 274, 216, 22)},
        {"on a display to the right", Rect(1000, -200, 800, 600), Rect(1700, -200, 100, 100), text,
         Rect(1580, -194, 216, 22)},
        {"wider than the screen keeps its start", Rect(0, 0, 300, 300), Rect(50, 100, 100, 100),
         Size{400, 14}, Rect(0, 74, 416, 22)},
    };
    // Above the selection, y is its top - 4 - 22, so 100 gives 74. The box must stay 4 points
    // below the screen's top: a selection at 30 gives 4 and fits, one at 29 would give 3 and moves
    // the box inside by 6 points each way. At the right, x is at most 1000 - 216 - 4 = 780, but
    // not less than the screen's left edge.
    for (const auto& c : cases) {
        const OverlayLabel::Layout l = OverlayLabel::layout(c.selection, c.text, c.bounds);
        EXPECT_EQ(l.box, c.box) << c.name;
        EXPECT_EQ(l.textOrigin, (Point{c.box.x() + 8, c.box.y() + 4})) << c.name;
    }
}

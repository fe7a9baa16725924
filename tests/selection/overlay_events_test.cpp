/*
 * Drives an overlay model with pointer, scroll and key events and checks the selection, the level
 * and the callbacks that result. The fixture collects callback results in its own members, which
 * outlive the single models, so loops clear them before each case. Candidates appear once the
 * pointer has been placed or moved, hence most tests move it before pressing. Many start from a
 * four-entry list with the default at index 2, which leaves room to step in both directions.
 */
#include "selection/overlay_model.h"

#include "platform/fake/fake_window_service.h"
#include "selection/detector.h"

#include <gtest/gtest.h>
#include <cmath>
#include <limits>

using namespace glimso;

namespace {

const Rect kScreen(0, 0, 1000, 800);
const WindowInfo kFiles{7, Rect(100, 100, 400, 300), 42, QStringLiteral("Files")};
// Under the pointer at (200, 200): half the window (preferred, the default pick) and a
// small area inside it.
const Rect kHalf(150, 150, 300, 200);
// 2500 of the window's 120000 square points is about 2 %, too little to be preferred, so this area
// is reached by stepping or with Alt.
const Rect kSmall(180, 180, 50, 50);

class OverlayEvents : public testing::Test {
protected:
    // Replaces the previous model, so a reference returned by an earlier call dangles afterwards.
    // Tests that call this twice must stop using the first reference.
    OverlayModel& make(Rect bounds = kScreen, bool snap = false)
    {
        OverlayModel::Inputs in;
        in.bounds = bounds;
        in.windows = {kFiles};
        in.snapToEdges = snap;
        model = std::make_unique<OverlayModel>(detector, in);
        model->log = [](const QString&) {};
        model->onDone = [this](std::optional<Selection> s) { done.push_back(s); };
        model->onText = [this](Selection s) { texts.push_back(s); };
        model->onActivate = [this] { ++activations; };
        return *model;
    }
    // Screen, window, kHalf (default, index 2) and kSmall, pointer at (200, 200).
    OverlayModel& makeStepping()
    {
        OverlayModel& m = make();
        // The areas are set before the move because the move builds the candidate list from them.
        // Sorted by size, the list is screen 0, window 1, kHalf 2, kSmall 3.
        m.setVisualRects({kHalf, kSmall});
        m.pointerMoved({200, 200});
        return m;
    }

    FakeWindowService windows;
    // Without an accessibility service the candidates come from the windows and the visual
    // rectangles alone, which keeps the indices in these tests predictable.
    Detector detector{windows, nullptr, 1};
    // Declared after the detector it is built with, so it is destroyed first.
    std::unique_ptr<OverlayModel> model;
    std::vector<std::optional<Selection>> done;
    std::vector<Selection> texts;
    int activations = 0;
};

TEST_F(OverlayEvents, ClickOrShortDragEndsWithTheCandidateLongerDragIsManual)
{
    // What counts is the distance from the press: 4 points is still a click, while (3, 4) is
    // exactly 5 away and starts a manual rectangle. The last case ends on whole points: the corner
    // 150.5, 120.2 is cut to 150, 120, which gives 50 × 80. A manual rectangle carries no window.
    const struct {
        const char* name;
        std::optional<Point> dragTo;
        std::optional<Selection> expected;
        bool click;
    } cases[] = {
        {"click", std::nullopt, Selection{kFiles.rect, kFiles}, true},
        {"4-point drag", Point{204, 200}, Selection{kFiles.rect, kFiles}, true},
        {"5-point drag", Point{203, 204}, Selection{Rect(200, 200, 3, 4), std::nullopt}, false},
        {"drag up and left", Point{150.5, 120.2}, Selection{Rect(150, 120, 50, 80), std::nullopt}, false},
    };
    for (const auto& c : cases) {
        // The list belongs to the fixture and would otherwise still hold the previous case's
        // result.
        done.clear();
        OverlayModel& m = make();
        m.pointerMoved({200, 200});
        m.mouseDown({200, 200});
        const Point up = c.dragTo.value_or(Point{200, 200});
        if (c.dragTo) m.mouseDragged(up);
        m.mouseUp(up);
        ASSERT_EQ(done.size(), 1u) << c.name;
        EXPECT_EQ(done[0], c.expected) << c.name;
        // The click point is where the button was released, so the 4-point drag reports (204, 200)
        // and not the press position. A drag leaves it unset.
        EXPECT_EQ(m.clickPoint(), c.click ? std::optional<Point>(up) : std::nullopt) << c.name;
    }
}

TEST_F(OverlayEvents, DragClampsTheCornerToTheDisplay)
{
    // The display right of the main one: global points start at x = 1000.
    OverlayModel& m = make(Rect(1000, 0, 1000, 800));
    m.pointerMoved({1500, 400});
    m.mouseDown({1500, 400});
    // The corner is limited to (2000, 0), so the rectangle runs from x 1500 to 2000 and from y 0
    // to 400.
    m.mouseDragged({2300, -50});
    EXPECT_EQ(m.dragRect(), Rect(1500, 0, 500, 400));
    // The same drag goes on without a new press. The corner becomes (1000, 800) and the rectangle
    // is worked out again from the fixed start, so it flips to the other side.
    m.mouseDragged({900, 900});
    EXPECT_EQ(m.dragRect(), Rect(1000, 400, 500, 400));
}

TEST_F(OverlayEvents, SnapsOnlyTheMovingCornerWithinSixPoints)
{
    // Edges: the screen, the window (100..500 × 100..400), a detected area (700..800 × 500..600).
    const struct {
        // The axes snap separately: at (105, 450) x goes to 100 while y has no edge within reach
        // and stays. Six points still snap, as 694 to 700 shows. A point beyond the display ends
        // on its edge, so (1200, 797) becomes (1000, 800). In the last case the start is 3 points
        // from the window's edge and keeps its 103.
        const char* name;
        bool snap;
        Point start;
        Point to;
        Rect expected;
    } cases[] = {
        {"5 from the window's left edge", true, {300, 350}, {105, 450}, Rect(100, 350, 200, 100)},
        {"7 from it", true, {300, 350}, {107, 450}, Rect(107, 350, 193, 100)},
        {"snapping off", false, {300, 350}, {105, 450}, Rect(105, 350, 195, 100)},
        {"6 and 5 from a detected area", true, {300, 350}, {694, 505}, Rect(300, 350, 400, 150)},
        {"past the corner, onto the screen's edges", true, {300, 350}, {1200, 797}, Rect(300, 350, 700, 450)},
        {"the start stays where it was", true, {103, 350}, {300, 450}, Rect(103, 350, 197, 100)},
    };
    for (const auto& c : cases) {
        OverlayModel& m = make(kScreen, c.snap);
        // This area is neither under the pointer nor inside the window, yet its edges still
        // attract the corner.
        m.setVisualRects({Rect(700, 500, 100, 100)});
        m.pointerMoved(c.start);
        m.mouseDown(c.start);
        m.mouseDragged(c.to);
        EXPECT_EQ(m.dragRect(), c.expected) << c.name;
    }
}

TEST_F(OverlayEvents, ScrollingAccumulatesPreciseDeltasAndStepsPerLine)
{
    OverlayModel& m = makeStepping();
    ASSERT_EQ(m.candidates().size(), 4u);
    ASSERT_EQ(m.level(), 2);

    // A step takes 18 points of precise scrolling: 17 is kept, one more completes the step and
    // empties the store. Positive deltas go to larger candidates, meaning lower indices.
    m.scrolled(17, true);
    EXPECT_EQ(m.level(), 2);
    m.scrolled(1, true);
    EXPECT_EQ(m.level(), 1);
    EXPECT_EQ(m.scrollAccum(), 0);
    // Minus 20 gives one step of 18 and leaves -2 for the next event, so slow scrolling loses
    // nothing.
    m.scrolled(-20, true);
    EXPECT_EQ(m.level(), 2);
    EXPECT_EQ(m.scrollAccum(), -2);

    // This destroys the model behind m. In line mode a delta of 2 is two steps, and nothing is
    // accumulated.
    OverlayModel& lines = makeStepping();
    lines.scrolled(2, false);
    EXPECT_EQ(lines.level(), 0);
    EXPECT_EQ(lines.userOffset(), -2);
    lines.scrolled(-3, false);
    EXPECT_EQ(lines.level(), 3);
    EXPECT_EQ(lines.scrollAccum(), 0);
}

TEST_F(OverlayEvents, RunawayScrollDeltasStayBounded)
{
    // A NaN or infinite delta has to be dropped before it is added: once in the accumulator, it
    // would spoil later sums too.
    OverlayModel& m = makeStepping();
    m.scrolled(std::numeric_limits<double>::quiet_NaN(), false);
    m.scrolled(-std::numeric_limits<double>::infinity(), true);
    EXPECT_EQ(m.level(), 2);
    EXPECT_EQ(m.scrollAccum(), 0);

    // Huge but finite deltas are accepted and end at the first or last candidate. Casting such a
    // step count straight to int would be undefined behaviour. What stays in the accumulator is
    // less than one step of 18.
    m.scrolled(1e300, false);
    EXPECT_EQ(m.level(), 0);
    m.scrolled(-std::numeric_limits<double>::max(), true);
    EXPECT_EQ(m.level(), 3);
    EXPECT_TRUE(std::isfinite(m.scrollAccum()));
    EXPECT_LT(std::abs(m.scrollAccum()), 18);
}

TEST_F(OverlayEvents, AltShowsTheSmallestAndReleaseReturnsToTheDefault)
{
    OverlayModel& m = makeStepping();
    // A step to the window first, so that the test can tell a return to the default from a return
    // to the earlier choice.
    m.changeLevel(-1);
    ASSERT_EQ(m.userOffset(), -1);

    m.modifiersChanged(Qt::AltModifier);
    EXPECT_TRUE(m.deepest());
    EXPECT_EQ(m.selection(), kSmall);
    EXPECT_EQ(m.userOffset(), 0);
    // Another modifier joining while Alt stays down must not count as a release.
    m.modifiersChanged(Qt::AltModifier | Qt::ShiftModifier);
    EXPECT_EQ(m.selection(), kSmall);

    // Release picks kHalf, not the window chosen before Alt was pressed, because pressing Alt has
    // already dropped the offset.
    m.modifiersChanged(Qt::NoModifier);
    EXPECT_FALSE(m.deepest());
    EXPECT_EQ(m.selection(), kHalf);
    EXPECT_EQ(m.userOffset(), 0);
}

TEST_F(OverlayEvents, KeysStepEndCancelAndCopy)
{
    // The default lies inside the window, so its result names that window.
    const auto halfPick = Selection{kHalf, kFiles};
    // The level is the one after the key, starting from 2. T delivers the pick without ending the
    // session, so done stays empty. Cancelling is reported as an empty selection, not as silence.
    // The return value tells the caller whether the key was used, and unused keys change nothing.
    const struct {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
        bool handled;
        int level;
        std::vector<std::optional<Selection>> done;
        std::vector<Selection> texts;
    } cases[] = {
        {"down: one smaller", Qt::Key_Down, {}, true, 3, {}, {}},
        {"up: one larger", Qt::Key_Up, {}, true, 1, {}, {}},
        {"ctrl+up steps too", Qt::Key_Up, Qt::ControlModifier, true, 1, {}, {}},
        {"T copies text", Qt::Key_T, {}, true, 2, {}, {halfPick}},
        {"return ends", Qt::Key_Return, {}, true, 2, {halfPick}, {}},
        {"keypad enter ends", Qt::Key_Enter, Qt::KeypadModifier, true, 2, {halfPick}, {}},
        {"escape cancels", Qt::Key_Escape, {}, true, 2, {std::nullopt}, {}},
        {"other keys are not ours", Qt::Key_A, {}, false, 2, {}, {}},
        {"left without shift is not ours", Qt::Key_Left, {}, false, 2, {}, {}},
    };
    for (const auto& c : cases) {
        done.clear();
        texts.clear();
        // A new model per key, so a step from one case cannot shift the level of the next.
        OverlayModel& m = makeStepping();
        EXPECT_EQ(m.keyPressed(c.key, c.modifiers), c.handled) << c.name;
        EXPECT_EQ(m.level(), c.level) << c.name;
        EXPECT_EQ(done, c.done) << c.name;
        EXPECT_EQ(texts, c.texts) << c.name;
    }
}

TEST_F(OverlayEvents, ShiftArrowsMoveAndShiftCtrlArrowsResizeWithinTheScreen)
{
    OverlayModel& m = makeStepping();
    // The first nudge turns the pick into a manual rectangle.
    EXPECT_TRUE(m.keyPressed(Qt::Key_Right, Qt::ShiftModifier));
    EXPECT_EQ(m.dragRect(), kHalf.offsetBy(1, 0));
    EXPECT_TRUE(m.nudged());
    // The moved rectangle is no longer the candidate, so the result loses its window.
    EXPECT_EQ(m.result(), (Selection{kHalf.offsetBy(1, 0), std::nullopt}));

    const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
    const Qt::KeyboardModifiers resize = Qt::ShiftModifier | Qt::ControlModifier;
    // Resizing moves the right or bottom edge and leaves the origin alone: Left turns width 50
    // into 49 at the same x. A step that would leave the screen or go below 2 points has no
    // effect.
    const struct {
        const char* name;
        Rect start;
        int key;
        Qt::KeyboardModifiers modifiers;
        Rect expected;
    } cases[] = {
        {"right, stopped at the right edge", Rect(900, 100, 100, 100), Qt::Key_Right, shift, Rect(900, 100, 100, 100)},
        {"left", Rect(900, 100, 100, 100), Qt::Key_Left, shift, Rect(899, 100, 100, 100)},
        {"up, stopped at the top", Rect(10, 0, 50, 50), Qt::Key_Up, shift, Rect(10, 0, 50, 50)},
        {"down", Rect(10, 0, 50, 50), Qt::Key_Down, shift, Rect(10, 1, 50, 50)},
        {"shrink", Rect(10, 10, 50, 50), Qt::Key_Left, resize, Rect(10, 10, 49, 50)},
        {"never below 2", Rect(10, 10, 2, 5), Qt::Key_Left, resize, Rect(10, 10, 2, 5)},
        {"shrink height to 2", Rect(10, 10, 5, 3), Qt::Key_Up, resize, Rect(10, 10, 5, 2)},
        {"grow, stopped at the bottom edge", Rect(10, 700, 50, 100), Qt::Key_Down, resize, Rect(10, 700, 50, 100)},
        {"grow", Rect(10, 10, 50, 50), Qt::Key_Right, resize, Rect(10, 10, 51, 50)},
    };
    for (const auto& c : cases) {
        OverlayModel& n = make();
        n.pointerMoved({500, 500});
        n.mouseDown(c.start.origin());
        // The start rectangle is made by a real drag. Even the smallest one, 2 × 5, has a diagonal
        // of about 5.4 and so passes the 5-point limit for a drag. A smaller start would count as
        // a click.
        n.mouseDragged({c.start.maxX(), c.start.maxY()});
        n.mouseUp({c.start.maxX(), c.start.maxY()});
        ASSERT_EQ(n.dragRect(), c.start) << c.name;
        n.keyPressed(c.key, c.modifiers);
        EXPECT_EQ(n.dragRect(), c.expected) << c.name;
    }
}

TEST_F(OverlayEvents, ClickAfterNudgingKeepsTheNudgedRectangleDragReplacesIt)
{
    OverlayModel& m = makeStepping();
    // A nudged rectangle survives a press, unlike a dragged one. Clicking elsewhere confirms it,
    // and no click point is reported because the click did not choose a candidate.
    m.nudge(0, 1, false);
    m.mouseDown({600, 600});
    m.mouseUp({600, 600});
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0], (Selection{kHalf.offsetBy(0, 1), std::nullopt}));
    EXPECT_EQ(m.clickPoint(), std::nullopt);

    m.mouseDown({600, 600});
    // About 2.8 points from the press is not a drag yet, so the nudged rectangle stays until the
    // corner passes the limit.
    m.mouseDragged({602, 602});
    EXPECT_EQ(m.dragRect(), kHalf.offsetBy(0, 1));
    m.mouseDragged({610, 620});
    EXPECT_EQ(m.dragRect(), Rect(600, 600, 10, 20));
    EXPECT_FALSE(m.nudged());
}

TEST_F(OverlayEvents, PressClearsAnEarlierDrag)
{
    OverlayModel& m = makeStepping();
    m.mouseDown({600, 600});
    m.mouseDragged({650, 650});
    ASSERT_TRUE(m.dragRect());
    // The press drops the old rectangle at once, before any movement, and the candidate under the
    // pointer is selected again.
    m.mouseDown({200, 200});
    EXPECT_EQ(m.dragRect(), std::nullopt);
    EXPECT_EQ(m.selection(), kHalf);
}

TEST_F(OverlayEvents, FirstMoveOrPressActivatesOnce)
{
    OverlayModel& m = make();
    const quint64 before = m.revision();
    m.pointerMoved({200, 200});
    m.pointerMoved({201, 200});
    EXPECT_TRUE(m.isActive());
    EXPECT_EQ(activations, 1);
    EXPECT_GT(m.revision(), before);

    // Deactivating arms the callback again, so the next press reports a second activation.
    m.setActive(false);
    m.mouseDown({201, 200});
    EXPECT_TRUE(m.isActive());
    EXPECT_EQ(activations, 2);
    // The session's own activation does not call back.
    m.setActive(false);
    m.setActive(true);
    EXPECT_EQ(activations, 2);
}

TEST_F(OverlayEvents, ReleaseWithoutPressRightClickAndEmptyPick)
{
    OverlayModel& m = makeStepping();
    // The release of a click made before the overlay appeared.
    m.mouseUp({200, 200});
    EXPECT_TRUE(done.empty());
    m.rightMouseDown();
    EXPECT_EQ(done, (std::vector<std::optional<Selection>>{std::nullopt}));

    // Never placed: no candidates, no selection.
    done.clear();
    // No pointer position ever arrives, so T has nothing to deliver and a nudge has nothing to
    // move. Return still ends the session, with the same empty selection as a cancel.
    OverlayModel& empty = make();
    empty.keyPressed(Qt::Key_T, {});
    empty.nudge(1, 0, false);
    empty.keyPressed(Qt::Key_Return, {});
    EXPECT_TRUE(texts.empty());
    EXPECT_EQ(empty.dragRect(), std::nullopt);
    EXPECT_EQ(done, (std::vector<std::optional<Selection>>{std::nullopt}));

    // Unset callbacks do nothing.
    OverlayModel& quiet = makeStepping();
    // Nothing is expected after this: the test passes if Escape, T and the right click get through
    // with the two callbacks unset.
    quiet.onDone = nullptr;
    quiet.onText = nullptr;
    quiet.keyPressed(Qt::Key_Escape, {});
    quiet.keyPressed(Qt::Key_T, {});
    quiet.rightMouseDown();
}

TEST_F(OverlayEvents, PlacedInWindowPicksUnderThePointer)
{
    OverlayModel& m = make();
    // Placing picks a candidate like a move does, but does not activate the overlay.
    m.placedInWindow({200, 200});
    EXPECT_EQ(m.mouse(), (Point{200, 200}));
    EXPECT_EQ(m.selection(), kFiles.rect);
    EXPECT_FALSE(m.isActive());
    // A position with a NaN coordinate is ignored as a whole, so the last good one stays.
    m.pointerMoved({std::numeric_limits<double>::quiet_NaN(), 0});
    EXPECT_EQ(m.mouse(), (Point{200, 200}));
}

} // namespace

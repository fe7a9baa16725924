/*
 * Drives the overlay's pick logic without a real screen, using a fake window list and a scripted
 * accessibility tree. A test sets up the tree, builds a model over the windows and menus it passes
 * in, then places or moves the pointer. The model answers with candidates ordered from the screen
 * inwards, a default level among them and a log, and the tests compare these and the final result.
 * The tree has to be scripted before the pointer call that should see it, since that call is what
 * queries it.
 */
#include "selection/overlay_model.h"

#include "platform/fake/fake_accessibility_service.h"
#include "platform/fake/fake_window_service.h"
#include "selection/detector.h"

#include <climits>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace glimso;

namespace {

// Links the window to its accessibility tree: both carry this pid, and a tree scripted under
// another one would not belong to the editor.
constexpr int kPid = 42;
const Rect kScreen(0, 0, 1440, 900);
const Rect kWindow(100, 100, 800, 600);
const WindowInfo kEditor{7, kWindow, kPid, QStringLiteral("Editor")};
// The centre of the button that scriptDialog adds, so the group, the dialog and the button all lie
// under it.
const Point kOnButton{400, 465};
// Inside the same dialog but above the button, which starts at y 450. The smallest element here is
// the dialog.
const Point kOnDialog{420, 400};

// Holds the fakes, the detector that reads them and the model under test. The order of the fields
// matters: the detector is built from the two fakes above it, and the model goes first on
// destruction, while the detector and the lines its log callback writes to still exist.
class OverlayModelTest : public testing::Test {
protected:
    FakeWindowService windowList;
    FakeAccessibilityService a11y;
    Detector detector{windowList, &a11y, 1};
    QStringList lines;
    std::unique_ptr<OverlayModel> model;

    // Replaces the model of an earlier call, so references to that one dangle. Empty bounds become
    // kScreen. The log is connected after construction, and lines is not cleared, so a test that
    // compares the whole log has to clear it itself.
    OverlayModel& make(OverlayModel::Inputs in)
    {
        if (in.bounds.isEmpty()) in.bounds = kScreen;
        model = std::make_unique<OverlayModel>(detector, std::move(in));
        model->log = [this](const QString& line) { lines << line; };
        return *model;
    }
    OverlayModel& makeOverEditor() { return make({.windows = {kEditor}}); }

    // The editor: a group holding a dialog with a button in it.
    void scriptDialog(bool focusDialog = false)
    {
        // Adds the application without removing an older one, so a test that scripts it in a loop
        // calls removeApplication first.
        const auto app = a11y.addApplication(kPid);
        const auto window = a11y.addElement(app, "AXWindow", kWindow);
        const auto group = a11y.addElement(window, "AXGroup", Rect(150, 150, 700, 500));
        const auto dialog = a11y.addElement(group, "AXGroup", Rect(300, 250, 400, 300),
                                            QStringLiteral("AXDialog"));
        a11y.addElement(dialog, "AXButton", Rect(350, 450, 100, 30));
        if (focusDialog) a11y.setFocused(kPid, dialog);
    }
    // The editor with a popover open (and focused), or after it closed it.
    void scriptPopover(bool open)
    {
        // Starts from an empty tree, so a second call with false leaves the window alone, with
        // neither the popover nor its focus.
        a11y.removeApplication(kPid);
        const auto app = a11y.addApplication(kPid);
        const auto window = a11y.addElement(app, "AXWindow", kWindow);
        if (!open) return;
        const auto popover = a11y.addElement(window, "AXPopover", Rect(300, 200, 300, 200));
        a11y.addElement(popover, "AXButton", Rect(350, 250, 100, 30));
        a11y.setFocused(kPid, popover);
    }

    QStringList sources() const
    {
        QStringList out;
        for (const Candidate& c : model->candidates()) out << c.source;
        return out;
    }
    QString lastAutoPick() const
    {
        // Searches from the end because the lines of earlier cases are still in the list. With no
        // such line the result is empty and the caller's check for a reason fails.
        for (auto it = lines.rbegin(); it != lines.rend(); ++it)
            if (it->startsWith("auto-pick")) return *it;
        return {};
    }
};

} // namespace

// The level is an index into the sources. Over the dialog the list is screen, window, group,
// dialog, button: the editor's own AXWindow has the window's rectangle and is merged into it, so
// the dialog is 3 and Alt moves the pick to the button at 4. A menu bar under the pointer is
// listed but does not become the default.
TEST_F(OverlayModelTest, DefaultPickFollowsPopupsThenTheWindowThenTheScreen)
{
    const WindowInfo menuBar{8, Rect(0, 0, 1440, 24), 9, QStringLiteral("Menu bar")};
    const WindowInfo popupMenu{9, Rect(400, 300, 200, 150), kPid, QStringLiteral("Menu")};
    struct Case {
        const char* name;
        OverlayModel::Inputs inputs;
        bool accessible;
        bool alt;
        Point pointer;
        QStringList sources;
        int level;
        const char* reason;
    };
    const Case cases[] = {
        {"desktop", {.windows = {kEditor}, .menus = {menuBar}}, true, false, {10, 5},
         {"screen", "menubar"}, 0, "no window under the cursor: full screen"},
        {"window without accessibility", {.windows = {kEditor}}, false, false, kOnButton,
         {"screen", "window"}, 1, "no preferred candidate: hovered window"},
        {"dialog", {.windows = {kEditor}}, true, false, kOnButton,
         {"screen", "window", "ax", "ax", "ax"}, 3,
         "smallest preferred (popup-like role, menu or large detected area)"},
        {"dialog with Alt", {.windows = {kEditor}}, true, true, kOnButton,
         {"screen", "window", "ax", "ax", "ax"}, 4, "Alt held: smallest candidate"},
        {"pop-up menu over the dialog", {.windows = {kEditor}, .menus = {popupMenu}}, true,
         false, kOnDialog, {"screen", "window", "ax", "ax", "menu"}, 4,
         "smallest preferred (popup-like role, menu or large detected area)"},
    };
    // The old tree goes and the availability is set before the pointer is placed, or the case
    // would query the state of the one before it.
    for (const Case& c : cases) {
        a11y.removeApplication(kPid);
        a11y.setUnavailable(!c.accessible);
        scriptDialog();
        make(c.inputs).placedInWindow(c.pointer);
        if (c.alt) model->modifiersChanged(Qt::AltModifier);
        EXPECT_EQ(sources(), c.sources) << c.name;
        EXPECT_EQ(model->level(), c.level) << c.name;
        // The "; " after the reason makes the match cover the whole reason, not just the start of
        // a longer one.
        EXPECT_TRUE(lastAutoPick().contains(QStringLiteral(" reason: ") + c.reason + "; "))
            << c.name << ": " << lastAutoPick().toStdString();
    }
}

TEST_F(OverlayModelTest, LogsEveryCandidateMergeSkipAndFocusOfANewDefault)
{
    const auto app = a11y.addApplication(kPid);
    const auto window = a11y.addElement(app, "AXWindow", kWindow);
    const auto dialog = a11y.addElement(window, "AXGroup", Rect(300, 250, 400, 300),
                                        QStringLiteral("AXDialog"));
    // Only 20 points wide and under the pointer, so it is found but skipped for being below 24,
    // and the log has to say so.
    a11y.addElement(dialog, "AXButton", Rect(390, 290, 20, 30));
    a11y.setFocused(kPid, dialog);
    makeOverEditor().setVisualRects({Rect(380, 280, 100, 100), Rect(1000, 600, 100, 100)});
    // Setting the areas logs a line of its own. It is cleared here so that the exact comparison
    // below starts with the placement.
    lines.clear();

    // The fractions show that the log cuts the cursor to whole points: 400.7, 300.2 is written as
    // 400,300.
    model->placedInWindow({400.7, 300.2});
    EXPECT_EQ(lines, (QStringList{
        "auto-pick #2 ax Group · Dialog 300,250 400x300 reason: smallest preferred (popup-like "
        "role, menu or large detected area); cursor 400,300; app Editor pid 42; ax ok, 4 "
        "elements walked, 2 used; 4 candidates, 2 vision rects on screen",
        "  #0 screen Full screen 0,0 1440x900 ",
        "  #1 window Window · Editor 100,100 800x600 ",
        "  #2 ax Group · Dialog AXGroup/AXDialog 300,250 400x300 preferred CHOSEN",
        "  #3 vision Detected area 380,280 100x100 ",
        "  merged duplicate: ax AXWindow into #1",
        "  ax skipped: AXButton/- 390,290 20x30 smaller than 24 pt",
        "  focused: AXGroup/AXDialog 300,250 400x300",
        "  focused: AXWindow/- 100,100 800x600",
        "  vision under cursor: 380,280 100x100",
    }));

    // The same default again logs nothing.
    lines.clear();
    model->setActive(true);
    model->pointerMoved({410, 310});
    EXPECT_TRUE(lines.isEmpty()) << lines.join('\n').toStdString();
}

TEST_F(OverlayModelTest, DetectedAreasUnderThePointerInsideTheWindow)
{
    // Without accessibility the list holds just the screen, the window and the detected area, so
    // no element can merge with the area or take its place.
    a11y.setUnavailable(true);
    makeOverEditor().placedInWindow({500, 400});
    model->setActive(true);
    struct Case {
        const char* name;
        Rect rect;
        bool offered;
        bool preferred;
    } const cases[] = {
        {"50 % of the window", Rect(150, 100, 400, 600), true, true},
        {"85 %", Rect(110, 100, 680, 600), true, false},
        {"10 %", Rect(400, 300, 240, 200), true, false},
        {"not under the pointer", Rect(600, 100, 100, 100), false, false},
        {"2 points out of the window", Rect(98, 100, 500, 500), true, true},
        {"3 points out", Rect(97, 100, 500, 500), false, false},
    };
    // The shares are of 800 x 600 = 480000: 400 x 600 is 50 %, 680 x 600 is 85 % and 240 x 200 is
    // 10 %. An area is preferred at about half of the window, but not when it nearly fills it or
    // is small. The pointer stays at 500,400; the new areas alone trigger the rebuild, and they
    // replace those of the previous case.
    for (const Case& c : cases) {
        lines.clear();
        model->setVisualRects({c.rect});
        const auto& list = model->candidates();
        const auto it = std::find_if(list.begin(), list.end(),
                                     [](const Candidate& k) { return k.source == "vision"; });
        // Has to be an ASSERT: after a mismatch the iterator may be the end, and it is
        // dereferenced below.
        ASSERT_EQ(it != list.end(), c.offered) << c.name;
        if (c.offered) {
            EXPECT_EQ(it->rect, c.rect) << c.name;
            EXPECT_EQ(it->label, "Detected area");
            EXPECT_EQ(it->preferred, c.preferred) << c.name;
            // This line comes last even when the new area changes the default and so logs an
            // auto-pick as well.
            EXPECT_EQ(lines.last(), "vision done: 1 rects, under cursor: " + Detector::fmt(c.rect));
        }
    }
}

// Where no window is known (Wayland outside KWin) the areas image analysis found in the
// frozen screen are offered under the pointer, and stepping reaches them.
TEST_F(OverlayModelTest, WithoutWindowsTheDetectedAreasAreTheCandidates)
{
    OverlayModel& m = make({});
    m.pointerMoved(Point{450, 330});
    // The third area does contain the pointer, but it ends at y 260 + 700 = 960, below the
    // screen's 900, and is left out for that.
    m.setVisualRects({Rect(380, 280, 200, 120), Rect(1000, 600, 100, 100), Rect(360, 260, 900, 700)});
    const auto& list = m.candidates();
    std::vector<Rect> offered;
    for (const Candidate& c : list)
        if (c.source == "vision") offered.push_back(c.rect);
    // Under the pointer and within the screen only.
    EXPECT_EQ(offered, (std::vector<Rect>{Rect(380, 280, 200, 120)}));
    EXPECT_EQ(list.size(), 2u); // and the screen
}

// The level is the default's index plus the user's offset. The offset survives pointer moves as
// long as the same candidate is the default, and goes back to 0 when another one takes over.
TEST_F(OverlayModelTest, SteppingOffsetLastsWhileTheDefaultStays)
{
    scriptDialog();
    makeOverEditor().placedInWindow(kOnButton);
    model->setActive(true);
    ASSERT_EQ(model->level(), 3);
    const quint64 before = model->revision();

    // Two steps out from the dialog at 3 reach the window at 1.
    model->changeLevel(-1);
    model->changeLevel(-1);
    EXPECT_EQ(model->level(), 1);
    EXPECT_EQ(model->userOffset(), -2);
    EXPECT_GT(model->revision(), before);
    EXPECT_EQ(lines.last(),
              "level -> #1 window Window · Editor 100,100 800x600 (offset -2 from the auto-pick)");

    model->pointerMoved(kOnDialog); // the dialog is still the default
    EXPECT_EQ(model->level(), 1);
    EXPECT_EQ(model->userOffset(), -2);

    // The group is still a candidate here but not a preferred one, so the pick falls back to the
    // window.
    model->pointerMoved({200, 200}); // only the group: the window becomes the default
    EXPECT_EQ(model->userOffset(), 0);
    EXPECT_EQ(model->level(), 1);

    // The offset is limited to what the list allows: from level 1, -5 stops at level 0 and is kept
    // as -1. The next step out leaves it at -1 instead of adding up, so a single step inwards
    // would take effect at once.
    model->changeLevel(-5);
    lines.clear();
    model->changeLevel(-1);
    EXPECT_EQ(model->level(), 0);
    EXPECT_EQ(model->userOffset(), -1);
    EXPECT_EQ(lines, QStringList{"level -> #0 screen Full screen 0,0 1440x900 (offset -1 from "
                                 "the auto-pick)"});
}

// The model remembers a popup it has seen, because the frozen screen still shows it after the
// application has closed it.
TEST_F(OverlayModelTest, APopupSeenOnceStaysPickableAfterItCloses)
{
    scriptPopover(true);
    makeOverEditor().placedInWindow({450, 300});
    model->setActive(true);
    ASSERT_EQ(model->seenTransient().size(), 1u); // the focus chain and the pointer agree
    EXPECT_EQ(model->seenTransient()[0].source, "focus");
    EXPECT_EQ(model->seenTransient()[0].label, "Popover");
    EXPECT_EQ(sources(), (QStringList{"screen", "window", "ax"}));
    EXPECT_EQ(model->level(), 2);
    EXPECT_TRUE(lines.contains("  #2 ax Popover AXPopover/- 300,200 300x200 preferred "
                               "frozen-only CHOSEN"))
        << lines.join('\n').toStdString();

    scriptPopover(false);
    // About 7 points from the last query, far enough to ask accessibility again. The answer no
    // longer has the popover, so the candidate comes from memory, marked "kept", with its old
    // label, role and preference.
    model->pointerMoved({455, 305});
    EXPECT_EQ(sources(), (QStringList{"screen", "window", "kept"}));
    EXPECT_EQ(model->level(), 2);
    EXPECT_EQ(model->candidates()[2], (Candidate{Rect(300, 200, 300, 200), "Popover", true, true,
                                                 "kept", QStringLiteral("AXPopover"), {}}));

    model->pointerMoved({800, 600}); // away from it: only the window
    EXPECT_EQ(sources(), (QStringList{"screen", "window"}));
}

// The distance is measured from the point of the last query, not from the last pointer position.
// Small moves therefore add up until they reach 2 points.
TEST_F(OverlayModelTest, AccessibilityIsAskedAgainOnlyTwoPointsFromTheLastQuery)
{
    scriptDialog();
    makeOverEditor().placedInWindow(kOnButton);
    model->setActive(true);
    struct Step {
        Point offset; // from kOnButton
        bool asks;
    } const steps[] = {
        {{1.25, 1.5}, false}, // 1.95 from the last query
        {{0, 0}, false},
        {{0, 2}, true},       // exactly 2
        {{0, 4}, true},       // 2 from the previous query
        {{1, 4.5}, false},    // 1.1 from the previous query
    };
    for (const Step& s : steps) {
        // Read before the move and compared with > below, so the test does not depend on how many
        // queries one ask takes.
        const int queries = a11y.queriesReceived(kPid);
        model->pointerMoved({kOnButton.x + s.offset.x, kOnButton.y + s.offset.y});
        EXPECT_EQ(a11y.queriesReceived(kPid) > queries, s.asks)
            << s.offset.x << "," << s.offset.y;
        // The count also holds after moves that did not ask, so the elements of the previous
        // answer are still offered.
        EXPECT_EQ(model->candidates().size(), 5u);
    }
}

// The result names the window when the untouched pick is that window, no menu or remembered popup
// overlaps it, and the rectangle leaves it by at most 2 points.
TEST_F(OverlayModelTest, ResultCarriesTheWindowOnlyForACleanWindowCapture)
{
    const WindowInfo popupMenu{9, Rect(450, 350, 200, 150), kPid, QStringLiteral("Menu")};
    // Covers the window's lower right corner, away from the pointer. It is not picked, but it
    // would be in the picture, so the window is left out of the result.
    const WindowInfo overlappingMenu{9, Rect(850, 650, 100, 100), kPid, QStringLiteral("Menu")};
    const Point inWindow{500, 400};
    using Act = std::function<void(OverlayModel&)>;
    const Act place = [&](OverlayModel& m) { m.placedInWindow(inWindow); };
    struct Case {
        const char* name;
        OverlayModel::Inputs inputs;
        Act act;
        std::optional<Rect> rect;
        bool window;
    };
    // A nudge of 1 point drops the window although a locked size may reach 2 points out, so the
    // edit itself counts, not the distance. Locked sizes are centred on the window, whose middle
    // is x 500: a width of 804 starts at 98, one of 806 at 97. For 16:9, 600 x 16 / 9 gives 1067,
    // which would start left of the screen and is moved to 0.
    const Case cases[] = {
        {"window", {.windows = {kEditor}}, place, kWindow, true},
        {"nudged", {.windows = {kEditor}},
         [&](OverlayModel& m) { place(m); m.nudge(1, 0, false); }, Rect(101, 100, 800, 600),
         false},
        {"dragged", {.windows = {kEditor}},
         [&](OverlayModel& m) { place(m); m.mouseDown({200, 200}); m.mouseDragged({300, 250}); },
         Rect(200, 200, 100, 50), false},
        {"menu picked", {.windows = {kEditor}, .menus = {popupMenu}}, place,
         Rect(450, 350, 200, 150), false},
        {"popover picked", {.windows = {kEditor}},
         [&](OverlayModel& m) { scriptPopover(true); m.placedInWindow({450, 300}); },
         Rect(300, 200, 300, 200), false},
        {"open menu overlaps", {.windows = {kEditor}, .menus = {overlappingMenu}}, place,
         kWindow, false},
        {"remembered popup overlaps", {.windows = {kEditor}},
         [&](OverlayModel& m) {
             scriptPopover(true);
             // The popover has to be seen while it is open, or there is nothing to remember. The
             // last move then goes to a spot outside it, where the window is the pick.
             m.placedInWindow({450, 300});
             scriptPopover(false);
             m.pointerMoved({800, 600});
         },
         kWindow, false},
        {"16:9 sticks out", {.windows = {kEditor}, .sizeLock = SizeLock::r16x9}, place,
         Rect(0, 100, 1067, 600), false},
        {"2 points out", {.windows = {kEditor}, .sizeLock = SizeLock::sameAsLast,
                          .lastSize = Size{804, 600}},
         place, Rect(98, 100, 804, 600), true},
        {"3 points out", {.windows = {kEditor}, .sizeLock = SizeLock::sameAsLast,
                          .lastSize = Size{806, 600}},
         place, Rect(97, 100, 806, 600), false},
        {"desktop", {}, place, kScreen, false},
        {"before the first rebuild", {.windows = {kEditor}}, [](OverlayModel&) {},
         std::nullopt, false},
    };
    for (const Case& c : cases) {
        // Some cases script a popover in their act. Without this its tree would still be there for
        // the next case.
        a11y.removeApplication(kPid);
        make(c.inputs);
        c.act(*model);
        const auto result = model->result();
        ASSERT_EQ(result.has_value(), c.rect.has_value()) << c.name;
        // After the ASSERT above, an empty result means that none was expected, so there is
        // nothing left to compare.
        if (!result) continue;
        EXPECT_EQ(result->rect, *c.rect) << c.name;
        EXPECT_EQ(result->window, c.window ? std::optional(kEditor) : std::nullopt) << c.name;
    }
}

// NaN and infinite geometry and extreme steps must neither crash nor leave the model stuck: a
// valid pointer position afterwards has to give a usable list again.
TEST_F(OverlayModelTest, BadInputNeverCrashes)
{
    scriptDialog();
    OverlayModel& m = make({.windows = {{1, Rect(NAN, 0, 100, 100), 5, "Bad"}, kEditor},
                            .menus = {{2, Rect(0, 0, INFINITY, INFINITY), 6, "Menu"}},
                            .sizeLock = SizeLock::r16x9});
    // Before the first rebuild there is nothing to step through or to pick.
    m.changeLevel(INT_MIN);
    m.changeLevel(INT_MAX);
    // With no candidates yet, the two extreme steps above must not have produced a level that
    // points at something.
    EXPECT_FALSE(m.selection());
    EXPECT_FALSE(m.result());

    m.setVisualRects({Rect(NAN, NAN, NAN, NAN), Rect(0, 0, INFINITY, INFINITY), Rect::null()});
    m.placedInWindow({NAN, INFINITY});
    m.pointerMoved(kOnButton);
    // A plain sum of a level above 0 and INT_MAX would overflow int, which is undefined behaviour.
    // The step has to stop at the last candidate, and the INT_MIN step after it at 0.
    m.changeLevel(INT_MAX);
    EXPECT_EQ(m.level(), int(m.candidates().size()) - 1);
    m.changeLevel(INT_MIN);
    EXPECT_EQ(m.level(), 0);
    EXPECT_TRUE(m.result());
}

/*
 * Runs Detector against in-memory window and accessibility services, so each test sets up the
 * windows and element trees that the detector will see. The window tests check which entries are
 * kept, in what order and under which owner name. The accessibility tests start from a hit or
 * focused element and follow its parents outward, checking the candidates, the reasons for
 * skipping and the status text. The skip list and status describe the latest axChain call, so they
 * are read straight after it. Requests about the detector's own process must be turned down before
 * the service is asked.
 */
#include "selection/detector.h"

#include "platform/fake/fake_accessibility_service.h"
#include "platform/fake/fake_window_service.h"

#include <gtest/gtest.h>

using namespace glimso;

namespace {

// Passed to the detector as its own process id; windows and elements under this id play the part
// of the program itself.
constexpr int kOwnPid = 7;
constexpr int kApp = 42;

// The framework builds a new fixture for each test, so both fakes start out empty and nothing
// carries over between tests.
struct DetectorTest : testing::Test {
    FakeWindowService windows;
    FakeAccessibilityService a11y;
    // Declared after the fakes because members are built in order and destroyed in reverse: both
    // services exist for as long as the detector refers to them.
    Detector detector{windows, &a11y, kOwnPid};

    static WindowEntry window(uint32_t id, const Rect& r, int pid = kApp, double alpha = 1,
                              const QString& owner = "Files", WindowLayer layer = WindowLayer::normal)
    {
        WindowEntry e = FakeWindowService::entry(id, r, pid, owner, layer);
        e.alpha = alpha;
        return e;
    }

    // Keeps the order of the list, so comparing ids checks front-to-back order as well as which
    // windows were kept.
    static std::vector<uint32_t> ids(const std::vector<WindowInfo>& list)
    {
        std::vector<uint32_t> r;
        for (const WindowInfo& w : list) r.push_back(w.id);
        return r;
    }
};

} // namespace

// Position and size are each rounded by themselves. A small negative such as -0.4 must print as 0,
// without a minus sign.
TEST(DetectorFmt, RoundsHalvesAwayFromZero)
{
    const struct {
        Rect rect;
        const char* text;
    } cases[] = {
        {Rect(10.4, 20.6, 300.5, 199.49), "10,21 301x199"},
        {Rect(-10.5, -0.4, 0.5, 0), "-11,0 1x0"},
        {Rect(-1920, 0, 1920, 1080), "-1920,0 1920x1080"},
    };
    for (const auto& c : cases) EXPECT_EQ(Detector::fmt(c.rect), c.text);
}

TEST_F(DetectorTest, OnScreenWindowsKeepVisibleOrdinaryWindowsFrontToBack)
{
    windows.setWindows({
        window(1, Rect(0, 0, 500, 400)),
        window(2, Rect(0, 0, 500, 400), kApp, 0.01),                 // invisible
        window(3, Rect(0, 0, 500, 400), kApp, 0.02),
        window(4, Rect(0, 0, 40, 300)),                              // too narrow
        window(5, Rect(0, 0, 41, 41), kApp, 1, ""),                  // no owner name
        window(6, Rect(0, 0, 500, 400), kApp, 1, "Files", WindowLayer::menu),
        window(7, Rect(0, 0, 1440, 900), kOwnPid, 1, "glimso"),      // our overlay
        window(8, Rect(100, 100, 600, 400), kOwnPid, 1, "glimso"),   // our settings window
        window(9, Rect(0, 0, 500, 400), 99, 1, "Mail"),              // id of an overlay, not ours
        window(10, Rect(0, 0, 500, std::nan("")), kApp),
    });
    // An id in this list hides a window only if the window is also ours: 7 goes, 9 belongs to
    // process 99 and stays, and 8 is ours but not listed, so it stays too. The other entries sit
    // on either side of the limits: alpha 0.01 is dropped and 0.02 kept, a width of 40 is dropped
    // and 41 x 41 kept. A height that is not a number drops the window.
    const auto list = detector.onScreenWindows({7, 9});
    EXPECT_EQ(ids(list), (std::vector<uint32_t>{1, 3, 5, 8, 9}));
    // Index 2 is window 5, whose empty owner name is replaced by a general one.
    EXPECT_EQ(list[2].owner, "Window");
    EXPECT_EQ(list[0], (WindowInfo{1, Rect(0, 0, 500, 400), kApp, "Files"}));
}

TEST_F(DetectorTest, MenuWindowsAreOtherProcessesVisiblePopupMenus)
{
    const auto menu = WindowLayer::menu;
    windows.setWindows({
        window(1, Rect(10, 10, 120, 200), kApp, 1, "Files", menu),
        window(2, Rect(10, 10, 8, 200), kApp, 1, "Files", menu),   // 8 points wide
        window(3, Rect(10, 10, 9, 9), kApp, 1, "Files", menu),
        window(4, Rect(10, 10, 120, 200), kOwnPid, 1, "glimso", menu),
        window(5, Rect(10, 10, 120, 200), kApp, 0, "Files", menu),
        window(6, Rect(10, 10, 120, 200)),                         // an ordinary window
    });
    // Menus have a lower size limit than ordinary windows: 8 points is too narrow, 9 x 9 is
    // enough.
    const auto list = detector.menuWindows();
    EXPECT_EQ(ids(list), (std::vector<uint32_t>{1, 3}));
    // The owner is replaced for menus even though the entries carry the name "Files".
    for (const WindowInfo& w : list) EXPECT_EQ(w.owner, "Menu");
}

TEST_F(DetectorTest, WebAccessibilityIsAskedOfEveryOtherProcessWithAWindow)
{
    windows.setWindows({window(1, Rect(0, 0, 500, 400), 42), window(2, Rect(0, 0, 500, 400), 42),
                        window(3, Rect(0, 0, 500, 400), 43), window(4, Rect(0, 0, 9, 9), 44),
                        window(5, Rect(0, 0, 500, 400), kOwnPid)});
    // The size limit of onScreenWindows does not apply here: process 44 is asked although its only
    // window is 9 x 9. Process 42 has two windows and appears once in the set.
    detector.enableWebAccessibilityForRunningApps();
    EXPECT_EQ(a11y.manualAccessibilityRequests(), (std::set<int>{42, 43, 44}));
}

namespace {

// One element under the pointer, with an optional parent, inside an application.
struct ChainCase {
    const char* what;
    QString role;
    std::optional<QString> subrole;
    std::optional<Rect> frame;
    // Set for the popover case alone. The parent spans y 90 to 110 and the popover starts at 100,
    // so the expected body starts at 110 and its height falls from 200 to 190.
    std::optional<Rect> parentFrame; // an "AXGroup" around it
    Point point;
    // Accepted: the candidate; rejected: the skip text.
    std::optional<Candidate> candidate;
    QString skipped;
};

// Fills in the fields that are the same for every accessibility candidate expected here, so the
// tests can compare whole candidates, the preferred flag included.
Candidate ax(Rect r, const char* label, bool preferred, const char* role,
             std::optional<QString> subrole = std::nullopt)
{
    return {r, label, preferred, false, "ax", QString(role), subrole};
}

} // namespace

TEST_F(DetectorTest, EachElementIsClippedRoundedOutwardAndLabelledOrSkippedWithItsReason)
{
    // The fractional case shows the order of steps: x from -10.5 to 189.7 is first cut at 0, then
    // its right edge goes out to 190; y from 50 to 150.5 goes out to 151, giving 190 x 101. The
    // size limit applies after clipping, so a frame from -90 to 20 counts as 20 wide and is
    // skipped.
    const Rect clip(0, 0, 800, 600);
    const ChainCase cases[] = {
        {"narrow button", "AXButton", {}, Rect(10, 10, 23, 40), {}, {20, 20}, {},
         "AXButton/- 10,10 23x40 smaller than 24 pt"},
        {"partly outside the window", "AXGroup", {}, Rect(-10.5, 50, 200.2, 100.5), {}, {20, 60},
         ax(Rect(0, 50, 190, 101), "Group", false, "AXGroup"), {}},
        {"outside the window", "AXGroup", {}, Rect(900, 50, 100, 100), {}, {20, 60}, {},
         "AXGroup/- 900,50 100x100 outside window"},
        {"narrow once clipped: the text shows the unclipped frame", "AXGroup", {},
         Rect(-90, 50, 110, 100), {}, {10, 60}, {}, "AXGroup/- -90,50 110x100 smaller than 24 pt"},
        {"beside the pointer", "AXGroup", QString("AXSplitGroup"), Rect(100, 100, 100, 100), {},
         {20, 20}, {}, "AXGroup/AXSplitGroup 100,100 100x100 not under cursor"},
        {"without a frame", "AXGroup", {}, {}, {}, {20, 20}, {}, "AXGroup/- no frame"},
        {"a window, whatever its subrole", "AXWindow", QString("AXDialog"), Rect(0, 0, 400, 300),
         {}, {20, 20}, ax(Rect(0, 0, 400, 300), "Window", true, "AXWindow", "AXDialog"), {}},
        {"a dialog group", "AXGroup", QString("AXApplicationDialog"), Rect(0, 0, 400, 300), {},
         {20, 20},
         ax(Rect(0, 0, 400, 300), "Group · ApplicationDialog", true, "AXGroup", "AXApplicationDialog"),
         {}},
        {"a sheet", "AXSheet", {}, Rect(0, 0, 400, 300), {}, {20, 20},
         ax(Rect(0, 0, 400, 300), "Sheet", true, "AXSheet"), {}},
        {"a popover without its arrow strip", "AXPopover", {}, Rect(100, 100, 300, 200),
         Rect(200, 90, 40, 20), {150, 150}, ax(Rect(100, 110, 300, 190), "Popover", true, "AXPopover"),
         {}},
    };
    for (const ChainCase& c : cases) {
        SCOPED_TRACE(c.what);
        FakeAccessibilityService service;
        const auto app = service.addApplication(kApp);
        const auto parent = c.parentFrame ? service.addElement(app, "AXGroup", c.parentFrame) : app;
        // Names the hit element outright instead of leaving it to the pointer position. Otherwise
        // an element without a frame, or one away from the pointer, could not be the start of the
        // walk.
        service.setHitElement(kApp, service.addElement(parent, c.role, c.frame, c.subrole));
        Detector d(windows, &service, kOwnPid);

        const auto candidates = d.axChain(c.point, kApp, clip);
        if (c.candidate) {
            ASSERT_FALSE(candidates.empty()) << d.lastAXSkipped().join(" | ").toStdString();
            // The walk begins at the hit element, so its result comes first; whatever the parents
            // add behind it does not matter here.
            EXPECT_EQ(candidates.front(), *c.candidate);
        } else {
            ASSERT_FALSE(d.lastAXSkipped().isEmpty());
            EXPECT_EQ(d.lastAXSkipped().front(), c.skipped);
        }
    }
}

TEST_F(DetectorTest, ANarrowButtonGivesWayToItsGroupAndWindow)
{
    const auto app = a11y.addApplication(kApp);
    const auto win = a11y.addElement(app, "AXWindow", Rect(0, 0, 800, 600), QString("AXStandardWindow"));
    const auto group = a11y.addElement(win, "AXGroup", Rect(100, 100, 300, 200));
    a11y.addElement(group, "AXButton", Rect(110, 110, 23, 30));

    const auto candidates = detector.axChain({115, 120}, kApp, Rect(0, 0, 700, 600));
    ASSERT_EQ(candidates.size(), 2u);
    EXPECT_EQ(candidates[0], ax(Rect(100, 100, 300, 200), "Group", false, "AXGroup"));
    // The window is cut to the 700 point clip. As a standard window it is not preferred, unlike
    // the dialog window in the cases above.
    EXPECT_EQ(candidates[1], ax(Rect(0, 0, 700, 600), "Window", false, "AXWindow", "AXStandardWindow"));
    EXPECT_EQ(detector.lastAXSkipped(), QStringList{"AXButton/- 110,110 23x30 smaller than 24 pt"});
    // The four are button, group, window and application. The application counts as walked but
    // gives neither a candidate nor a skip line.
    EXPECT_EQ(detector.lastAXStatus(), "ok, 4 elements walked, 2 used");

    // The next walk starts with an empty skip list.
    detector.axChain({300, 300}, kApp, Rect(0, 0, 700, 600));
    EXPECT_TRUE(detector.lastAXSkipped().isEmpty());
}

TEST_F(DetectorTest, TheWalkStopsAtTheFortiethElement)
{
    auto node = a11y.addApplication(kApp);
    // With the application this makes 46 nested elements, and the walk starts from the innermost,
    // so the limit is reached before the outer ones.
    for (int i = 0; i < 45; ++i) node = a11y.addElement(node, "AXGroup", Rect(0, 0, 800, 600));
    const auto candidates = detector.axChain({10, 10}, kApp, Rect(0, 0, 800, 600));
    // All forty have the same frame and each is still returned: the chain does not merge equal
    // rectangles.
    EXPECT_EQ(candidates.size(), 40u);
    EXPECT_EQ(detector.lastAXStatus(), "ok, 40 elements walked, 40 used");
}

TEST_F(DetectorTest, NoChainIsAskedForOurOwnApplicationAndFailuresLeaveTheErrorCode)
{
    a11y.addApplication(kOwnPid);
    EXPECT_TRUE(detector.axChain({10, 10}, kOwnPid, Rect(0, 0, 800, 600)).empty());
    EXPECT_EQ(detector.lastAXStatus(), "skipped (own app)");
    // The refusal comes before any query, so the service never hears of our own process.
    EXPECT_EQ(a11y.queriesReceived(kOwnPid), 0);

    const auto app = a11y.addApplication(kApp);
    a11y.addElement(app, "AXWindow", Rect(0, 0, 100, 100));
    a11y.addApplication(43);
    a11y.setHung(43, true);
    const struct {
        int pid;
        Point point;
        const char* status;
    } cases[] = {
        {kApp, {500, 500}, "hit-test error 0"},        // nothing there
        {44, {10, 10}, "hit-test error -25202"},       // no such application
        {43, {10, 10}, "hit-test error -25204"},       // not answering
        {kApp, {std::nan(""), 10}, "hit-test error -25201"},
        {kApp, {1e300, 10}, "hit-test error -25201"},  // not a 32-bit coordinate
    };
    // Code 0 means the query itself worked but found no element, which the caller can tell from a
    // failure by the status alone, since the chain is empty either way.
    for (const auto& c : cases) {
        EXPECT_TRUE(detector.axChain(c.point, c.pid, Rect(0, 0, 800, 600)).empty());
        EXPECT_EQ(detector.lastAXStatus(), c.status);
    }

    // An unavailable service gives the same status as a detector built with no service at all,
    // even for an application that answered before.
    a11y.setUnavailable(true);
    detector.axChain({10, 10}, kApp, Rect(0, 0, 800, 600));
    EXPECT_EQ(detector.lastAXStatus(), "hit-test error -25211");
}

TEST_F(DetectorTest, WithoutAnAccessibilityServiceEveryAnswerIsEmpty)
{
    // The service pointer may be null. Each call then returns its usual empty answer, which for
    // focusedChain is one line of text rather than an empty list.
    Detector bare(windows, nullptr, kOwnPid);
    EXPECT_TRUE(bare.axChain({10, 10}, kApp, Rect(0, 0, 800, 600)).empty());
    EXPECT_EQ(bare.lastAXStatus(), "hit-test error -25211");
    EXPECT_EQ(bare.focusedChain(kApp), QStringList{"no focused element"});
    EXPECT_FALSE(bare.axMenuFrame(kApp, Rect(0, 0, 100, 100)));
    bare.enableWebAccessibilityForRunningApps();
}

TEST_F(DetectorTest, TheFocusChainRunsOutwardToTheWindow)
{
    const auto app = a11y.addApplication(kApp);
    const auto win = a11y.addElement(app, "AXWindow", Rect(0, 0, 800, 600), QString("AXStandardWindow"));
    const auto group = a11y.addElement(win, "AXGroup", std::nullopt);
    const auto field = a11y.addElement(group, "AXTextField", Rect(10.4, 20, 100, 24.5));

    EXPECT_EQ(detector.focusedChain(kApp), QStringList{"no focused element"});
    a11y.setFocused(kApp, field);
    // The chain ends at the window and leaves out the application. The text is rounded, so a
    // height of 24.5 reads 25.
    EXPECT_EQ(detector.focusedChain(kApp),
              (QStringList{"AXTextField/- 10,20 100x25", "AXGroup/- no frame",
                           "AXWindow/AXStandardWindow 0,0 800x600"}));
    // The frames keep their fractions, and the group without a frame is left out. Positions in
    // this list therefore need not match those in focusedElements.
    EXPECT_EQ(detector.focusedFrames(kApp),
              (std::vector<Rect>{Rect(10.4, 20, 100, 24.5), Rect(0, 0, 800, 600)}));
    EXPECT_EQ(detector.focusedElements(kApp).front(),
              (FocusedElement{"AXTextField", std::nullopt, Rect(10.4, 20, 100, 24.5)}));
    EXPECT_TRUE(detector.focusedElements(kOwnPid).empty());

    // At most twelve elements.
    auto node = field;
    // The focus now lies 15 groups below the field, 18 elements deep up to the window, so the
    // limit cuts off the outer end.
    for (int i = 0; i < 15; ++i) node = a11y.addElement(node, "AXGroup", Rect(0, 0, 10, 10));
    a11y.setFocused(kApp, node);
    EXPECT_EQ(detector.focusedElements(kApp).size(), 12u);
}

TEST_F(DetectorTest, TheMenuOutlineIsTheMenuOrThePopoverBodyAtTheWindowsCentre)
{
    const Rect menuWindow(300, 200, 150, 200);
    const auto app = a11y.addApplication(kApp);
    const auto win = a11y.addElement(app, "AXWindow", menuWindow);
    const auto menu = a11y.addElement(win, "AXMenu", Rect(302, 202, 146, 196));
    a11y.addElement(menu, "AXMenuItem", Rect(302, 290, 146, 20));
    // The centre of the window is (375, 300), which falls on the menu item at y 290 to 310. The
    // walk goes outward from there to the menu and returns the menu's frame, not the item's or the
    // window's.
    EXPECT_EQ(detector.axMenuFrame(kApp, menuWindow), Rect(302, 202, 146, 196));

    const auto button = a11y.addElement(win, "AXButton", Rect(200, 90, 40, 20));
    const auto popover = a11y.addElement(button, "AXPopover", Rect(100, 100, 300, 200));
    a11y.setHitElement(kApp, a11y.addElement(popover, "AXGroup", Rect(110, 120, 50, 50)));
    // The button reaches down to y 110, so the strip above that is cut from the popover. The
    // result is not limited to the menu window: it starts at x 100, left of the window's 300.
    EXPECT_EQ(detector.axMenuFrame(kApp, menuWindow), Rect(100, 110, 300, 190));

    // A menu without a frame, and one beyond the sixth element, give nothing.
    a11y.setHitElement(kApp, a11y.addElement(win, "AXMenu", std::nullopt));
    // The window around the menu has a frame, but it is not used in place of the missing one.
    EXPECT_FALSE(detector.axMenuFrame(kApp, menuWindow));
    auto node = a11y.addElement(win, "AXMenu", menuWindow);
    // Six groups inside the menu make the menu itself the seventh element counted from the hit,
    // one past the limit.
    for (int i = 0; i < 6; ++i) node = a11y.addElement(node, "AXGroup", menuWindow);
    a11y.setHitElement(kApp, node);
    EXPECT_FALSE(detector.axMenuFrame(kApp, menuWindow));
    a11y.setHitElement(kApp, std::nullopt);

    a11y.addApplication(kOwnPid);
    EXPECT_FALSE(detector.axMenuFrame(kOwnPid, menuWindow));
    EXPECT_EQ(a11y.queriesReceived(kOwnPid), 0);
}

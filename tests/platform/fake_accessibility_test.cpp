/*
 * Runs queries against a scripted accessibility tree and checks the chain of elements or the
 * outcome that comes back. Time is the fake's own clock, moved by slow or hung queries and by
 * advance(), so deadlines and the skipping of unresponsive applications are tested without
 * sleeping. Each test builds its own Desktop, so no focus, hang or query count carries over.
 */
#include "platform/fake/fake_accessibility_service.h"

#include <gtest/gtest.h>

using namespace glimso;
using namespace std::chrono_literals;

namespace {

// Keeps the order of the chain, from the element found up to its application, so one comparison
// checks both the hit and its parents.
std::vector<QString> roles(const AccessibleChain& chain)
{
    std::vector<QString> r;
    for (const auto& e : chain.elements)
        r.push_back(e.role);
    return r;
}

// An application with a window, a toolbar with a button, and a popover over the content.
struct Desktop {
    FakeAccessibilityService a11y;
    int button = 0;
    Desktop()
    {
        // Each add call returns the id that the next one takes as its parent, so parents must be
        // added before their children. Among siblings the order counts too, as the later one lies
        // on top.
        const auto app = a11y.addApplication(100);
        const auto window = a11y.addElement(app, "AXWindow", Rect(0, 0, 800, 600), "AXStandardWindow");
        const auto toolbar = a11y.addElement(window, "AXToolbar", Rect(0, 0, 800, 40));
        button = a11y.addElement(toolbar, "AXButton", Rect(10, 5, 60, 30));
        a11y.addElement(window, "AXGroup", Rect(0, 40, 800, 560));
        a11y.addElement(window, "AXPopover", Rect(200, 100, 300, 200));
        // The second application has no elements; it is there to show that trouble in application
        // 100 does not spread.
        a11y.addApplication(200);
    }
};

constexpr auto pointer = AccessibilityService::pointerDeadline;

} // namespace

TEST(FakeAccessibility, AnswersTheDeepestElementWithItsParents)
{
    Desktop d;
    // The point (20, 10) lies in the window, in the toolbar and in the button, which spans x 10 to
    // 70 and y 5 to 35; the innermost one leads the chain.
    const auto chain = d.a11y.elementAt({20, 10}, 100, pointer);
    ASSERT_TRUE(chain.ok());
    EXPECT_EQ(roles(chain), (std::vector<QString>{"AXButton", "AXToolbar", "AXWindow", "AXApplication"}));
    EXPECT_EQ(chain.elements[0].frame, Rect(10, 5, 60, 30));
    EXPECT_EQ(chain.elements[2].subrole, "AXStandardWindow");

    // The popover, added last, lies over the content.
    EXPECT_EQ(roles(d.a11y.elementAt({300, 200}, 100, pointer)),
              (std::vector<QString>{"AXPopover", "AXWindow", "AXApplication"}));
    // x 900 is past the window's right edge at 800, so a known application has nothing there.
    // Process 300 was never added, which is a different outcome.
    EXPECT_EQ(d.a11y.elementAt({900, 10}, 100, pointer).outcome, AccessibilityOutcome::noElement);
    EXPECT_EQ(d.a11y.elementAt({20, 10}, 300, pointer).outcome, AccessibilityOutcome::noApplication);
    EXPECT_EQ(roles(d.a11y.applicationElement(100, pointer)), (std::vector<QString>{"AXApplication"}));
}

TEST(FakeAccessibility, AHungApplicationCostsOneDeadlineThenIsSkipped)
{
    Desktop d;
    d.a11y.setHung(100, true);
    const auto start = d.a11y.now();
    EXPECT_EQ(d.a11y.elementAt({20, 10}, 100, pointer).outcome, AccessibilityOutcome::timedOut);
    EXPECT_EQ(d.a11y.now() - start, pointer);

    // The skipped query returns at once: the clock stays where the first timeout left it and the
    // application's query count stays at 1.
    EXPECT_EQ(d.a11y.focusedElement(100, pointer).outcome, AccessibilityOutcome::skipped);
    EXPECT_EQ(d.a11y.now() - start, pointer);
    EXPECT_EQ(d.a11y.queriesReceived(100), 1);
    // Other applications are not held up.
    EXPECT_EQ(d.a11y.applicationElement(200, pointer).outcome, AccessibilityOutcome::ok);

    // After a while it is asked again; once it answers it is no longer skipped.
    d.a11y.advance(UnresponsiveApplications::skipFor);
    d.a11y.setHung(100, false);
    EXPECT_TRUE(d.a11y.elementAt({20, 10}, 100, pointer).ok());
    EXPECT_TRUE(d.a11y.elementAt({20, 10}, 100, pointer).ok());
    // The three are the query that timed out and the two that were answered; the skipped one never
    // reached the application.
    EXPECT_EQ(d.a11y.queriesReceived(100), 3);
}

TEST(FakeAccessibility, ASlowApplicationAnswersWithinALongerDeadline)
{
    Desktop d;
    d.a11y.setResponseTime(100, 200ms);
    const auto start = d.a11y.now();
    EXPECT_TRUE(d.a11y.elementAt({20, 10}, 100, AccessibilityService::menuDeadline).ok());
    // A query that succeeds costs the response time, not the whole deadline. The same 200 ms
    // exceed the pointer deadline, so the next query times out.
    EXPECT_EQ(d.a11y.now() - start, 200ms);
    EXPECT_EQ(d.a11y.elementAt({20, 10}, 100, pointer).outcome, AccessibilityOutcome::timedOut);
}

TEST(FakeAccessibility, FocusSwitchesAndAvailability)
{
    Desktop d;
    EXPECT_EQ(d.a11y.focusedElement(100, pointer).outcome, AccessibilityOutcome::noElement);
    // Until a test sets the focus, asking for it gives noElement rather than an error.
    d.a11y.setFocused(100, d.button);
    EXPECT_EQ(roles(d.a11y.focusedElement(100, pointer)),
              (std::vector<QString>{"AXButton", "AXToolbar", "AXWindow", "AXApplication"}));

    d.a11y.enableManualAccessibility(100);
    EXPECT_EQ(d.a11y.manualAccessibilityRequests(), std::set<int>{100});

    EXPECT_TRUE(d.a11y.isEnabled());
    d.a11y.setEnabled(false);
    EXPECT_FALSE(d.a11y.isEnabled());
    d.a11y.setUnavailable(true);
    EXPECT_EQ(d.a11y.elementAt({20, 10}, 100, pointer).outcome, AccessibilityOutcome::unavailable);
    EXPECT_EQ(accessibilityErrorCode(AccessibilityOutcome::unavailable), -25211);
    // Finding no element is a valid answer, so its error code is 0.
    EXPECT_EQ(accessibilityErrorCode(AccessibilityOutcome::noElement), 0);
}

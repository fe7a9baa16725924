/*
 * Runs the accessibility service against live GTK and Qt programs on an X server. The fixture
 * connects the service to the X window list, and the GTK tests use started() to wait until a
 * program's window has settled before they ask about it. Answers are chains read from both ends:
 * the deepest element is at the front, the application at the back and the window just before it.
 * Programs respond in their own time, so states that take a while are polled with waitUntil, and
 * popups are opened with real clicks sent through xdotool.
 */
#include "platform/accessibility_top_level.h"
#include "platform/atspi/atspi_accessibility_service.h"
#include "platform/x11/x11_window_list.h"
#include "platform/x11/x11_window_service.h"
#include "platform/x11_test_support.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>
#include <csignal>

using namespace glimso;
using namespace glimso::x11test;
using namespace std::chrono_literals;

namespace {

// The checked queries mostly use this deadline; polls during start-up allow a longer one second.
constexpr auto pointer = AccessibilityService::pointerDeadline;

std::vector<QString> roles(const AccessibleChain& chain)
{
    std::vector<QString> r;
    for (const auto& e : chain.elements)
        r.push_back(e.role + (e.subrole ? "/" + *e.subrole : QString()));
    return r;
}

// Puts the outcome's number before the roles, so a failure message tells a query that timed out
// from one that found the wrong elements.
std::string describe(const AccessibleChain& chain)
{
    std::string text = "outcome " + std::to_string(int(chain.outcome)) + ":";
    for (const QString& r : roles(chain))
        text += " " + r.toStdString();
    return text;
}

// The service as Glimso runs it, asking the X window list for the top-level under a point.
struct AccessibilityX11 : testing::Test {
    // A skip or a failed assertion here keeps the test body from running, so the bodies can use
    // both services without a null check.
    void SetUp() override
    {
        // These tests start their own applications; accessibility.x11.sh runs them.
        if (qEnvironmentVariableIsEmpty("GLIMSO_ACCESSIBILITY_TESTS"))
            GTEST_SKIP() << "run through accessibility.x11.sh";
        auto connection = X11Connection::open();
        ASSERT_TRUE(connection) << "no X server: run inside scripts/x11-session";
        windows = std::make_unique<X11WindowService>(std::make_shared<X11WindowList>(connection, 1.0));
        a11y = std::make_unique<AtspiAccessibilityService>(topLevelLookup(*windows), 1.0);
    }

    // Menus of the same process are on another layer and are passed over. The result is empty
    // until a normal window is on screen.
    std::optional<WindowEntry> windowOf(int pid)
    {
        for (const WindowEntry& e : windows->onScreenWindows())
            if (e.info.pid == pid && e.layer == WindowLayer::normal) return e;
        return std::nullopt;
    }

    // Waits until the application shows a window, is on the accessibility bus and the
    // window manager has placed the window: a freshly mapped window may still move, and
    // until then the X rectangle and the accessible window's extents disagree.
    WindowEntry started(int pid)
    {
        std::optional<WindowEntry> entry;
        const bool ready = waitUntil([&] {
            entry = windowOf(pid);
            if (!entry || !a11y->applicationElement(pid, 1s).ok()) return false;
            const AccessibleChain chain = a11y->elementAt(entry->info.rect.center(), pid, 1s);
            // The window is read at size minus 2, which would wrap round to a huge index for a
            // shorter chain.
            if (!chain.ok() || chain.elements.size() < 2) return false;
            const auto& frame = chain.elements[chain.elements.size() - 2].frame;
            // The list is read a second time after the query, so a window that moved in between is
            // not taken as settled.
            const std::optional<WindowEntry> again = windowOf(pid);
            return frame && again && again->info.rect == entry->info.rect
                && entry->info.rect.contains(*frame);
        }, 20);
        // This does not end the test: after a time-out the caller goes on with the last entry seen
        // or a default one.
        EXPECT_TRUE(ready) << "application " << pid << " did not come up";
        return entry.value_or(WindowEntry{});
    }

    // Declared before the accessibility service, so it is destroyed after it; the lookup handed to
    // that service is built on this object.
    std::unique_ptr<WindowService> windows;
    std::unique_ptr<AccessibilityService> a11y;
};

} // namespace

TEST_F(AccessibilityX11, TheBusIsSwitchedOn)
{
    EXPECT_TRUE(a11y->isEnabled());
}

TEST_F(AccessibilityX11, AGtkButtonsChainNamesTheButtonAndItsWindow)
{
    Program factory("gtk3-widget-factory", {});
    const WindowEntry entry = started(factory.pid());
    const AccessibleChain atCentre = a11y->elementAt(entry.info.rect.center(), factory.pid(), pointer);
    ASSERT_TRUE(atCentre.ok()) << describe(atCentre);
    ASSERT_GE(atCentre.elements.size(), 3u);
    const AccessibleElement window = atCentre.elements[atCentre.elements.size() - 2];
    EXPECT_EQ(window.role, "AXWindow");
    EXPECT_EQ(window.subrole, "AXStandardWindow");
    ASSERT_TRUE(window.frame);
    // The client area, inside what the window list shows.
    EXPECT_TRUE(entry.info.rect.contains(*window.frame));
    // Being inside the window is not enough, as a small inner widget would be too; the frame must
    // also cover more than half of it.
    EXPECT_GT(window.frame->area(), entry.info.rect.area() / 2);

    // The header bar's window buttons sit near the window's top-right corner.
    std::optional<Point> onButton;
    AccessibleChain chain;
    // Probes leftwards from 8 px inside the right edge in steps of 6, at most 39 points, all 26 px
    // below the top. The loop stops at the first button, so chain still holds the answer for that
    // point afterwards.
    for (double x = window.frame->maxX() - 8; x > window.frame->maxX() - 240 && !onButton; x -= 6) {
        const Point p{x, window.frame->minY() + 26};
        chain = a11y->elementAt(p, factory.pid(), pointer);
        if (chain.ok() && chain.elements.front().role == "AXButton") onButton = p;
    }
    ASSERT_TRUE(onButton) << "no button under the header bar";
    SCOPED_TRACE(describe(chain));
    ASSERT_TRUE(chain.elements.front().frame);
    EXPECT_TRUE(chain.elements.front().frame->contains(*onButton));
    EXPECT_EQ(chain.elements.back().role, "AXApplication");
    // The whole element is compared: the centre and the button must lead to the same window, frame
    // included.
    EXPECT_EQ(chain.elements[chain.elements.size() - 2], window);
    // Everything between lies inside the window and holds the point.
    for (size_t i = 0; i + 2 < chain.elements.size(); ++i) {
        // The loop leaves out the last two elements, the window checked above and the application.
        ASSERT_TRUE(chain.elements[i].frame) << i;
        EXPECT_TRUE(chain.elements[i].frame->contains(*onButton)) << i;
    }
}

TEST_F(AccessibilityX11, TheFocusedElementOfAGtkApplication)
{
    Program factory("gtk3-widget-factory", {});
    const WindowEntry entry = started(factory.pid());
    AccessibleChain focus;
    // The assignment inside the condition keeps the last answer, so a failure below can print what
    // was seen.
    waitUntil([&] { return (focus = a11y->focusedElement(factory.pid(), pointer)).ok(); });
    ASSERT_TRUE(focus.ok()) << describe(focus);
    SCOPED_TRACE(describe(focus));
    ASSERT_GE(focus.elements.size(), 3u);
    // The first page's first entry has the focus when the window opens.
    EXPECT_EQ(focus.elements.front().role, "AXTextField");
    ASSERT_TRUE(focus.elements.front().frame);
    EXPECT_TRUE(entry.info.rect.contains(*focus.elements.front().frame));
    EXPECT_EQ(focus.elements[focus.elements.size() - 2].role, "AXWindow");
    EXPECT_EQ(focus.elements.back().role, "AXApplication");
}

TEST_F(AccessibilityX11, AStoppedApplicationTimesOutOnceAndIsThenSkipped)
{
    Program healthy("gtk3-widget-factory", {});
    Program stopped("gtk3-widget-factory", {});
    // Both programs must be up before one is stopped, since started() needs answers from each.
    const WindowEntry healthyWindow = started(healthy.pid());
    const WindowEntry stoppedWindow = started(stopped.pid());
    // With a shared pid, the signal below would stop the healthy program as well.
    ASSERT_NE(healthy.pid(), stopped.pid());

    // A stopped process stays alive but answers nothing, so the query runs into its deadline
    // instead of meeting a closed connection.
    ASSERT_EQ(::kill(stopped.pid(), SIGSTOP), 0);
    // Resumes the process on every way out of the test, also when an assertion returns early. It
    // is declared after the programs, so it runs before their destructors; a stopped process would
    // not act on an ordinary termination request.
    struct Resume {
        int pid;
        ~Resume() { ::kill(pid, SIGCONT); }
    } resume{stopped.pid()};

    QElapsedTimer timer;
    timer.start();
    const AccessibleChain first = a11y->elementAt(stoppedWindow.info.rect.center(), stopped.pid(), pointer);
    // restart() returns the time so far and begins again at zero, so the second figure covers the
    // second query alone.
    const qint64 firstMs = timer.restart();
    const AccessibleChain second = a11y->elementAt(stoppedWindow.info.rect.center(), stopped.pid(), pointer);
    const qint64 secondMs = timer.elapsed();
    // The times are only recorded; the test judges by the outcomes, which do not depend on how
    // fast the machine is.
    RecordProperty("first_query_ms", int(firstMs));
    RecordProperty("skipped_query_ms", int(secondMs));
    EXPECT_EQ(first.outcome, AccessibilityOutcome::timedOut) << describe(first);
    // The service remembers the time-out from the query before, so the order of these two calls
    // matters.
    EXPECT_EQ(second.outcome, AccessibilityOutcome::skipped) << describe(second);

    // The worker is not held by the stopped application: another one answers at once
    // (libatspi's own start-up grace would block it for 15 s).
    const AccessibleChain other = a11y->elementAt(healthyWindow.info.rect.center(), healthy.pid(), 2s);
    EXPECT_TRUE(other.ok()) << describe(other);
}

TEST_F(AccessibilityX11, AQtApplicationAnswersWithItsDeepestElement)
{
    const QString helper = qEnvironmentVariable("GLIMSO_ACCESSIBLE_WIDGETS");
    ASSERT_FALSE(helper.isEmpty());
    QProcess app;
    // Only error output is passed through; standard output stays readable here because the helper
    // reports its rectangles on it.
    app.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Makes the helper an X client whatever platform the environment would select.
    env.insert("QT_QPA_PLATFORM", "xcb");
    // Makes Qt switch its accessibility support on without waiting for an assistive tool to ask
    // for it.
    env.insert("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    app.setProcessEnvironment(env);
    app.start(helper, {});
    ASSERT_TRUE(app.waitForStarted(5000));
    // Ends the helper on early returns too, and runs before the QProcess itself is destroyed.
    struct Stop {
        QProcess& p;
        ~Stop() { p.kill(); p.waitForFinished(5000); }
    } stop{app};

    std::map<QString, Rect> rects;
    // Each report is a name and four numbers. A line "button 10 20 80 30" is stored under button
    // as Rect(10, 20, 80, 30); lines with another number of fields are ignored. The wait ends once
    // two names are known.
    waitUntil([&] {
        while (app.canReadLine()) {
            const QStringList f = QString::fromUtf8(app.readLine()).split(' ');
            if (f.size() == 5)
                rects[f[0]] = Rect(f[1].toDouble(), f[2].toDouble(), f[3].toDouble(), f[4].toDouble());
        }
        return rects.size() == 2;
    }, 20);
    ASSERT_EQ(rects.size(), 2u);
    const int pid = int(app.processId());
    // The result is not checked here, because the query for the button below is retried and then
    // asserted.
    waitUntil([&] { return a11y->applicationElement(pid, 1s).ok(); }, 20);

    const Rect button = rects["button"];
    AccessibleChain chain;
    waitUntil([&] { return (chain = a11y->elementAt(button.center(), pid, pointer)).ok(); });
    ASSERT_TRUE(chain.ok()) << describe(chain);
    SCOPED_TRACE(describe(chain));
    EXPECT_EQ(chain.elements.front().role, "AXButton");
    // Exact equality holds the service to the screen coordinates the helper reported, at the scale
    // of 1.0 set in the fixture.
    EXPECT_EQ(chain.elements.front().frame, button);
    // Two group boxes and the central widget lie between the button and its window.
    const auto r = roles(chain);
    EXPECT_GE(std::count(r.begin(), r.end(), "AXGroup"), 2);
    EXPECT_EQ(chain.elements[chain.elements.size() - 2].role, "AXWindow");
    EXPECT_EQ(chain.elements.back().role, "AXApplication");

    AccessibleChain focus;
    waitUntil([&] { return (focus = a11y->focusedElement(pid, pointer)).ok(); });
    ASSERT_TRUE(focus.ok()) << describe(focus);
    SCOPED_TRACE(describe(focus));
    EXPECT_EQ(focus.elements.front().role, "AXTextField");
    EXPECT_EQ(focus.elements.front().frame, rects["field"]);
    const AccessibleElement dialog = focus.elements[focus.elements.size() - 2];
    EXPECT_EQ(dialog.role, "AXWindow");
    // Both subroles pass, because the modal state decides between them and the test only needs a
    // dialog.
    EXPECT_TRUE(dialog.subrole == "AXDialog" || dialog.subrole == "AXApplicationDialog");
}

namespace {

// Blocks until the tool has exited. Its exit code is not used; a click that had no effect shows up
// as a popup that is never found.
void xdotool(const QStringList& arguments)
{
    QProcess::execute(QStringLiteral("xdotool"), arguments);
}

// Moving and clicking in one call keeps the two in order. Coordinates are cut to whole pixels.
void click(Point p)
{
    xdotool({"mousemove", QString::number(int(p.x)), QString::number(int(p.y)), "click", "1"});
}

} // namespace

TEST_F(AccessibilityX11, AGtkPopoverLiesOverTheWindowContent)
{
    Program factory("gtk3-widget-factory", {});
    const WindowEntry entry = started(factory.pid());
    const AccessibleChain atCentre = a11y->elementAt(entry.info.rect.center(), factory.pid(), pointer);
    ASSERT_TRUE(atCentre.ok()) << describe(atCentre);
    // Offsets are taken from the accessible frame, since the rectangle in the window list can be
    // larger than the client area.
    const Rect window = *atCentre.elements[atCentre.elements.size() - 2].frame;

    // The header bar's menu button is its one toggle button; it opens a popover.
    std::optional<AccessibleElement> menuButton;
    for (double x = window.maxX() - 8; x > window.maxX() - 300 && !menuButton; x -= 6) {
        const AccessibleChain c = a11y->elementAt({x, window.minY() + 26}, factory.pid(), pointer);
        if (c.ok() && c.elements.front().subrole == "AXToggle") menuButton = c.elements.front();
    }
    ASSERT_TRUE(menuButton && menuButton->frame) << "no menu button in the header bar";
    click(menuButton->frame->center());

    AccessibleChain chain;
    // The popover appears some time after the click, so each round probes 12 points from 20 to 152
    // px below the button and stops at the first chain that contains one.
    const bool found = waitUntil([&] {
        for (double dy = 20; dy < 160; dy += 12) {
            const Point p{menuButton->frame->midX(), menuButton->frame->maxY() + dy};
            chain = a11y->elementAt(p, factory.pid(), pointer);
            const auto r = roles(chain);
            if (chain.ok() && std::find(r.begin(), r.end(), "AXPopover") != r.end())
                return true;
        }
        return false;
    });
    // Sent before the assertions, which may leave the test early, so the popover is closed either
    // way.
    xdotool({"key", "Escape"});
    ASSERT_TRUE(found) << describe(chain);
    SCOPED_TRACE(describe(chain));
    const auto r = roles(chain);
    const size_t popover = size_t(std::find(r.begin(), r.end(), "AXPopover") - r.begin());
    // The popover's parent is the button it points at, then the window.
    ASSERT_LT(popover + 1, chain.elements.size());
    // Chains run outwards, so the next element is the popover's parent; matching its frame ties
    // the popover to the button that was clicked.
    EXPECT_EQ(chain.elements[popover + 1].frame, menuButton->frame);
    EXPECT_EQ(chain.elements[chain.elements.size() - 2].role, "AXWindow");
    EXPECT_EQ(chain.elements.back().role, "AXApplication");
}

TEST_F(AccessibilityX11, ADropDownKeepsItsOwnPopupWindow)
{
    Program factory("gtk3-widget-factory", {});
    const WindowEntry entry = started(factory.pid());
    const Rect r = entry.info.rect;

    // A combo box without an entry, found on a coarse grid over the first page.
    std::optional<Point> combo;
    // Starts 60 px down to stay clear of the header bar and covers the left half only, row by row,
    // until the first hit.
    for (double y = r.minY() + 60; y < r.maxY() && !combo; y += 16)
        for (double x = r.minX() + 10; x < r.midX() && !combo; x += 24) {
            const AccessibleChain c = a11y->elementAt({x, y}, factory.pid(), pointer);
            if (c.ok() && c.elements.front().role == "AXPopUpButton") combo = Point{x, y};
        }
    ASSERT_TRUE(combo) << "no combo box on the first page";
    click(*combo);

    std::optional<WindowEntry> menu;
    // The drop-down is a separate X window of the same process, told from the main one by its
    // layer.
    waitUntil([&] {
        for (const WindowEntry& e : windows->onScreenWindows())
            if (e.info.pid == factory.pid() && e.layer == WindowLayer::menu) menu = e;
        return menu.has_value();
    });
    AccessibleChain chain;
    // Without a menu there is no rectangle to aim at; the missing menu is reported after Escape
    // has been sent.
    if (menu)
        waitUntil([&] {
            chain = a11y->elementAt(menu->info.rect.center(), factory.pid(), pointer);
            // An answer alone is not enough: the wait goes on until the deepest element is a menu
            // item.
            return chain.ok() && chain.elements.front().role == "AXMenuItem";
        });
    xdotool({"key", "Escape"});
    ASSERT_TRUE(menu) << "the drop-down did not open";
    ASSERT_TRUE(chain.ok()) << describe(chain);
    SCOPED_TRACE(describe(chain));
    EXPECT_EQ(chain.elements.front().role, "AXMenuItem");
    const auto rs = roles(chain);
    EXPECT_NE(std::find(rs.begin(), rs.end(), "AXMenu"), rs.end());
    // The chain's window is the drop-down's own, not the window that opened it.
    const AccessibleElement window = chain.elements[chain.elements.size() - 2];
    EXPECT_EQ(window.role, "AXWindow");
    ASSERT_TRUE(window.frame);
    // Negative insets grow the rectangle by 2 px on each side, so a frame reaching slightly past
    // the listed window still passes.
    EXPECT_TRUE(menu->info.rect.insetBy(-2, -2).contains(*window.frame));
}

/*
 * Runs the detector and the screen grabber against real applications on a live X server and
 * accessibility bus. SetUp() builds the X services over one connection, adds the accessibility
 * service and hands both kinds to the detector. Two tests start a GTK program, wait until its
 * window has settled, and search it point by point for the control they need, because its layout
 * is not known beforehand. The third opens two plain windows of its own, one over the other, and
 * checks that the lower one can be captured whole.
 */
#include "capture/screen_grabber.h"
#include "platform/accessibility_top_level.h"
#include "platform/atspi/atspi_accessibility_service.h"
#include "platform/x11/x11_screen_service.h"
#include "platform/x11/x11_window_list.h"
#include "platform/x11/x11_window_service.h"
#include "platform/x11_test_support.h"
#include "selection/detector.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <unistd.h>

using namespace glimso;
using namespace glimso::x11test;
using namespace std::chrono_literals;

namespace {

// The detector and the grabber over the services Glimso runs with.
struct PickingX11 : testing::Test {
    void SetUp() override
    {
        // These tests start their own applications; picking.x11.sh runs them.
        if (qEnvironmentVariableIsEmpty("GLIMSO_PICKING_TESTS"))
            GTEST_SKIP() << "run through picking.x11.sh";
        auto connection = X11Connection::open();
        ASSERT_TRUE(connection) << "no X server: run inside scripts/x11-session";
        // One window list serves both the window and the screen service, so they work from the
        // same view of the windows.
        auto list = std::make_shared<X11WindowList>(connection, 1.0);
        windows = std::make_unique<X11WindowService>(list);
        screen = std::make_unique<X11ScreenService>(connection, list);
        a11y = std::make_unique<AtspiAccessibilityService>(topLevelLookup(*windows), 1.0);
        detector = std::make_unique<Detector>(*windows, a11y.get(), getpid());
    }

    // Gives the first listed window of the process, or nothing while it has none on screen.
    std::optional<WindowInfo> windowOf(int pid)
    {
        for (const WindowInfo& w : detector->onScreenWindows({}))
            if (w.pid == pid) return w;
        return std::nullopt;
    }

    // The application's window once it is on the accessibility bus and placed for good;
    // with the accessible window's own frame (the client area).
    std::pair<WindowInfo, Rect> started(int pid)
    {
        std::optional<WindowInfo> info;
        std::optional<Rect> client;
        // The accessibility query can take up to a second, so the window's rectangle is read again
        // afterwards. Only if it has not moved meanwhile do the two frames belong together.
        const bool ready = waitUntil([&] {
            info = windowOf(pid);
            if (!info) return false;
            const AccessibleChain chain = a11y->elementAt(info->rect.center(), pid, 1s);
            if (!chain.ok() || chain.elements.size() < 2) return false;
            // The chain runs from the innermost element outwards, and the accessible window is the
            // last but one. The size check above keeps this index from wrapping below zero.
            client = chain.elements[chain.elements.size() - 2].frame;
            const auto again = windowOf(pid);
            return client && again && again->rect == info->rect && info->rect.contains(*client);
        }, 20);
        // EXPECT rather than ASSERT, since a function that returns a value cannot use ASSERT.
        // After a failure the caller goes on with empty rectangles.
        EXPECT_TRUE(ready) << "application " << pid << " did not come up";
        return {info.value_or(WindowInfo{}), client.value_or(Rect())};
    }

    // The detector and the accessibility service are built on this object, so it is declared first
    // and destroyed last.
    std::unique_ptr<WindowService> windows;
    std::unique_ptr<X11ScreenService> screen;
    std::unique_ptr<AccessibilityService> a11y;
    std::unique_ptr<Detector> detector;
};

// The exit code is ignored here; the tests judge by what happens on screen.
void xdotool(const QStringList& arguments) { QProcess::execute(QStringLiteral("xdotool"), arguments); }

// Text for SCOPED_TRACE, so it appears only beside a failure: the query's status, the candidates
// and what was skipped.
QString describe(const std::vector<Candidate>& candidates, const Detector& d)
{
    QStringList parts;
    for (const Candidate& c : candidates) parts << c.label + " " + Detector::fmt(c.rect);
    return d.lastAXStatus() + ": " + parts.join(" | ") + " skipped: " + d.lastAXSkipped().join(" | ");
}

} // namespace

TEST_F(PickingX11, AHeaderBarButtonsChainRunsOutToItsWindow)
{
    Program factory("gtk3-widget-factory", {});
    const auto [window, client] = started(factory.pid());

    std::vector<Candidate> candidates;
    std::optional<Point> onButton;
    for (double x = client.maxX() - 8; x > client.maxX() - 240 && !onButton; x -= 6) {
        const Point p{x, client.minY() + 26};
        candidates = detector->axChain(p, factory.pid(), window.rect);
        if (!candidates.empty() && candidates.front().role == "AXButton") onButton = p;
    }
    ASSERT_TRUE(onButton) << "no button under the header bar";
    SCOPED_TRACE(describe(candidates, *detector).toStdString());
    EXPECT_TRUE(detector->lastAXStatus().startsWith("ok, "));
    EXPECT_TRUE(candidates.front().rect.contains(*onButton));
    EXPECT_TRUE(candidates.front().label.startsWith("Button")) << candidates.front().label.toStdString();
    const Candidate& outermost = candidates.back();
    EXPECT_EQ(outermost.label, "Window");
    EXPECT_EQ(outermost.role, "AXWindow");
    // One point of slack on each side allows for rounding between the two services' frames.
    EXPECT_TRUE(window.rect.insetBy(-1, -1).contains(outermost.rect));
    for (const Candidate& c : candidates) EXPECT_EQ(c.source, "ax");
}

TEST_F(PickingX11, AnOpenComboBoxPopupIsListedAndShotAsAMenu)
{
    Program factory("gtk3-widget-factory", {});
    const auto [window, client] = started(factory.pid());
    const Rect r = window.rect;

    std::optional<Point> combo;
    // Probes the left half of the window on a grid of 24 by 16 points and stops at the first hit.
    // A query that misses the short pointer deadline is not ok, so its point is passed over.
    for (double y = r.minY() + 60; y < r.maxY() && !combo; y += 16)
        for (double x = r.minX() + 10; x < r.midX() && !combo; x += 24) {
            const AccessibleChain c = a11y->elementAt({x, y}, factory.pid(), AccessibilityService::pointerDeadline);
            if (c.ok() && c.elements.front().role == "AXPopUpButton") combo = Point{x, y};
        }
    ASSERT_TRUE(combo) << "no combo box on the first page";
    xdotool({"mousemove", QString::number(int(combo->x)), QString::number(int(combo->y)), "click", "1"});

    std::optional<WindowInfo> menu;
    // The result is not checked here, because Escape has to be sent first even if no menu came up.
    waitUntil([&] {
        for (const WindowInfo& m : detector->menuWindows())
            if (m.pid == factory.pid()) menu = m;
        return menu.has_value();
    });
    std::vector<MenuShot> shots;
    if (menu) {
        // Until the menu's items are on the bus its outline is unknown, and a busy machine
        // may let a query pass its deadline: the menu stays open, so ask again.
        waitUntil([&] {
            shots = ScreenGrabber::menuShots(*screen, *windows, *detector, {*menu},
                                             std::chrono::steady_clock::now());
            return !shots.empty();
        });
    }
    // Sent before the assertions, so that a failing one does not leave the drop-down open.
    xdotool({"key", "Escape"});
    ASSERT_TRUE(menu) << "the drop-down did not open";
    EXPECT_EQ(menu->owner, "Menu");
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0].id, menu->id);
    // The shot may be smaller than the menu's window but must not reach beyond it by more than a
    // point of rounding.
    EXPECT_TRUE(menu->rect.insetBy(-1, -1).contains(shots[0].rect)) << Detector::fmt(shots[0].rect).toStdString();
    EXPECT_FALSE(shots[0].mask.isNull());
}

TEST_F(PickingX11, ACoveredWindowIsCapturedWithoutWhatCoversIt)
{
    // The covered pixels can come only from the window's own pixmap, as the screen shows the other
    // window there.
    ASSERT_TRUE(screen->windowPixmaps());
    TestClient client;
    const QColor green(0, 160, 0), magenta(200, 0, 200);
    const xcb_window_t a = client.window(300, 300, 400, 300, rgb(0, 160, 0));
    std::optional<WindowEntry> entry;
    // Waits until the listed window differs from the client's own, meaning that the window manager
    // has put a frame around it, and until the four frame widths are known.
    ASSERT_TRUE(waitUntil([&] {
        for (const WindowEntry& e : windows->onScreenWindows())
            if (e.client == a && e.info.id != a) entry = e;
        return entry && client.frameExtents(a).size() == 4;
    }));
    const xcb_window_t b = client.window(450, 380, 300, 300, rgb(200, 0, 200), true);
    client.raise(b);
    const auto extents = client.frameExtents(a); // left, right, top, bottom
    // The listed rectangle includes the frame, so the left and top widths lead to the client's
    // corner.
    const Rect clientArea(entry->info.rect.minX() + extents[0], entry->info.rect.minY() + extents[2], 400, 300);
    // Inside the window's content and under the covering window.
    const Rect selection = clientArea.intersected(Rect(450, 380, 300, 300)).insetBy(10, 10);
    // With the client area at (300, 300), the overlap is (450, 380, 250, 220) and the selection
    // (460, 390, 230, 200). The window manager may place the windows elsewhere, so the overlap is
    // checked.
    ASSERT_FALSE(selection.isEmpty());

    std::optional<FrozenDisplay> frozen;
    // Grabs again until the middle of the selection is magenta. Otherwise a green result would
    // prove nothing, as the window might not have been covered yet.
    ASSERT_TRUE(waitUntil([&] {
        auto result = ScreenGrabber::grabAllDisplays(*screen, {});
        if (!std::holds_alternative<std::vector<FrozenDisplay>>(result)) return false;
        frozen = std::get<std::vector<FrozenDisplay>>(result).front();
        return frozen->image.pixelColor(int(selection.midX()), int(selection.midY())) == magenta;
    })) << "the covering window never showed";

    std::optional<WindowInfo> info;
    for (const WindowInfo& w : detector->onScreenWindows({}))
        if (w.id == entry->info.id) info = w;
    ASSERT_TRUE(info);
    auto result = ScreenGrabber::cleanCapture(*screen, *windows, selection, *info, *frozen);
    ASSERT_TRUE(std::holds_alternative<std::optional<QImage>>(result))
        << std::get<GrabError>(result).message.toStdString();
    const auto& image = std::get<std::optional<QImage>>(result);
    // The call can succeed and still hold no image, which counts as a failure here.
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), QSize(int(selection.width()), int(selection.height())));
    // Every seventh pixel both ways must be exactly green, so a trace of the covering window at a
    // sampled pixel fails the test.
    for (int y = 0; y < image->height(); y += 7)
        for (int x = 0; x < image->width(); x += 7)
            ASSERT_EQ(image->pixelColor(x, y), green) << x << "," << y;
}

/*
 * Drives real overlay windows on an X server with xdotool and watches them through a second X
 * connection, which sees the grabs and window states as another application would. A test presents
 * the overlay, activates its model and calls syncWithModel(), then waits until the overlay holds
 * the input grab before it sends any key or click. The models report how a pick ended through
 * onDone, which the fixture collects in a list. Since the server and the event loop answer later,
 * results are polled with waitUntil. Grabs affect the whole server, so the overlays are hidden,
 * destroyed or shelved at the end.
 */
#include "selection/overlay_window.h"

#include "platform/fake/fake_window_service.h"
#include "platform/x11_test_support.h"
#include "selection/detector.h"
#include "selection/overlay_shelf.h"

#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <gtest/gtest.h>

using namespace glimso;
using glimso::x11test::TestClient;
using glimso::x11test::waitUntil;

namespace {

// Waits for the tool to exit, but the events it causes reach the overlay later. A failed assertion
// here ends only this helper, not the calling test.
void xdotool(const QStringList& arguments)
{
    ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), arguments), 0) << arguments.join(' ').toStdString();
}

// Whether another client could take the pointer or keyboard now (given straight back).
bool pointerFree(TestClient& other)
{
    // A grab is refused with a status only while a different client holds the pointer, so this
    // must go over a connection other than the overlay's. A missing reply counts as not free.
    auto* r = xcb_grab_pointer_reply(
        other.get(),
        xcb_grab_pointer(other.get(), 0, other.root(), 0, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC,
                         XCB_WINDOW_NONE, XCB_CURSOR_NONE, XCB_CURRENT_TIME),
        nullptr);
    const bool ok = r && r->status == XCB_GRAB_STATUS_SUCCESS;
    std::free(r);
    // Without giving the grab back, the probe itself would keep the pointer from the overlay.
    if (ok) xcb_ungrab_pointer(other.get(), XCB_CURRENT_TIME);
    // xcb buffers requests; unflushed, the release could stay in the buffer and the pointer would
    // remain held.
    xcb_flush(other.get());
    return ok;
}
bool keyboardFree(TestClient& other)
{
    // X grants the keyboard separately from the pointer, so one can be free while the other is
    // held.
    auto* r = xcb_grab_keyboard_reply(
        other.get(),
        xcb_grab_keyboard(other.get(), 0, other.root(), XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC,
                          XCB_GRAB_MODE_ASYNC),
        nullptr);
    const bool ok = r && r->status == XCB_GRAB_STATUS_SUCCESS;
    std::free(r);
    if (ok) xcb_ungrab_keyboard(other.get(), XCB_CURRENT_TIME);
    xcb_flush(other.get());
    return ok;
}

class OverlayWindowX11 : public testing::Test {
protected:
    std::unique_ptr<OverlayWindow> makeOverlay(std::vector<WindowInfo> windowList = {})
    {
        QScreen* screen = QGuiApplication::primaryScreen();
        return std::make_unique<OverlayWindow>(makeModel(std::move(windowList)),
                                               makeFrozen(QColor(30, 90, 160)), screen);
    }
    // Also sets the fixture's bounds, which later checks and the shelf lookup rely on, so it has
    // to run before they are read.
    std::unique_ptr<OverlayModel> makeModel(std::vector<WindowInfo> windowList = {})
    {
        const QRect g = QGuiApplication::primaryScreen()->geometry();
        bounds = Rect(g.x(), g.y(), g.width(), g.height());
        OverlayModel::Inputs in;
        in.bounds = bounds;
        in.windows = std::move(windowList);
        auto model = std::make_unique<OverlayModel>(detector, in);
        model->log = [](const QString&) {};
        // Every end of a pick adds one entry; nullopt stands for a cancelled one. The handler
        // refers to the fixture, so the model must not report after the fixture is gone.
        model->onDone = [this](std::optional<Selection> s) { done.push_back(s); };
        return model;
    }
    static QImage makeFrozen(QColor colour)
    {
        QScreen* screen = QGuiApplication::primaryScreen();
        // The image is sized in device pixels: the geometry in points times the screen's pixel
        // ratio.
        QImage frozen(screen->geometry().size() * screen->devicePixelRatio(),
                      QImage::Format_ARGB32_Premultiplied);
        frozen.fill(colour);
        return frozen;
    }

    FakeWindowService windows;
    Detector detector{windows, nullptr, 1};
    Rect bounds;
    std::vector<std::optional<Selection>> done;
    TestClient other;
};

TEST_F(OverlayWindowX11, CoversTheScreenFollowsThePointerAndEndsOnEscape)
{
    auto overlay = makeOverlay();
    overlay->present();
    overlay->model().setActive(true); // as the session does for the display under the pointer
    overlay->syncWithModel();
    const auto id = xcb_window_t(overlay->winId());
    // Being shown and holding the grab are separate steps on the server, so both are awaited.
    ASSERT_TRUE(waitUntil([&] { return other.viewable(id) && overlay->holdsInputGrab(); }));

    // Over everything, unmanaged, exactly the screen.
    auto* attributes = xcb_get_window_attributes_reply(
        other.get(), xcb_get_window_attributes(other.get(), id), nullptr);
    ASSERT_TRUE(attributes);
    EXPECT_TRUE(attributes->override_redirect);
    std::free(attributes);
    // A window's geometry is relative to its parent, so the position is taken by translating its
    // origin to root coordinates. Only the size comes from the geometry reply.
    auto* where = xcb_translate_coordinates_reply(
        other.get(), xcb_translate_coordinates(other.get(), id, other.root(), 0, 0), nullptr);
    auto* geometry = xcb_get_geometry_reply(other.get(), xcb_get_geometry(other.get(), id), nullptr);
    ASSERT_TRUE(where && geometry);
    EXPECT_EQ(QRect(where->dst_x, where->dst_y, geometry->width, geometry->height),
              QRect(int(bounds.x()), int(bounds.y()), int(bounds.width()), int(bounds.height())));
    std::free(where);
    std::free(geometry);

    EXPECT_FALSE(pointerFree(other));
    EXPECT_FALSE(keyboardFree(other));

    // Two different points, so that a position picked up once at the start is not enough to pass.
    for (const Point p : {Point{300, 200}, Point{420, 260}}) {
        xdotool({"mousemove", QString::number(p.x), QString::number(p.y)});
        EXPECT_TRUE(waitUntil([&] { return overlay->model().mouse() == p; }));
    }
    // With no windows listed, the display itself is what remains to select.
    EXPECT_EQ(overlay->model().selection(), bounds);

    xdotool({"key", "Escape"});
    ASSERT_TRUE(waitUntil([&] { return !done.empty(); }));
    // Exactly one entry: Escape must report a cancel, and only once.
    EXPECT_EQ(done, (std::vector<std::optional<Selection>>{std::nullopt}));

    overlay->hide(); // the session closes the overlays
    EXPECT_TRUE(waitUntil([&] { return pointerFree(other) && keyboardFree(other); }));
}

TEST_F(OverlayWindowX11, WheelUpStepsOutwardAndAltHoldsTheSmallest)
{
    auto overlay = makeOverlay({WindowInfo{9, Rect(100, 100, 400, 300), 4242, QStringLiteral("Files")}});
    // The pointer is put inside the window's rectangle before the overlay appears, so the first
    // candidates are already those for that point.
    xdotool({"mousemove", "200", "200"});
    overlay->present();
    overlay->model().setActive(true);
    overlay->syncWithModel();
    ASSERT_TRUE(waitUntil([&] { return overlay->holdsInputGrab(); }));
    const OverlayModel& m = overlay->model();
    // The two candidates are the window and the display around it. Level 1 is the inner one, where
    // the pick starts, and level 0 the outer one.
    ASSERT_EQ(m.candidates().size(), 2u);
    ASSERT_EQ(m.level(), 1);

    // X reports a wheel notch upwards as a click of button 4.
    xdotool({"click", "4"}); // one notch away from the user
    EXPECT_TRUE(waitUntil([&] { return m.level() == 0; }));
    // The key stays down until the matching keyup; left out, Alt would remain pressed on the
    // server for whatever runs next.
    xdotool({"keydown", "alt"});
    EXPECT_TRUE(waitUntil([&] { return m.deepest() && m.level() == 1; }));
    xdotool({"keyup", "alt"});
    EXPECT_TRUE(waitUntil([&] { return !m.deepest(); }));
    overlay->hide();
}

// Two overlays standing for two displays side by side (each half of the real screen).
TEST_F(OverlayWindowX11, PointerGrabFollowsThePointerToTheOtherDisplay)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    const QRect g = screen->geometry();
    const int half = g.width() / 2;
    std::vector<std::unique_ptr<OverlayWindow>> overlays;
    for (const Rect& r : {Rect(g.x(), g.y(), half, g.height()), Rect(g.x() + half, g.y(), half, g.height())}) {
        QImage frozen(int(r.width()), int(r.height()), QImage::Format_ARGB32_Premultiplied);
        frozen.fill(Qt::darkGray);
        OverlayModel::Inputs in;
        in.bounds = r;
        auto model = std::make_unique<OverlayModel>(detector, in);
        model->log = [](const QString&) {};
        overlays.push_back(std::make_unique<OverlayWindow>(std::move(model), frozen, screen));
    }
    OverlayWindow& left = *overlays[0];
    OverlayWindow& right = *overlays[1];
    // The pointer crosses over while the left overlay holds the grab, so the two have to know each
    // other to hand it on.
    left.setPeers({&left, &right});
    right.setPeers({&left, &right});
    // The session's answer to an activation: every other overlay becomes inactive.
    for (auto& o : overlays)
        o->model().onActivate = [&, self = o.get()] {
            // self is a copy of the pointer because the loop variable no longer exists when the
            // handler runs. The overlay that reports is left out, or it would switch itself off
            // again.
            for (auto& other : overlays)
                if (other.get() != self) other->model().setActive(false);
        };

    xdotool({"mousemove", "10", "10"});
    left.present();
    right.present();
    left.model().setActive(true);
    left.syncWithModel();
    ASSERT_TRUE(waitUntil([&] { return left.holdsInputGrab(); }));

    xdotool({"mousemove", QString::number(half + 50), "40"});
    // The handler changes only the models, so both windows are synced on every poll to bring their
    // grabs in line.
    EXPECT_TRUE(waitUntil([&] {
        right.syncWithModel();
        left.syncWithModel();
        return right.model().isActive() && right.holdsInputGrab() && !left.model().isActive()
            && !left.holdsInputGrab();
    }));
    // Positions count from the real screen's origin, not from the right overlay's own edge.
    EXPECT_EQ(right.model().mouse(), (Point{double(half + 50), 40}));
    EXPECT_FALSE(pointerFree(other));

    left.hide();
    right.hide();
    EXPECT_TRUE(waitUntil([&] { return pointerFree(other) && keyboardFree(other); }));
}

TEST_F(OverlayWindowX11, DestroyingTheActiveOverlayGivesTheInputBack)
{
    auto overlay = makeOverlay();
    overlay->present();
    overlay->model().setActive(true);
    overlay->syncWithModel();
    ASSERT_TRUE(waitUntil([&] { return overlay->holdsInputGrab(); }));
    EXPECT_FALSE(pointerFree(other));

    // Destroyed without hide() first, so the release must come from the destruction itself.
    overlay.reset();
    EXPECT_TRUE(waitUntil([&] { return pointerFree(other) && keyboardFree(other); }));
}

} // namespace

// The session keeps its overlays on the shelf when a pick ends, from inside the overlay's
// own key event, and the next pick takes the same window with a new model and image.
TEST_F(OverlayWindowX11, AKeptOverlayServesTheNextPickInTheSameWindow)
{
    // QImage shares its pixels between copies. This copy stays in the test so that isDetached()
    // can tell later whether another holder is left.
    QImage firstImage = makeFrozen(QColor(30, 90, 160));
    auto first = std::make_unique<OverlayWindow>(makeModel(), firstImage, QGuiApplication::primaryScreen());
    // Read now, because first is empty once the overlay has moved to the shelf.
    const auto id = xcb_window_t(first->winId());
    // Replaces the fixture's handler. The outcome is recorded before the overlay is moved away,
    // and the move comes last since first is empty afterwards.
    first->model().onDone = [&](std::optional<Selection> s) {
        done.push_back(s);
        OverlayShelf::shared().keep(std::move(first));
    };
    first->present();
    first->model().setActive(true);
    first->syncWithModel();
    ASSERT_TRUE(waitUntil([&] { return other.viewable(id) && first && first->holdsInputGrab(); }));
    xdotool({"key", "Escape"});
    ASSERT_TRUE(waitUntil([&] { return !done.empty(); }));
    // The window is only unmapped, not destroyed: the same id is expected again below.
    EXPECT_TRUE(waitUntil([&] { return !other.viewable(id) && pointerFree(other) && keyboardFree(other); }));
    EXPECT_TRUE(firstImage.isDetached()) << "a kept overlay lets go of the frozen image";

    std::unique_ptr<OverlayWindow> again = OverlayShelf::shared().take(bounds);
    ASSERT_TRUE(again);
    EXPECT_EQ(xcb_window_t(again->winId()), id);
    EXPECT_FALSE(OverlayShelf::shared().take(bounds)) << "taken once";
    // The new model carries the fixture's plain onDone, which only records. That is why the test
    // itself puts the overlay back on the shelf after the second Escape.
    again->reload(makeModel(), makeFrozen(QColor(200, 40, 40)));
    again->present();
    again->model().setActive(true);
    again->syncWithModel();
    ASSERT_TRUE(waitUntil([&] { return other.viewable(id) && again->holdsInputGrab(); }));
    xdotool({"mousemove", "310", "210"});
    EXPECT_TRUE(waitUntil([&] { return again->model().mouse() == Point{310, 210}; }));
    xdotool({"key", "Escape"});
    ASSERT_TRUE(waitUntil([&] { return done.size() == 2; }));
    OverlayShelf::shared().keep(std::move(again));
    EXPECT_FALSE(OverlayShelf::shared().empty());
    // The shelf is shared by the whole process, so an overlay left on it would reach later tests.
    OverlayShelf::shared().clear();
    EXPECT_TRUE(OverlayShelf::shared().empty());
    EXPECT_TRUE(waitUntil([&] { return pointerFree(other) && keyboardFree(other); }));
}

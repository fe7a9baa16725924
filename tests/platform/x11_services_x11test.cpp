/*
 * Runs the X11 window list, screen capture, input and hot-key services against a live X server,
 * with real programs and test windows as their subjects. One fixture opens a connection and builds
 * the services on it, the screen and window services sharing one window list; a second fixture
 * adds a hot-key service on another connection. X clients and the window manager work
 * asynchronously, so a test makes a change and then polls with waitUntil until the services report
 * it. Positions and colours are chosen so that a single pixel tells which window was captured.
 */
#include "core/image.h"
#include "platform/platform.h"
#include "platform/x11/x11_hotkey_service.h"
#include "platform/x11/x11_input_service.h"
#include "platform/x11/x11_screen_service.h"
#include "platform/x11/x11_window_service.h"
#include "platform/x11_test_support.h"
#include "settings/hotkey_combo.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <QFileInfo>
#include <cmath>
#include <unistd.h>

using namespace glimso;
using namespace glimso::x11test;

namespace {

// The services as Glimso runs them, on connections of their own.
struct X11Services : testing::Test {
    // A fatal failure here keeps the test body from running, so the tests use the services without
    // checking them for null. Scale 1.0 makes layout units equal to X pixels, which the exact
    // sizes and positions below depend on.
    void SetUp() override
    {
        connection = X11Connection::open();
        ASSERT_TRUE(connection) << "no X server: run inside scripts/x11-session";
        list = std::make_shared<X11WindowList>(connection, 1.0);
        screen = std::make_unique<X11ScreenService>(connection, list);
        windows = std::make_unique<X11WindowService>(list);
        input = std::make_unique<X11InputService>(connection, 1.0);
    }

    // Matches on either id because a framed window is listed under its frame's id, with the
    // application's own window in `client`. Tests know only the window they created, framed or
    // not.
    std::optional<WindowEntry> entryFor(uint32_t client)
    {
        for (const WindowEntry& e : windows->onScreenWindows())
            if (e.client == client || e.info.id == client) return e;
        return std::nullopt;
    }
    // The list runs front to back, so a process with several windows yields its frontmost one.
    std::optional<WindowEntry> entryOf(int32_t pid)
    {
        for (const WindowEntry& e : windows->onScreenWindows())
            if (e.info.pid == pid) return e;
        return std::nullopt;
    }
    // Waits until the window manager has framed the window and the list shows it.
    WindowEntry framed(TestClient& client, xcb_window_t window)
    {
        std::optional<WindowEntry> e;
        // An id that differs from the window's own shows that the frame is in place, and four
        // extents show that the decorations' sizes are published. On a time-out the caller gets
        // whatever the last look found, or an empty entry with id 0.
        waitUntil([&] {
            e = entryFor(window);
            return e && e->info.id != window && client.frameExtents(window).size() == 4;
        });
        return e.value_or(WindowEntry{});
    }

    // Uses EXPECT because gtest's ASSERT macros cannot return from a function with a result.
    // Inside a polling loop this means a wrong pixel is tried again, but a failed grab fails the
    // test even when a later one succeeds.
    QImage capture(const Rect& r, const ScreenService::WindowIds& leaveOut = {})
    {
        const ScreenImage shot = screen->captureRegion(r, leaveOut);
        EXPECT_TRUE(shot.ok()) << shot.error.toStdString();
        return shot.image;
    }

    // Members are destroyed in reverse order, so the services go first, then the list, then the
    // connection they were built on.
    std::shared_ptr<X11Connection> connection;
    std::shared_ptr<X11WindowList> list;
    std::unique_ptr<X11ScreenService> screen;
    std::unique_ptr<X11WindowService> windows;
    std::unique_ptr<X11InputService> input;
};

// Coordinates are cut to whole pixels. Outside the image Qt returns an invalid colour, so a
// comparison with a real colour fails there instead of crashing.
QColor at(const QImage& image, double x, double y) { return image.pixelColor(int(x), int(y)); }

} // namespace

TEST_F(X11Services, OneDisplayCoversTheVirtualScreen)
{
    const auto displays = screen->displays();
    ASSERT_EQ(displays.size(), 1u);
    const xcb_screen_t* s = connection->screen();
    EXPECT_EQ(displays[0].rect, Rect(0, 0, s->width_in_pixels, s->height_in_pixels));
    EXPECT_EQ(displays[0].scale, 1.0);
    EXPECT_TRUE(displays[0].primary);
}

TEST_F(X11Services, PlatformChoosesX11WithADisplayAndTheFakeWhenAsked)
{
    // This is a copy, so the process's own environment stays as it is. The variable is removed
    // first because the session may have set it, which would hide the default choice.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("GLIMSO_PLATFORM");
    EXPECT_EQ(Platform::create(environment)->name, "x11");
    environment.insert("GLIMSO_PLATFORM", "fake");
    EXPECT_EQ(Platform::create(environment)->name, "fake");
}

TEST_F(X11Services, RealApplicationsAreListedFrontToBackWithTheirOwners)
{
    // Each program is started only after the previous one is listed; started together, their
    // stacking order would be left to chance.
    Program term("xterm", {"-geometry", "60x10+40+60", "-T", "terminal title"});
    ASSERT_TRUE(waitUntil([&] { return entryOf(term.pid()).has_value(); }));
    Program clock("xclock", {"-geometry", "200x200+300+120"});
    ASSERT_TRUE(waitUntil([&] { return entryOf(clock.pid()).has_value(); }));
    Program factory("gtk3-widget-factory", {});
    ASSERT_TRUE(waitUntil([&] { return entryOf(factory.pid()).has_value(); }, 20));

    // Each new window opens on top of the earlier ones.
    const auto list = windows->onScreenWindows();
    // A process that is not listed gets the index past the end. The waits above have already seen
    // all three.
    auto indexOf = [&](int32_t pid) {
        return std::find_if(list.begin(), list.end(), [&](auto& e) { return e.info.pid == pid; })
            - list.begin();
    };
    EXPECT_LT(indexOf(factory.pid()), indexOf(clock.pid()));
    EXPECT_LT(indexOf(clock.pid()), indexOf(term.pid()));

    const WindowEntry termEntry = *entryOf(term.pid());
    EXPECT_TRUE(termEntry.info.owner == "XTerm" || termEntry.info.owner == "xterm")
        << termEntry.info.owner.toStdString();
    EXPECT_EQ(termEntry.title, "terminal title");
    EXPECT_EQ(entryOf(clock.pid())->info.owner, "xclock");
    EXPECT_TRUE(entryOf(factory.pid())->info.owner == "Widget Factory"
                || entryOf(factory.pid())->info.owner == "gtk3-widget-factory");
    // The clock asked for 200 × 200 at 300,120; the window manager may move it, but its
    // size with the decorations is the client's plus the frame.
    const WindowEntry clockEntry = *entryOf(clock.pid());
    EXPECT_GT(clockEntry.info.rect.width(), 200);
    EXPECT_GT(clockEntry.info.rect.height(), 200);
    EXPECT_EQ(clockEntry.layer, WindowLayer::normal);
    EXPECT_EQ(clockEntry.alpha, 1.0);

    // The tray (a dock) is never listed.
    for (const WindowEntry& e : list) EXPECT_NE(e.info.owner, "trayer");

    // `this->` is needed because the local `list` of entries hides the fixture's window list.
    X11CaptureAccess access(this->list);
    EXPECT_TRUE(access.screenCaptureAllowed());
    EXPECT_TRUE(access.otherWindowTitlesReadable());
}

TEST_F(X11Services, FramedWindowRectangleIsTheClientPlusTheDecorations)
{
    TestClient client;
    const xcb_window_t w = client.window(200, 150, 320, 240, rgb(200, 30, 30));
    const WindowEntry e = framed(client, w);
    ASSERT_NE(e.info.id, 0u);
    const auto extents = client.frameExtents(w); // left, right, top, bottom
    // With extents of 1, 1, 20 and 4, for example, the 320 × 240 client is listed as 322 × 264.
    EXPECT_EQ(e.info.rect.width(), 320 + extents[0] + extents[1]);
    EXPECT_EQ(e.info.rect.height(), 240 + extents[2] + extents[3]);
    // The test window belongs to this very process, so the expected owner is the test program's
    // own file name.
    EXPECT_EQ(e.info.pid, getpid());
    EXPECT_EQ(e.info.owner, QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    EXPECT_EQ(e.client, w);
    EXPECT_TRUE(e.title.startsWith("test window"));
}

TEST_F(X11Services, MenusAreListedAndHiddenOrUnlistableWindowsAreNot)
{
    TestClient client;
    const xcb_window_t menu = client.window(500, 500, 120, 200, rgb(1, 2, 3), true,
                                            "_NET_WM_WINDOW_TYPE_POPUP_MENU");
    const xcb_window_t tip = client.window(700, 500, 120, 30, rgb(1, 2, 3), true,
                                           "_NET_WM_WINDOW_TYPE_TOOLTIP");
    const xcb_window_t inputOnly = client.window(0, 0, 50, 50, 0, true, nullptr, true);
    const xcb_window_t hidden = client.window(800, 100, 100, 100, rgb(1, 2, 3), true);
    client.unmap(hidden);
    ASSERT_TRUE(waitUntil([&] { return entryFor(menu).has_value(); }));
    const WindowEntry m = *entryFor(menu);
    EXPECT_EQ(m.layer, WindowLayer::menu);
    EXPECT_EQ(m.info.id, menu); // menus have no frame
    EXPECT_EQ(m.info.rect, Rect(500, 500, 120, 200));
    EXPECT_FALSE(entryFor(tip));
    EXPECT_FALSE(entryFor(inputOnly));
    EXPECT_FALSE(entryFor(hidden));
}

TEST_F(X11Services, DialogTypeAndModalStateAreListed)
{
    TestClient client;
    const xcb_window_t dialog = client.window(300, 300, 200, 100, rgb(1, 2, 3), true,
                                              "_NET_WM_WINDOW_TYPE_DIALOG");
    const xcb_window_t utility = client.window(600, 300, 200, 100, rgb(1, 2, 3), true,
                                               "_NET_WM_WINDOW_TYPE_UTILITY");
    const xcb_atom_t modal = client.atom("_NET_WM_STATE_MODAL");
    xcb_change_property(client.get(), XCB_PROP_MODE_REPLACE, dialog, client.atom("_NET_WM_STATE"),
                        XCB_ATOM_ATOM, 32, 1, &modal);
    // xcb only queues requests. Without the flush the loop below could poll for a state the server
    // has never been told about.
    xcb_flush(client.get());
    // The entry is tested before its flag is read: the lookup is empty until the window is listed,
    // and the state may arrive later still.
    ASSERT_TRUE(waitUntil([&] { return entryFor(dialog) && entryFor(dialog)->modal; }));
    EXPECT_EQ(entryFor(dialog)->kind, WindowKind::dialog);
    EXPECT_EQ(entryFor(dialog)->layer, WindowLayer::normal);
    ASSERT_TRUE(entryFor(utility));
    EXPECT_EQ(entryFor(utility)->kind, WindowKind::utility);
    EXPECT_FALSE(entryFor(utility)->modal);
}

TEST_F(X11Services, DisplayCaptureShowsWindowsAndLeavesOutOurs)
{
    TestClient client;
    const xcb_window_t red = client.window(100, 100, 300, 200, rgb(255, 0, 0), true);
    const xcb_window_t blue = client.window(150, 150, 100, 50, rgb(0, 0, 255), true);
    ASSERT_TRUE(waitUntil([&] { return entryFor(blue).has_value(); }));
    const Rect display = screen->displays().front().rect;

    QImage image;
    // Mapping and painting take time, so the grab is repeated. Blue covers x 150 to 250 and y 150
    // to 200: (200, 175) is inside it, while (120, 120) is on red alone.
    ASSERT_TRUE(waitUntil([&] {
        image = capture(display);
        return at(image, 120, 120) == QColor(255, 0, 0) && at(image, 200, 175) == QColor(0, 0, 255);
    }));
    EXPECT_EQ(image.format(), kImageFormat);
    EXPECT_EQ(image.size(), QSize(int(display.width()), int(display.height())));

    // Our own overlay is hidden for the grab and shown again afterwards.
    image = capture(display, {blue});
    // The same point was blue a moment ago. Red here means the window beneath had its pixels back
    // before the grab was taken.
    EXPECT_EQ(at(image, 200, 175), QColor(255, 0, 0));
    EXPECT_TRUE(waitUntil([&] { return client.viewable(blue); })); // the window manager maps it back

    // A region: its own size, its own origin.
    image = capture(Rect(140, 140, 30, 30));
    EXPECT_EQ(image.size(), QSize(30, 30));
    // The region starts at (140, 140), so (2, 2) is screen point (142, 142), still red, and (20,
    // 20) is (160, 160), inside blue.
    EXPECT_EQ(at(image, 2, 2), QColor(255, 0, 0));
    EXPECT_EQ(at(image, 20, 20), QColor(0, 0, 255));
    (void)red;
}

TEST_F(X11Services, ParkedAndReleasedBuffersStillGiveTheScreenAsItIsNow)
{
    TestClient client;
    const Rect display = screen->displays().front().rect;
    const xcb_window_t red = client.window(100, 100, 300, 200, rgb(255, 0, 0), true);
    QImage image;
    ASSERT_TRUE(waitUntil([&] {
        image = capture(display);
        return at(image, 120, 120) == QColor(255, 0, 0);
    }));
    // Lets go of the pixels first: a buffer still used by a living image is not free to be reused.
    image = QImage();
    const size_t parked = screen->parkBuffers();
    // The result is in bytes, and one grab of the display needs four per pixel: 1280 × 1024 would
    // give at least 5,242,880.
    EXPECT_GE(parked, size_t(display.width() * display.height() * 4));

    // What the screen shows now, not what the parked buffer last held.
    client.destroy(red);
    // Same rectangle, other colour: pixels left over in a reused buffer would show up as red.
    const xcb_window_t green = client.window(100, 100, 300, 200, rgb(0, 255, 0), true);
    ASSERT_TRUE(waitUntil([&] {
        image = capture(display);
        return at(image, 120, 120) == QColor(0, 255, 0);
    }));
    EXPECT_EQ(image.format(), kImageFormat);
    EXPECT_EQ(qAlpha(image.pixel(5, 5)), 255);
    // The window ends at x = 400, so x = 410 must show the plain desktop, as the corner does.
    EXPECT_EQ(at(image, 410, 120), at(image, 5, 5)) << "the desktop beside the window";

    // A second grab while the first image lives goes to a buffer of its own.
    const QImage second = capture(display);
    // constBits() matters here: bits() may detach and copy a shared image, and the addresses would
    // then differ for the wrong reason.
    EXPECT_NE(second.constBits(), image.constBits());
    EXPECT_EQ(at(second, 120, 120), QColor(0, 255, 0));
    EXPECT_EQ(at(image, 120, 120), QColor(0, 255, 0));
    // Only `image` is dropped; `second` stays alive until the test ends. The byte count must still
    // equal the first one although two images were held at once.
    image = QImage();
    EXPECT_EQ(screen->parkBuffers(), parked) << "the parked buffers were used again, none added";

    // Released: the next grab starts afresh, and is right too.
    screen->releaseBuffers();
    client.destroy(green);
    const xcb_window_t blue = client.window(100, 100, 300, 200, rgb(0, 0, 255), true);
    ASSERT_TRUE(waitUntil([&] {
        image = capture(display);
        return at(image, 120, 120) == QColor(0, 0, 255);
    }));
    (void)blue;
}

TEST_F(X11Services, CoveredWindowIsCapturedClean)
{
    ASSERT_TRUE(screen->windowPixmaps());
    TestClient client;
    const xcb_window_t a = client.window(300, 300, 400, 300, rgb(0, 160, 0));
    const WindowEntry entryA = framed(client, a);
    const xcb_window_t b = client.window(450, 380, 300, 300, rgb(200, 0, 200), true);
    ASSERT_TRUE(waitUntil([&] { return entryFor(b).has_value(); }));
    client.raise(b);

    const ScreenImage clean = screen->captureWindow(entryA.info.id);
    ASSERT_TRUE(clean.ok()) << clean.error.toStdString();
    EXPECT_EQ(clean.rect, entryA.info.rect);
    EXPECT_EQ(clean.image.size(), QSize(int(entryA.info.rect.width()), int(entryA.info.rect.height())));
    // Where B covers A on screen, the clean image still shows A.
    const auto extents = client.frameExtents(a);
    // The image begins at the frame's corner, so the left and top extents lead to the client's own
    // (350, 250). On screen that is near (650, 550), well inside B's 450 to 750 by 380 to 680.
    EXPECT_EQ(at(clean.image, extents[0] + 350, extents[2] + 250), QColor(0, 160, 0));
    EXPECT_EQ(at(capture(Rect(700, 500, 1, 1)), 0, 0), QColor(200, 0, 200));

    // An id that belongs to no window has to give an error, not an empty success.
    EXPECT_FALSE(screen->captureWindow(0x7ffffff).ok());
}

TEST_F(X11Services, ApplicationRegionShowsOnlyThatApplicationsWindows)
{
    TestClient client;
    const xcb_window_t mine = client.window(100, 600, 200, 150, rgb(0, 0, 180), true);
    ASSERT_TRUE(waitUntil([&] { return entryFor(mine).has_value(); }));
    Program clock("xclock", {"-geometry", "100x100+150+620"});
    ASSERT_TRUE(waitUntil([&] { return entryOf(clock.pid()).has_value(); }));

    // The filter is this process, so the clock must vanish. Image point (100, 70) is screen (180,
    // 650), inside both our window and the clock's requested place; (5, 5) is (85, 585), outside
    // our window and therefore transparent.
    const ScreenImage shot = screen->captureApplicationRegion(Rect(80, 580, 240, 190), getpid());
    ASSERT_TRUE(shot.ok()) << shot.error.toStdString();
    EXPECT_EQ(shot.image.size(), QSize(240, 190));
    EXPECT_EQ(at(shot.image, 100, 70), QColor(0, 0, 180)); // under the clock on screen
    EXPECT_EQ(at(shot.image, 5, 5).alpha(), 0);            // none of our windows there
}

TEST_F(X11Services, WheelClicksScrollARealTextView)
{
    // 1500 lines in 20 rows leave plenty to scroll back to, and `-sl 2000` keeps them all. The
    // sleep holds the terminal open with its text unchanged.
    Program term("xterm", {"-geometry", "80x20+600+100", "-sb", "-sl", "2000", "-e", "sh", "-c",
                           "seq 1 1500; exec sleep 600"});
    std::optional<WindowEntry> e;
    ASSERT_TRUE(waitUntil([&] { return (e = entryOf(term.pid())).has_value(); }));
    auto shot = [&] { return screen->captureWindow(e->info.id).image; };
    // Wait for the text to settle at its end.
    QImage before;
    // Settled means two looks in a row gave the same picture. The first look never counts, since
    // `before` is still null.
    ASSERT_TRUE(waitUntil([&] {
        const QImage now = shot();
        const bool settled = !before.isNull() && now == before;
        before = now;
        return settled;
    }));

    // X places the pointer on whole pixels and the position is compared exactly below, so a centre
    // such as 842.5 is rounded to 843 first.
    const Point centre{std::round(e->info.rect.midX()), std::round(e->info.rect.midY())};
    input->scrollWheel(centre, -3); // back into the scroll-back
    ASSERT_TRUE(waitUntil([&] { return shot() != before; }));
    EXPECT_EQ(input->pointerPosition(), centre);
    input->scrollWheel(centre, 3);
    // Equality with the whole earlier picture shows that three clicks forward undo exactly three
    // clicks back.
    EXPECT_TRUE(waitUntil([&] { return shot() == before; }));
}

TEST_F(X11Services, PointerWarps)
{
    input->warpPointer({123, 45});
    EXPECT_EQ(input->pointerPosition(), (Point{123, 45}));
}

namespace {

struct X11HotKeys : X11Services {
    void SetUp() override
    {
        X11Services::SetUp();
        // With a connection of its own the hot-key service is a separate X client, and its grabs
        // belong to that client.
        keyConnection = X11Connection::open();
        service = std::make_unique<X11HotKeyService>(keyConnection);
        // Collects the ids in the order they fire. A press comes back through the X server, so
        // tests look at `pressed` in a waitUntil, not straight after press().
        service->setPressHandler([this](uint32_t id) { pressed.push_back(id); });
    }
    void press(const char* keys)
    {
        // Waits for xdotool to finish. `--clearmodifiers` keeps modifiers that happen to be held
        // from changing the combination.
        QProcess::execute("xdotool", {"key", "--clearmodifiers", keys});
    }

    std::shared_ptr<X11Connection> keyConnection;
    std::unique_ptr<X11HotKeyService> service;
    std::vector<uint32_t> pressed;
};

// One pair of modifiers in two notations: the bits the service takes, and the X mask the other
// clients grab with. Mod1 is Alt in the usual keyboard maps.
constexpr uint32_t ctrlAlt = ModifierBits::control | ModifierBits::option;
constexpr uint16_t xCtrlAlt = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1;

} // namespace

TEST_F(X11HotKeys, AFreeShortcutFiresWithAndWithoutNumLock)
{
    // 7 is the id handed to the press handler; the returned reference is a separate value, needed
    // to unregister.
    const auto reference = service->registerHotKey(38 /* J */, ctrlAlt, 7);
    ASSERT_TRUE(reference);
    press("ctrl+alt+j");
    ASSERT_TRUE(waitUntil([&] { return pressed.size() == 1; }));
    EXPECT_EQ(pressed.front(), 7u);

    // X matches a grab's modifiers exactly and Num Lock counts as one, so the plain grab alone
    // would miss this press. The second Num_Lock press puts the shared keyboard state back for
    // later tests.
    press("Num_Lock");
    press("ctrl+alt+j");
    EXPECT_TRUE(waitUntil([&] { return pressed.size() == 2; }));
    press("Num_Lock");

    // Unregistered, the combination is free for anyone.
    service->unregisterHotKey(*reference);
    TestClient other;
    // X refuses a grab that another client holds, so success shows that the service has let go.
    EXPECT_TRUE(other.grabKey(other.keyCodeFor(XK_j), xCtrlAlt));
}

TEST_F(X11HotKeys, AShortcutHeldElsewhereIsRefusedAndLeavesNoGrabsBehind)
{
    TestClient holder;
    const xcb_keycode_t k = holder.keyCodeFor(XK_k);
    // The other client holds only the Num Lock variant: ours are made and then undone.
    ASSERT_TRUE(holder.grabKey(k, xCtrlAlt | XCB_MOD_MASK_2));
    EXPECT_FALSE(service->registerHotKey(40 /* K */, ctrlAlt, 1));
    TestClient third;
    // Grabs by a third client act as the probe: a plain or Caps Lock variant left over from the
    // refused registration would make one of them fail. They are released again because they would
    // block the registration below.
    EXPECT_TRUE(third.grabKey(k, xCtrlAlt));
    EXPECT_TRUE(third.grabKey(k, xCtrlAlt | XCB_MOD_MASK_LOCK));
    third.ungrabKey(k, xCtrlAlt);
    third.ungrabKey(k, xCtrlAlt | XCB_MOD_MASK_LOCK);

    // Once released it can be had; Glimso itself does not take it twice.
    holder.ungrabKey(k, xCtrlAlt | XCB_MOD_MASK_2);
    // The release travels on the other client's connection; a refused attempt leaves no grabs.
    EXPECT_TRUE(waitUntil([&] { return service->registerHotKey(40, ctrlAlt, 1).has_value(); }));
    // The combination is already registered under id 1, and a different id does not make it
    // available again.
    EXPECT_FALSE(service->registerHotKey(40, ctrlAlt, 2));
    EXPECT_FALSE(service->registerHotKey(53 /* Escape */, ctrlAlt, 3));
}

TEST_F(X11HotKeys, GrabsFollowTheKeyWhenTheKeyboardMapChanges)
{
    TestClient other;
    const xcb_keycode_t original = other.keyCodeFor(XK_l);
    // Looks for a key code with no symbol on it; 0 means there is none, and the test is then
    // skipped.
    const xcb_keycode_t spare = other.keyCodeFor(XCB_NO_SYMBOL);
    ASSERT_NE(original, 0);
    if (!spare) GTEST_SKIP() << "no unused key code in this keyboard map";
    ASSERT_TRUE(service->registerHotKey(37 /* L */, ctrlAlt, 9));

    // "l" moves to a key code of its own.
    other.remapKey(spare, XK_l);
    // The spare key gets "l" before the original loses it, so the letter has a key at every
    // moment.
    other.remapKey(original, XCB_NO_SYMBOL);
    // The old key is free once the service has seen the change and grabbed the new one.
    EXPECT_TRUE(waitUntil([&] {
        // The probe succeeds only after the service has dropped its grab on the old key. It is
        // undone at once so that it does not hold the key itself.
        const bool free = other.grabKey(original, xCtrlAlt);
        if (free) other.ungrabKey(original, xCtrlAlt);
        return free;
    }));
    press("ctrl+alt+l");
    // Comparing the whole vector also checks that the shortcut fired once, with its own id and
    // nothing else.
    EXPECT_TRUE(waitUntil([&] { return pressed == std::vector<uint32_t>{9}; }));

    // The keyboard map belongs to the server and outlives this test, so it is put back. The checks
    // after the remapping are EXPECTs, which lets a failed one still reach these lines.
    other.remapKey(original, XK_l);
    other.remapKey(spare, XCB_NO_SYMBOL);
}

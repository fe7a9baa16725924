/*
 * Tests ScreenGrabber with fake screens, windows and accessibility in three jobs: freezing the
 * displays, cutting out open menus, and capturing a window clean of what covers it. Sizes are
 * given in points and images in pixels, so most expected numbers are points times the display's
 * scale. The fakes record captures and window listings, which shows what was requested and also
 * when nothing should have been. The outline chosen for a menu is checked through the log as well,
 * and that log outlives a single test.
 */
#include "capture/screen_grabber.h"

#include "core/image.h"
#include "diagnostics/app_log.h"
#include "platform/fake/fake_accessibility_service.h"
#include "platform/fake/fake_screen_service.h"
#include "platform/fake/fake_window_service.h"
#include "selection/detector.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QRegularExpression>

using namespace glimso;
using Kind = FakeScreenService::Capture::Kind;

namespace {

// The detector is told it runs as process 7; the windows in these tests belong to other processes.
constexpr int kOwnPid = 7;
constexpr int kApp = 42;

QImage solid(int w, int h, QColor colour)
{
    QImage image = makeImage(w, h);
    image.fill(colour);
    return image;
}

// A transparent image with an opaque box: a menu or window drawn with margins.
QImage boxed(int w, int h, QRect box)
{
    QImage image = makeImage(w, h);
    // What lies outside the box stays transparent and plays the margin around the drawn menu.
    QPainter(&image).fillRect(box, Qt::darkGray);
    return image;
}

// The message of the newest log line of `category` that contains `needle`; empty if none.
QString logged(const QString& category, const QString& needle)
{
    // The log is shared by the tests of this process, so they use ids of their own to find their
    // lines. An empty answer can also mean that the line is older than the last 400.
    const QStringList lines = AppLog::recentLines(400);
    const QString tag = "[" + category + "] ";
    // Walks from newest to oldest and returns the text after the tag, dropping whatever the log
    // puts in front.
    for (auto it = lines.rbegin(); it != lines.rend(); ++it)
        if (it->contains(tag) && it->contains(needle)) return it->mid(it->indexOf(tag) + tag.size());
    return {};
}

struct ScreenGrabberTest : testing::Test {
    FakeScreenService screens;
    FakeWindowService windows;
    FakeAccessibilityService a11y;
    // Built from the two services above, so it has to be declared after them.
    Detector detector{windows, &a11y, kOwnPid};
};

} // namespace

TEST_F(ScreenGrabberTest, EveryDisplayIsFrozenAtItsTruncatedPixelSize)
{
    screens.addDisplay({1, Rect(0, 0, 1440, 900), 2, "eDP-1", true}, solid(10, 10, Qt::red));
    // A fractional size, a scale of 1.5 and a negative origin: the pixel size gets truncated,
    // while the rectangle must come back unrounded.
    screens.addDisplay({2, Rect(1440, -100, 1000.5, 600.5), 1.5, "HDMI-1", false}, solid(10, 10, Qt::blue));

    const auto result = ScreenGrabber::grabAllDisplays(screens, {70, 71});
    ASSERT_TRUE(std::holds_alternative<std::vector<FrozenDisplay>>(result));
    auto frozen = std::get<std::vector<FrozenDisplay>>(result);
    ASSERT_EQ(frozen.size(), 2u);
    // The order of the displays is not part of what is promised, so they are sorted before they
    // are compared.
    std::sort(frozen.begin(), frozen.end(), [](auto& a, auto& b) { return a.id < b.id; });
    EXPECT_EQ(frozen[0].rect, Rect(0, 0, 1440, 900));
    EXPECT_EQ(frozen[0].image.size(), QSize(2880, 1800));
    EXPECT_EQ(frozen[0].image.pixelColor(2000, 1000), QColor(Qt::red));
    // 1500.75 × 900.75 pixels, truncated.
    EXPECT_EQ(frozen[1].rect, Rect(1440, -100, 1000.5, 600.5));
    EXPECT_EQ(frozen[1].image.size(), QSize(1500, 900));
    EXPECT_EQ(frozen[1].image.pixelColor(700, 400), QColor(Qt::blue));
    EXPECT_EQ(frozen[1].image.format(), kImageFormat);

    for (const auto& capture : screens.captures()) {
        EXPECT_EQ(capture.kind, Kind::region);
        // The ids to leave out have to reach the capture of each display, not just the first.
        EXPECT_EQ(capture.leaveOut, (ScreenService::WindowIds{70, 71}));
    }
}

TEST_F(ScreenGrabberTest, FreezingFailsWithoutADisplayOrWhenOneDisplayFails)
{
    // A success becomes an empty string, so comparing with a message fails for it too.
    auto error = [](const GrabResult<std::vector<FrozenDisplay>>& r) {
        return std::holds_alternative<GrabError>(r) ? std::get<GrabError>(r).message : QString();
    };
    EXPECT_EQ(error(ScreenGrabber::grabAllDisplays(screens, {})), "No display found");

    screens.addDisplay({1, Rect(0, 0, 800, 600), 1, {}, true}, solid(8, 6, Qt::red));
    screens.addDisplay({2, Rect(800, 0, 800, 600), 1, {}, false}, solid(8, 6, Qt::red));
    screens.setFailure(QString("The X server refused the grab."));
    // A failure replaces the whole result: no partial set of displays comes back, and the
    // service's message is passed on unchanged.
    EXPECT_EQ(error(ScreenGrabber::grabAllDisplays(screens, {})), "The X server refused the grab.");
}

TEST_F(ScreenGrabberTest, NoMenuMeansNoCaptureAtAll)
{
    screens.addDisplay({1, Rect(0, 0, 800, 600), 1, {}, true}, solid(8, 6, Qt::red));
    const auto now = std::chrono::steady_clock::now();
    EXPECT_TRUE(ScreenGrabber::menuShots(screens, windows, detector, {}, now).empty());
    // Only pop-up menus are captured.
    const WindowInfo notAMenu{5, Rect(0, 0, 100, 100), kApp, "Menu bar"};
    // The name decides here: "Menu bar" is passed over, where the "Menu" of the later tests is
    // captured.
    EXPECT_TRUE(ScreenGrabber::menuShots(screens, windows, detector, {notAMenu}, now).empty());
    EXPECT_TRUE(screens.captures().empty());
    // With no menu to capture, even the window list is not asked for.
    EXPECT_EQ(windows.listings(), 0);
}

TEST_F(ScreenGrabberTest, AMenuGoneFromTheWindowListGivesNoShotAndNoLogLine)
{
    screens.addDisplay({1, Rect(0, 0, 800, 600), 1, {}, true}, solid(8, 6, Qt::red));
    // The fake window list was not filled, so this menu has closed since it was noted.
    const WindowInfo gone{9901, Rect(10, 10, 100, 100), kApp, "Menu"};
    EXPECT_TRUE(ScreenGrabber::menuShots(screens, windows, detector, {gone},
                                         std::chrono::steady_clock::now())
                    .empty());
    EXPECT_TRUE(logged("menushape", "id=9901 ").isEmpty());
}

namespace {

// A menu window (500, 300, 200, 150) on a display at scale 2: its 400 × 300 image has an
// opaque box (8, 6, 384, 280), that is (504, 303, 192, 140) in points.
struct MenuCase {
    const char* what;
    // Different in each case, as it is also how the case finds its own log line.
    uint32_t id;
    QRect opaque;                   // in the window image; empty: the capture fails
    std::optional<Rect> axOutline;  // the accessibility menu's frame
    // Expected: no shot when the outline is null.
    Rect outline;
    // In pixels, the outline times the scale: 192 x 140 points give 384 x 280.
    QSize maskSize;
    QString logTail;                // the log line from " ax=" to before " msAfterFreeze="
};

} // namespace

TEST_F(ScreenGrabberTest, EachMenuGetsTheOutlineAndMaskItsImageAndAccessibilitySupport)
{
    const Rect frame(500, 300, 200, 150);
    const QRect margins(8, 6, 384, 280);
    // Opaque from column 0, so there is no left margin to tell the menu from its surroundings, and
    // the image counts as unreliable.
    const QRect leftEdge(0, 6, 392, 280);
    const Rect visible(504, 303, 192, 140);
    // An accepted accessibility outline wins over the one from the image. The mask follows the
    // image's alpha if both agree or the image stands alone, and is a rounded shape otherwise: 195
    // points against 192 keep the accessibility outline but give a rounded mask 195 x 2 = 390
    // pixels wide. An outline 7 points wide, or one starting at 498 when the window starts at 500,
    // is dropped in favour of the image. With neither source usable there is no shot.
    const MenuCase cases[] = {
        {"image and accessibility agree", 9001, margins, visible, visible, QSize(384, 280),
         " ax=504,303 192x140 image=400x300 opaquePx=8,6 384x280 reliable=true outline=504,303 "
         "192x140 source=accessibility mask=alpha"},
        {"accessibility 3 points off", 9002, margins, Rect(504, 303, 195, 140),
         Rect(504, 303, 195, 140), QSize(390, 280),
         " ax=504,303 195x140 image=400x300 opaquePx=8,6 384x280 reliable=true outline=504,303 "
         "195x140 source=accessibility mask=rounded"},
        {"no accessibility", 9003, margins, {}, visible, QSize(384, 280),
         " ax=nil image=400x300 opaquePx=8,6 384x280 reliable=true outline=504,303 192x140 "
         "source=alone mask=alpha"},
        {"accessibility outline 7 points wide", 9004, margins, Rect(504, 303, 7, 140), visible,
         QSize(384, 280),
         " ax=504,303 7x140 image=400x300 opaquePx=8,6 384x280 reliable=true outline=504,303 "
         "192x140 source=alone mask=alpha"},
        {"accessibility outline beyond the window", 9005, margins, Rect(498, 303, 150, 100), visible,
         QSize(384, 280),
         " ax=498,303 150x100 image=400x300 opaquePx=8,6 384x280 reliable=true outline=504,303 "
         "192x140 source=alone mask=alpha"},
        {"opaque to the left edge, with accessibility", 9006, leftEdge, Rect(501, 301, 190, 140),
         Rect(501, 301, 190, 140), QSize(380, 280),
         " ax=501,301 190x140 image=400x300 opaquePx=0,6 392x280 reliable=false outline=501,301 "
         "190x140 source=accessibility mask=rounded"},
        {"capture failed, with accessibility", 9007, QRect(), visible, visible, QSize(384, 280),
         " ax=504,303 192x140 image=0x0 opaquePx=nil reliable=false outline=504,303 192x140 "
         "source=accessibility mask=rounded"},
        {"opaque to the left edge, no accessibility", 9008, leftEdge, {}, Rect::null(), QSize(),
         "shot none id=9008 app=Files frame=500,300 200x150 ax=nil opaquePx=0,6 392x280 image=400x300"},
    };
    screens.addDisplay({1, Rect(0, 0, 1440, 900), 2, {}, true}, solid(8, 6, Qt::white));
    for (const MenuCase& c : cases) {
        SCOPED_TRACE(c.what);
        const int pid = int(c.id); // one application per menu
        windows.setWindows({FakeWindowService::entry(c.id, frame, pid, "Files", WindowLayer::menu)});
        // Without an image in the fake the capture of this window fails, which the log shows as
        // image=0x0.
        if (!c.opaque.isEmpty()) screens.addWindow(c.id, pid, frame, boxed(400, 300, c.opaque));
        // The accessibility fake lives through the whole loop. A case without an outline must not
        // find an element from an earlier one, hence the separate process numbers.
        if (c.axOutline) {
            const auto app = a11y.addApplication(pid);
            a11y.setHitElement(pid, a11y.addElement(app, "AXMenu", c.axOutline));
        }
        const auto shots = ScreenGrabber::menuShots(screens, windows, detector,
                                                    {{c.id, frame, pid, "Menu"}},
                                                    std::chrono::steady_clock::now());
        if (c.outline.isNull()) {
            EXPECT_TRUE(shots.empty());
            // For a menu without a shot, logTail is the complete line and not just its end; no
            // elapsed time follows.
            EXPECT_EQ(logged("menushape", QString("shot none id=%1 ").arg(c.id)), c.logTail);
            continue;
        }
        ASSERT_EQ(shots.size(), 1u);
        EXPECT_EQ(shots[0].id, c.id);
        EXPECT_EQ(shots[0].rect, c.outline);
        EXPECT_EQ(shots[0].mask.size(), c.maskSize);
        EXPECT_EQ(shots[0].mask.format(), QImage::Format_Grayscale8);
        const QString line = logged("menushape", QString("shot id=%1 ").arg(c.id));
        const QString head = QString("shot id=%1 app=Files frame=500,300 200x150 "
                                     "display=0,0 1440x900 scale=2.0")
                                 .arg(c.id);
        // The elapsed time differs between runs, so it is matched as digits. The rest is escaped,
        // since dots as in 2.0 would otherwise match any character, and the anchors leave no room
        // for extra text.
        EXPECT_TRUE(QRegularExpression("^" + QRegularExpression::escape(head + c.logTail)
                                       + " msAfterFreeze=\\d+$")
                        .match(line)
                        .hasMatch())
            << line.toStdString();
    }
}

TEST_F(ScreenGrabberTest, AMenuOffEveryDisplayIsTakenAtScaleTwo)
{
    // Ends at x = 800, short of the menu at 900. Its scale of 1.5 would give a mask of 150 x 120,
    // so the expected 200 x 160 shows that the display was not used.
    screens.addDisplay({1, Rect(0, 0, 800, 600), 1.5, {}, true}, solid(8, 6, Qt::white));
    const Rect frame(900, 100, 100, 80);
    const Rect outline(900, 100, 100, 80);
    // No window image is added, so the outline has to come from accessibility. The empty
    // application name is logged as a dash.
    windows.setWindows({FakeWindowService::entry(9101, frame, kApp, "", WindowLayer::menu)});
    const auto app = a11y.addApplication(kApp);
    a11y.setHitElement(kApp, a11y.addElement(app, "AXMenu", outline));
    const auto shots = ScreenGrabber::menuShots(screens, windows, detector,
                                                {{9101, frame, kApp, "Menu"}},
                                                std::chrono::steady_clock::now());
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0].mask.size(), QSize(200, 160));
    EXPECT_TRUE(logged("menushape", "shot id=9101 ")
                    .startsWith("shot id=9101 app=- frame=900,100 100x80 display=? scale=2.0 "));
}

namespace {

// A 400 × 300-point window at (100, 100) of application 42 on a display at scale 2.
struct CleanCaptureTest : ScreenGrabberTest {
    const Rect windowRect{100, 100, 400, 300};
    const WindowInfo window{10, windowRect, kApp, "Files"};
    // White, while the window is green, so the colour of a result tells which image it was cut
    // from.
    FrozenDisplay display{1, Rect(0, 0, 1440, 900), solid(2880, 1800, Qt::white)};

    void SetUp() override
    {
        screens.addDisplay({1, display.rect, 2, {}, true}, solid(8, 8, Qt::white));
        // Windows have to be registered twice: here to be listed as present, and with the screens
        // to have pixels.
        windows.setWindows({FakeWindowService::entry(10, windowRect, kApp, "Files")});
        screens.addWindow(10, kApp, windowRect, solid(800, 600, Qt::green));
    }

    std::optional<QImage> capture(const Rect& rect)
    {
        auto result = ScreenGrabber::cleanCapture(screens, windows, rect, window, display);
        // An error fails the test, while an empty image is a valid answer handed to the caller.
        // Tests that expect an error therefore call cleanCapture directly.
        if (auto* error = std::get_if<GrabError>(&result)) {
            ADD_FAILURE() << error->message.toStdString();
            return std::nullopt;
        }
        return std::get<std::optional<QImage>>(result);
    }
};

} // namespace

TEST_F(CleanCaptureTest, TheWindowAloneUnlessTheSelectionReachesSixPointsBeyondIt)
{
    // The window spans x 100 to 500 and y 100 to 400. Up to the limit the selection is cut to it:
    // 94.1 to 294.1 becomes 100 to 294.1, or 388.2 pixels, which grow outward to 389. At exactly 6
    // points the application is captured and the selection stays whole, 200 x 2 = 400. At the
    // bottom, 150 + 256 = 406 is 6 beyond 400.
    const struct {
        const char* what;
        Rect rect;
        Kind kind;
        QSize size;
    } cases[] = {
        {"an element inside", Rect(150, 150, 100, 80), Kind::window, QSize(200, 160)},
        {"5.9 points out on the left", Rect(94.1, 100, 200, 100), Kind::window, QSize(389, 200)},
        {"5.9 points out on every side", Rect(94.1, 94.1, 411.8, 311.8), Kind::window, QSize(800, 600)},
        {"6 points out on the left", Rect(94, 100, 200, 100), Kind::application, QSize(400, 200)},
        {"6 points out at the bottom", Rect(150, 150, 100, 256), Kind::application, QSize(200, 512)},
        {"beside the window", Rect(600, 100, 50, 50), Kind::application, QSize(100, 100)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto image = capture(c.rect);
        ASSERT_TRUE(image && !image->isNull());
        EXPECT_EQ(image->size(), c.size);
        const auto last = screens.captures().back();
        EXPECT_EQ(last.kind, c.kind);
        if (c.kind == Kind::application) {
            EXPECT_EQ(last.pid, kApp);
            EXPECT_EQ(last.region, c.rect);
        } else {
            EXPECT_EQ(image->pixelColor(image->width() / 2, image->height() / 2), QColor(Qt::green));
        }
    }
}

TEST_F(CleanCaptureTest, AWindowImageWhoseContentStopsShortOfAnEdgeIsRejected)
{
    // 300 × 200 pixels: the limit is max(4, 6) = 6 pixels.
    const Rect small(100, 100, 300, 200);
    const WindowInfo w{11, small, kApp, "Files"};
    // Has as many pixels as points, unlike the fixture's display, so a margin of 10 or 5 is the
    // same in both units.
    FrozenDisplay plain{1, Rect(0, 0, 1440, 900), solid(1440, 900, Qt::white)};
    windows.setWindows({FakeWindowService::entry(11, small, kApp, "Files")});
    // Ten empty columns on the left exceed the limit of 6, and five stay below it.
    const struct {
        int left;
        bool accepted;
    } cases[] = {{10, false}, {5, true}};
    for (const auto& c : cases) {
        // Clears the image of the previous pass, so the id stands for one image at a time.
        screens.removeWindow(11);
        screens.addWindow(11, kApp, small, boxed(300, 200, QRect(c.left, 0, 300 - c.left, 200)));
        const auto result = ScreenGrabber::cleanCapture(screens, windows, Rect(120, 120, 100, 100), w, plain);
        ASSERT_TRUE(std::holds_alternative<std::optional<QImage>>(result));
        const auto& image = std::get<std::optional<QImage>>(result);
        EXPECT_EQ(image.has_value(), c.accepted) << c.left;
        if (image) {
            EXPECT_EQ(image->size(), QSize(100, 100));
        }
    }
    // The second pass was accepted, so the newest such line comes from the first, with 300 - 10 =
    // 290 columns of content.
    EXPECT_EQ(logged("detect", "clean capture rejected"),
              "clean capture rejected: content 10,0 290x200 in 300x200 px");
}

TEST_F(CleanCaptureTest, AWindowOrDisplayGoneGivesNothingAndAFailedCaptureAnError)
{
    screens.setFailure(QString("gone"));
    const auto failed = ScreenGrabber::cleanCapture(screens, windows, Rect(150, 150, 50, 50), window, display);
    ASSERT_TRUE(std::holds_alternative<GrabError>(failed));
    EXPECT_EQ(std::get<GrabError>(failed).message, "gone");
    screens.setFailure(std::nullopt);

    // Display 2 was not added to the screens, so it stands for one removed after the freeze.
    FrozenDisplay unplugged = display;
    unplugged.id = 2;
    // The same selection works with the connected display, which leaves the id as the one
    // difference to the next call. It lies beside the window, so it needs the display and not just
    // the window's own image.
    EXPECT_EQ(capture(Rect(600, 100, 50, 50)).has_value(), true);
    // std::get throws if the result is an error, so this also requires a plain empty answer.
    EXPECT_FALSE(std::get<std::optional<QImage>>(
        ScreenGrabber::cleanCapture(screens, windows, Rect(600, 100, 50, 50), window, unplugged)));

    const size_t before = screens.captures().size();
    windows.setWindows({});
    EXPECT_FALSE(capture(Rect(150, 150, 50, 50)));
    // The window list is consulted first: for a window that has gone, no capture is even tried.
    EXPECT_EQ(screens.captures().size(), before);
}

/*
 * Checks the fakes that stand in for the screen, windows, input and text recognition, since other
 * tests can only be as right as these. A test scripts a fake's state, calls the service and then
 * reads both the result and the fake's record of calls. Screen regions are given in points and
 * come back in pixels at the scale of the display under them.
 */
#include "platform/fake/fake_capture_access.h"
#include "platform/fake/fake_input_service.h"
#include "platform/fake/fake_screen_service.h"
#include "platform/fake/fake_text_recognizer.h"
#include "platform/fake/fake_window_service.h"
#include "platform/platform.h"

#include <QPainter>
#include <gtest/gtest.h>

using namespace glimso;

namespace {

QImage solid(int w, int h, QColor colour)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

} // namespace

TEST(FakePlatform, TheFakeIsChosenForTests)
{
    const auto platform = Platform::create();
    EXPECT_EQ(platform->name, "fake");
    // The platform holds its services by their interfaces; the casts prove which class is behind
    // each, and give null for a different one.
    EXPECT_NE(dynamic_cast<FakeScreenService*>(platform->screens.get()), nullptr);
    EXPECT_NE(dynamic_cast<FakeWindowService*>(platform->windows.get()), nullptr);
    EXPECT_NE(dynamic_cast<FakeInputService*>(platform->input.get()), nullptr);
    EXPECT_NE(dynamic_cast<FakeCaptureAccess*>(platform->captureAccess.get()), nullptr);
    EXPECT_NE(dynamic_cast<FakeTextRecognizer*>(platform->textRecognizer.get()), nullptr);
}

TEST(FakeTextRecognizer, ScriptedLinesFailureAndWarmUp)
{
    FakeTextRecognizer fake;
    EXPECT_TRUE(fake.unavailableReason().isEmpty());
    fake.setLines({{"hello", Rect(1, 2, 3, 4), {}}});
    const QImage image = solid(10, 10, Qt::white);
    const Recognition r = fake.recognize(image, true);
    ASSERT_EQ(r.lines.size(), 1u);
    EXPECT_EQ(r.lines[0].text, "hello");
    fake.warmUp();
    EXPECT_EQ(fake.warmUps(), 1);
    fake.failToStart("install tesseract-ocr-eng");
    EXPECT_EQ(fake.recognize(image, false).error, "install tesseract-ocr-eng");
    EXPECT_EQ(fake.unavailableReason(), "install tesseract-ocr-eng");
    // The call that failed is recorded as well, so both count.
    ASSERT_EQ(fake.calls().size(), 2u);
    EXPECT_TRUE(fake.calls()[0].fast);
    EXPECT_EQ(fake.calls()[0].size, QSize(10, 10));
}

TEST(FakeScreen, RegionsAreCutFromTheDisplayUnderThemAtItsScale)
{
    FakeScreenService screen;
    QImage left = solid(200, 100, Qt::red);
    // The temporary painter ends with this statement, so the drawing is complete before the image
    // is handed to addDisplay.
    QPainter(&left).fillRect(100, 0, 100, 100, Qt::blue);
    // At scale 2 the 100 by 50 points hold the 200 by 100 pixels, and blue begins at pixel 100,
    // which is point 50.
    screen.addDisplay({1, Rect(0, 0, 100, 50), 2, "left", true}, left);
    screen.addDisplay({2, Rect(100, 0, 80, 60), 1, "right", false}, solid(80, 60, Qt::green));

    const ScreenImage whole = screen.captureRegion(Rect(0, 0, 100, 50), {7});
    ASSERT_TRUE(whole.ok());
    EXPECT_EQ(whole.image.size(), QSize(200, 100));
    // Points 40 to 60 are pixels 80 to 120, so the cut is red for its first 20 columns and blue
    // for the other 20.
    const ScreenImage part = screen.captureRegion(Rect(40, 10, 20, 10), {});
    EXPECT_EQ(part.image.size(), QSize(40, 20));
    EXPECT_EQ(part.image.pixelColor(5, 5), QColor(Qt::red));
    EXPECT_EQ(part.image.pixelColor(35, 5), QColor(Qt::blue));
    // x 110 falls on the second display, which starts at 100, so the colour must be its green.
    EXPECT_EQ(screen.captureRegion(Rect(110, 5, 10, 10), {}).image.pixelColor(0, 0), QColor(Qt::green));
    EXPECT_FALSE(screen.captureRegion(Rect(500, 500, 10, 10), {}).ok());

    // The region outside both displays failed but is still recorded, which makes four.
    ASSERT_EQ(screen.captures().size(), 4u);
    EXPECT_EQ(screen.captures()[0].leaveOut, ScreenService::WindowIds{7});

    screen.setFailure(QStringLiteral("no screen today"));
    const ScreenImage failed = screen.captureRegion(Rect(0, 0, 10, 10), {});
    EXPECT_FALSE(failed.ok());
    EXPECT_EQ(failed.error, "no screen today");
}

TEST(FakeScreen, AScrollEffectMovesAPageThatTheDisplayDraws)
{
    FakeScreenService screen;
    FakeInputService input;
    screen.addDisplay({1, Rect(0, 0, 100, 100), 1, {}, true}, {});
    int offset = 0;
    // A page of 10-px stripes whose grey level tells the row.
    screen.setDisplayContent(1, [&] {
        QImage page = solid(100, 100, Qt::white);
        for (int y = 0; y < 100; ++y) {
            const int row = (y + offset) / 10;
            // Only column 0 is painted, because the checks below read no other.
            page.setPixelColor(0, y, QColor(row, row, row));
        }
        return page;
    });
    // This callback ties the two fakes together: scrolling changes the offset, and the next
    // capture draws the page with it.
    input.onScroll([&](const FakeInputService::Scroll& s) { offset += s.clicks * 38; });

    const QImage before = screen.captureRegion(Rect(0, 0, 100, 100), {}).image;
    input.scrollWheel({50, 50}, 2);
    const QImage after = screen.captureRegion(Rect(0, 0, 100, 100), {}).image;
    // Two clicks move the page by 2 × 38 = 76 pixels, so the new top row must equal the old row
    // 76; both fall in stripe 7.
    EXPECT_EQ(after.pixelColor(0, 0), before.pixelColor(0, 76));
    EXPECT_EQ(input.scrolls(), (std::vector<FakeInputService::Scroll>{{{50, 50}, 2}}));
    EXPECT_EQ(input.pointerPosition(), (Point{50, 50}));
    input.warpPointer({3, 4});
    // Scrolling moved the pointer too, yet only the explicit warp is counted here.
    EXPECT_EQ(input.warps().size(), 1u);
}

TEST(FakeScreen, WindowsAloneAndOneApplicationsWindows)
{
    FakeScreenService screen;
    screen.addDisplay({1, Rect(0, 0, 100, 100), 1, {}, true}, solid(100, 100, Qt::black));
    // Windows added later lie in front, so window 10 is partly covered by both others.
    screen.addWindow(10, 500, Rect(0, 0, 40, 40), solid(40, 40, Qt::red));
    screen.addWindow(11, 600, Rect(20, 20, 40, 40), solid(40, 40, Qt::blue));
    screen.addWindow(12, 500, Rect(30, 30, 20, 20), solid(20, 20, Qt::green));

    // A window captured alone shows its own pixels: (30, 30) is under both other windows and still
    // red.
    const ScreenImage alone = screen.captureWindow(10);
    EXPECT_EQ(alone.rect, Rect(0, 0, 40, 40));
    EXPECT_EQ(alone.image.pixelColor(30, 30), QColor(Qt::red));
    EXPECT_FALSE(screen.captureWindow(99).ok());

    const ScreenImage app = screen.captureApplicationRegion(Rect(0, 0, 60, 60), 500);
    EXPECT_EQ(app.image.pixelColor(25, 25), QColor(Qt::red));  // pid 600's window is not there
    EXPECT_EQ(app.image.pixelColor(35, 35), QColor(Qt::green)); // front window over back one
    EXPECT_EQ(app.image.pixelColor(55, 55).alpha(), 0);         // nothing of the app there
}

TEST(FakeWindows, TheListIsWhatTheTestWrote)
{
    FakeWindowService windows;
    windows.setWindows({FakeWindowService::entry(1, Rect(0, 0, 100, 100), 10, "Back")});
    windows.addInFront(FakeWindowService::entry(2, Rect(5, 5, 50, 20), 11, "App", WindowLayer::menu));
    const auto list = windows.onScreenWindows();
    ASSERT_EQ(list.size(), 2u);
    // The list runs from front to back, so the window added in front comes first.
    EXPECT_EQ(list[0].info.id, 2u);
    EXPECT_EQ(list[0].layer, WindowLayer::menu);
    EXPECT_EQ(list[1].info.owner, "Back");
    EXPECT_EQ(windows.listings(), 1);
}

TEST(InputService, WheelClicksForAStep)
{
    EXPECT_EQ(InputService::clicksFor(0), 1);
    // The values fit one click per whole 50 with a minimum of one: 300 gives 6, 99 gives 1 and not
    // 2, and 0 still gives 1.
    EXPECT_EQ(InputService::clicksFor(40), 1);
    EXPECT_EQ(InputService::clicksFor(300), 6);
    EXPECT_EQ(InputService::clicksFor(99), 1);
}

// The freeze that may wait on the desktop, on the fake platform with a scripted wait: the
// main thread goes on meanwhile, and a freeze given up hands nothing on.
#include "capture/pending_grab.h"

#include "core/image.h"
#include "platform/fake/fake_screen_service.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

using namespace glimso;

namespace {

bool pumpUntil(const std::function<bool()>& done, int ms = 5000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

struct PendingGrabTest : testing::Test {
    FakeScreenService screens;
    std::optional<PendingGrab::Result> result;
    QThread* deliveredOn = nullptr;
    std::vector<bool> told; // what onAskingUser heard, in order
    std::unique_ptr<PendingGrab> grab = std::make_unique<PendingGrab>(screens);

    PendingGrabTest()
    {
        QImage image = makeImage(40, 30);
        image.fill(Qt::green);
        screens.addDisplay({1, Rect(0, 0, 40, 30), 1, "A", true}, image);
        grab->onAskingUser = [this](bool asking) { told.push_back(asking); };
    }

    void start()
    {
        grab->start([this](PendingGrab::Result r) {
            deliveredOn = QThread::currentThread();
            result = std::move(r);
        });
    }
};

} // namespace

TEST_F(PendingGrabTest, AServiceThatAnswersAtOnceIsGrabbedBeforeStartReturns)
{
    start();
    // No thread and no turn of the event loop: X11's freeze is as quick as before.
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(deliveredOn, QThread::currentThread());
    const auto* frozen = std::get_if<std::vector<FrozenDisplay>>(&*result);
    ASSERT_NE(frozen, nullptr);
    ASSERT_EQ(frozen->size(), 1u);
    EXPECT_EQ(frozen->front().image.size(), QSize(40, 30));
    EXPECT_TRUE(told.empty());
}

TEST_F(PendingGrabTest, WhileTheDesktopTakesItsTimeTheEventLoopRuns)
{
    screens.holdCaptures(CaptureWait::desktop);
    start();
    EXPECT_FALSE(result.has_value());
    EXPECT_TRUE(grab->state().pending());
    bool ticked = false;
    QTimer::singleShot(0, [&ticked] { ticked = true; });
    ASSERT_TRUE(pumpUntil([&] { return ticked && screens.capturesHeld() == 1; }));
    EXPECT_FALSE(result.has_value()) << "the images are not here yet";

    screens.releaseCaptures();
    ASSERT_TRUE(pumpUntil([&] { return result.has_value(); }));
    EXPECT_EQ(deliveredOn, QThread::currentThread()) << "handed on on the main thread";
    ASSERT_NE(std::get_if<std::vector<FrozenDisplay>>(&*result), nullptr);
    EXPECT_TRUE(told.empty()) << "the desktop asked nobody";
}

TEST_F(PendingGrabTest, TheUserHearsTheDesktopAsksThemUntilTheAnswerComes)
{
    screens.holdCaptures(CaptureWait::user);
    start();
    EXPECT_EQ(told, std::vector<bool>{true});
    ASSERT_TRUE(pumpUntil([&] { return screens.capturesHeld() == 1; }));
    screens.releaseCaptures();
    ASSERT_TRUE(pumpUntil([&] { return result.has_value(); }));
    EXPECT_EQ(told, (std::vector<bool>{true, false}));
    EXPECT_TRUE(grab->state().userWasAsked());
}

TEST_F(PendingGrabTest, AFreezeGivenUpEndsTheWaitAndHandsNothingOn)
{
    screens.holdCaptures(CaptureWait::user);
    start();
    ASSERT_TRUE(pumpUntil([&] { return screens.capturesHeld() == 1; }));
    grab->abandon();
    EXPECT_EQ(screens.stopsHeard(), 1);
    EXPECT_EQ(told, (std::vector<bool>{true, false}));
    // The service's wait ends at the stop, long before its own limit; what it then gives
    // (a failure here, a late picture on a desktop) is dropped.
    ASSERT_TRUE(pumpUntil([&] { return screens.capturesHeld() == 0; }));
    QCoreApplication::processEvents();
    EXPECT_FALSE(result.has_value());
    grab->abandon();
    EXPECT_EQ(screens.stopsHeard(), 1) << "nothing left to stop";
}

TEST_F(PendingGrabTest, AFreezeGoneWithItsOwnerStopsTheWaitAndIsSilent)
{
    screens.holdCaptures(CaptureWait::user);
    start();
    ASSERT_TRUE(pumpUntil([&] { return screens.capturesHeld() == 1; }));
    grab.reset(); // the session ends (Glimso quits) while the desktop still asks
    EXPECT_EQ(screens.stopsHeard(), 1);
    EXPECT_EQ(screens.capturesHeld(), 0) << "its thread is done";
    QCoreApplication::processEvents();
    EXPECT_FALSE(result.has_value());
    EXPECT_EQ(told, std::vector<bool>{true});
}

TEST_F(PendingGrabTest, AFailureComesBackLikeImages)
{
    screens.holdCaptures(CaptureWait::desktop);
    screens.setFailure(QStringLiteral("The desktop refused the screenshot."));
    start();
    screens.releaseCaptures();
    ASSERT_TRUE(pumpUntil([&] { return result.has_value(); }));
    const auto* error = std::get_if<GrabError>(&*result);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->message, "The desktop refused the screenshot.");
}

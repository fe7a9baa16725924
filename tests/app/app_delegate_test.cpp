#include "app/app_delegate.h"
#include "app/url_command.h"
#include "platform/platform.h"
#include "settings/settings_test_support.h"

#include <QElapsedTimer>
#include <QCoreApplication>
#include <gtest/gtest.h>

using namespace glimso;

namespace {

// Runs the event loop until `done` or `ms` pass; returns whether `done` held.
bool pumpUntil(const std::function<bool()>& done, int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

struct Controller {
    TempSettings temp;
    std::unique_ptr<AppSettings> settings = temp.open();
    std::unique_ptr<Platform> platform = Platform::create();
    AppDelegate delegate{*platform, *settings};
};

} // namespace

TEST(AppDelegateCountdown, CountsDownOnTheTrayAndRefusesASecondCountdown)
{
    Controller c;
    c.delegate.run(URLCommand::capture(2));
    EXPECT_TRUE(c.delegate.countdownRunning());
    EXPECT_EQ(c.delegate.countdownTitle(), " 2");
    c.delegate.startDelayedCapture(5); // ignored while one runs
    EXPECT_EQ(c.delegate.countdownTitle(), " 2");
    EXPECT_TRUE(pumpUntil([&] { return c.delegate.countdownTitle() == " 1"; }, 1500));
    EXPECT_TRUE(pumpUntil([&] { return !c.delegate.countdownRunning(); }, 1500));
    EXPECT_EQ(c.delegate.countdownTitle(), "");
}

TEST(AppDelegateCountdown, UnparsableUrlsAreIgnoredAndOthersRunInOrder)
{
    Controller c;
    c.delegate.openURLs({"https://example.org", "glimso://shot", "glimso://capture?delay=3"});
    EXPECT_EQ(c.delegate.countdownTitle(), " 3");
}

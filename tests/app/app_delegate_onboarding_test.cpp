// When the controller shows the onboarding window: at the first start, at a start while
// a permission waits for the user, from "Permissions…", and instead of a capture that
// has no screen access. The same window every time.
#include "app/app_delegate_test_support.h"
#include "app/status_menu.h"
#include "diagnostics/support_window.h"
#include "onboarding/onboarding_window.h"
#include "platform/fake/fake_accessibility_switch.h"
#include "platform/fake/fake_capture_access.h"
#include "platform/fake/fake_screen_service.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace glimso;

namespace {

FakeAccessibilitySwitch& accessibilitySwitch(Controller& c)
{
    return static_cast<FakeAccessibilitySwitch&>(*c.platform->accessibilitySwitch);
}

bool onboardingShown(Controller& c)
{
    return c.delegate.onboardingWindow() && c.delegate.onboardingWindow()->isVisible();
}

} // namespace

TEST(AppDelegateOnboarding, ShownAtStartWhenNeverCompletedOrWhenAPermissionWaits)
{
    const struct {
        bool completed;
        std::optional<bool> accessibilityOn;
        bool shown;
    } rows[] = {
        {false, true, true},          // the first start, even with everything granted
        {true, true, false},          // set up, all granted
        {true, false, true},          // accessibility turned off since
        {true, std::nullopt, false},  // no accessibility bus: nothing the user could press
        {false, std::nullopt, true},
    };
    for (const auto& row : rows) {
        Controller c;
        if (!row.completed) QFile::remove(c.onboardingState);
        accessibilitySwitch(c).state = row.accessibilityOn;
        c.delegate.applicationDidFinishLaunching();
        EXPECT_EQ(onboardingShown(c), row.shown) << int(&row - rows);
    }
}

TEST(AppDelegateOnboarding, PermissionsReopensTheSameWindowAndACaptureWithoutScreenAccessOpensIt)
{
    Controller c;
    c.delegate.applicationDidFinishLaunching();
    ASSERT_FALSE(onboardingShown(c));
    c.delegate.statusMenu()->permissionsItem->trigger();
    ASSERT_TRUE(onboardingShown(c));
    OnboardingWindow* first = c.delegate.onboardingWindow();
    EXPECT_TRUE(first->monitor().monitoring());
    first->close();
    EXPECT_FALSE(first->monitor().monitoring());

    static_cast<FakeCaptureAccess&>(*c.platform->captureAccess).allowed = false;
    static_cast<FakeCaptureAccess&>(*c.platform->captureAccess).titlesReadable = false;
    c.delegate.startCapture(false, false);
    EXPECT_FALSE(c.delegate.sessionRunning());
    EXPECT_TRUE(onboardingShown(c));
    EXPECT_EQ(c.delegate.onboardingWindow(), first);
    first->close();

    c.delegate.recaptureLast();
    EXPECT_TRUE(onboardingShown(c));
    first->close();

    // A desktop that refuses at the capture itself (a portal): the permissions window
    // instead of a "Capture failed" alert.
    auto& access = static_cast<FakeCaptureAccess&>(*c.platform->captureAccess);
    access.allowed = true;
    auto& screens = static_cast<FakeScreenService&>(*c.platform->screens);
    screens.addDisplay({1, Rect(0, 0, 400, 300), 1, "A", true}, QImage(400, 300, QImage::Format_RGB32));
    screens.setFailure(QStringLiteral("The desktop refused the screenshot."));
    screens.onFailedCapture([&] { access.allowed = false; });
    c.delegate.startCapture(false, false);
    EXPECT_TRUE(pumpUntil([&] { return !c.delegate.sessionRunning(); }, 5000));
    EXPECT_TRUE(onboardingShown(c));
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<QMessageBox*>(w) && w->isVisible()) << "no alert besides it";
}

TEST(AppDelegateOnboarding, RestartStartsANewInstanceAndQuits)
{
    Controller c;
    int exits = 0;
    c.delegate.exitApplication = [&] { ++exits; };
    c.delegate.showOnboarding();
    c.delegate.onboardingWindow()->restartButton()->click();
    EXPECT_EQ(c.relaunches, 1);
    EXPECT_TRUE(c.delegate.quitting());
    EXPECT_EQ(exits, 1);
}

// Glimso's mark is every window's icon (title bars, task switchers) and the picture at the
// top of the Welcome and "Enjoying Glimso?" windows, not an empty square.
TEST(AppDelegateOnboarding, TheWelcomeAndSupportWindowsShowGlimsosMark)
{
    Controller c;
    EXPECT_FALSE(QApplication::windowIcon().isNull());
    c.delegate.showOnboarding();
    SupportWindow support;
    const std::pair<QWidget*, int> windows[] = {{c.delegate.onboardingWindow(), 40}, {&support, 48}};
    for (const auto& [window, side] : windows) {
        SCOPED_TRACE(window->windowRole().toStdString());
        EXPECT_FALSE(window->windowIcon().isNull());
        QLabel* mark = nullptr;
        for (QLabel* label : window->findChildren<QLabel*>())
            if (label->accessibleName() == "Glimso") mark = label;
        ASSERT_TRUE(mark);
        const QImage image = mark->pixmap().toImage();
        ASSERT_EQ(image.width(), side);
        // The blue viewfinder: the corner brackets and the dot in the middle.
        int ink = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (const QColor p = image.pixelColor(x, y); p.alpha() > 200 && p.blue() > 200 && p.red() < 120) ++ink;
        EXPECT_GT(ink, side * side / 10);
        EXPECT_GT(image.pixelColor(side / 2, side / 2).alpha(), 200);
    }
    c.delegate.onboardingWindow()->close();
}

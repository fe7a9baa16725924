/*
 * Drives the app's delegate through its tray countdown, settings handling, settings window and
 * tray clicks, on top of the Controller fixture. Each test builds its own Controller, so settings,
 * fake services and recorded notices start fresh. Countdown steps, changes from another process
 * and capture sessions arrive through the Qt event loop, so those tests spin it with pumpUntil,
 * which gives up after a limit, rather than sleep. Tests that look at the tray icon or the status
 * menu call applicationDidFinishLaunching() first.
 */
#include "app/app_delegate.h"
#include "app/app_icon.h"
#include "app/status_menu.h"
#include "app/url_command.h"
#include "settings/settings_window.h"
#include "app_delegate_test_support.h"
#include "core/image.h"
#include "settings/hotkey_manager.h"
#include "platform/fake/fake_screen_service.h"

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QSystemTrayIcon>
#include <gtest/gtest.h>

using namespace glimso;

TEST(AppDelegateCountdown, CountsDownOnTheTrayAndRefusesASecondCountdown)
{
    Controller c;
    c.delegate.run(URLCommand::capture(2));
    EXPECT_TRUE(c.delegate.countdownRunning());
    EXPECT_EQ(c.delegate.countdownTitle(), " 2");
    c.delegate.startDelayedCapture(5); // ignored while one runs
    EXPECT_EQ(c.delegate.countdownTitle(), " 2");
    // A step takes about a second, so 1500 ms leaves slack. The title goes from " 2" to " 1" and
    // is empty once the countdown is over.
    EXPECT_TRUE(pumpUntil([&] { return c.delegate.countdownTitle() == " 1"; }, 1500));
    EXPECT_TRUE(pumpUntil([&] { return !c.delegate.countdownRunning(); }, 1500));
    EXPECT_EQ(c.delegate.countdownTitle(), "");
}

TEST(AppDelegateCountdown, UnparsableUrlsAreIgnoredAndOthersRunInOrder)
{
    Controller c;
    // Neither a foreign scheme nor an unknown command may stop the list. No events are processed
    // before the check, so the title still shows the full 3 seconds.
    c.delegate.openURLs({"https://example.org", "glimso://shot", "glimso://capture?delay=3"});
    EXPECT_EQ(c.delegate.countdownTitle(), " 3");
}

namespace {

// Counts pixels that are both nearly opaque and nearly white. Saturated colours do not pass (pure
// red has a lightness of about 127), nor do the faint edges of a smoothed digit.
int whitePixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (const QColor c = image.pixelColor(x, y); c.alpha() > 200 && c.lightness() > 220) ++count;
    return count;
}

} // namespace

TEST(CountdownIcon, DrawsTheRemainingSecondsLegiblyOverTheMark)
{
    const QImage base = appIcon().pixmap(32).toImage();
    const QImage three = countdownImage(base, 3);
    // The fixed coordinates below only mean the same spot in both images if the sizes agree.
    ASSERT_EQ(three.size(), base.size());
    // Between two corner brackets the mark is empty; the badge fills it.
    EXPECT_EQ(base.pixelColor(16, 3).alpha(), 0);
    EXPECT_EQ(three.pixelColor(16, 3).alpha(), 255);
    // The digit is white ink in the middle, and each number draws differently.
    EXPECT_EQ(whitePixels(base), 0);
    // The crop covers x 8 to 23 and y 4 to 27, the middle of a 32 pixel icon, so white near the
    // edges would not count.
    EXPECT_GT(whitePixels(three.copy(8, 4, 16, 24)), 15);
    EXPECT_NE(three, countdownImage(base, 5));
    EXPECT_GT(whitePixels(countdownImage(base, 10)), 15);
    // With no seconds left the base comes back unchanged, without a badge.
    EXPECT_EQ(countdownImage(base, 0), base);
}

TEST(AppDelegateCountdown, TheTrayIconShowsTheCountAndIsRestoredAfterwards)
{
    Controller c;
    c.delegate.applicationDidFinishLaunching();
    QSystemTrayIcon* tray = c.delegate.statusItem();
    const QImage normal = tray->icon().pixmap(32).toImage();
    c.delegate.startDelayedCapture(1);
    // The icon and tooltip must change within the call itself: no event has been processed since.
    EXPECT_NE(tray->icon().pixmap(32).toImage(), normal);
    EXPECT_EQ(tray->toolTip(), " 1");
    ASSERT_TRUE(pumpUntil([&] { return !c.delegate.countdownRunning(); }, 3000));
    EXPECT_EQ(tray->icon().pixmap(32).toImage(), normal);
    EXPECT_EQ(tray->toolTip(), "Glimso (Ctrl+Alt+P captures an area)");
}

TEST(AppDelegateSettings, ASettingsFileThatCannotBeWrittenIsToldOncePerRun)
{
    Controller c;
    // A folder where the file should be written (the fixture has written the file already).
    QFile::remove(c.temp.file);
    // A folder at the file's own path makes the write fail. The file has to go first, because
    // mkpath cannot make a folder where a file stands.
    QDir().mkpath(c.temp.file);
    c.settings->setFormat(ImageFormat::jpeg);
    // Read before the next setter, whose own failed write could replace the reason the notice
    // quoted.
    const QString reason = c.settings->lastWriteError();
    c.settings->setPlaySound(false);
    ASSERT_EQ(c.notices.size(), 1);
    EXPECT_TRUE(c.notices.first().contains("could not save your settings"));
    EXPECT_TRUE(c.notices.first().contains(reason)) << c.notices.first().toStdString();
}

TEST(AppDelegateSettings, AShortcutChangedByAnotherProcessIsRegisteredAtOnce)
{
    Controller c;
    c.delegate.applicationDidFinishLaunching();
    const auto other = c.temp.open(); // `glimso settings set` in another process
    other->setHotKey({96, 768, "F5"});
    // Written after the shortcut, so once this value is seen below the shortcut has reached the
    // file too.
    other->setPlaySound(false);
    ASSERT_TRUE(pumpUntil([&] { return !c.settings->playSound(); }, 5000));
    const auto registered = c.fakeHotKeys().registered();
    EXPECT_EQ(registered.at(uint32_t(HotKeySlot::capture)), (FakeHotKeyService::Combo{96, 768}));
    EXPECT_TRUE(c.delegate.statusMenu()->captureItem->text().contains("F5"));
}

TEST(AppDelegateSettings, TheSettingsWindowIsMadeOnceAndShownAtTheAskedTab)
{
    Controller c;
    c.delegate.applicationDidFinishLaunching();
    EXPECT_EQ(c.delegate.settingsWindow(), nullptr);
    c.delegate.statusMenu()->settingsItem->trigger();
    SettingsWindow* window = c.delegate.settingsWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->currentTab(), SettingsTab::general);
    // Closing must only hide the window: the same pointer is used again below.
    window->close();
    c.delegate.showSettings(SettingsTab::output);
    EXPECT_EQ(c.delegate.settingsWindow(), window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->currentTab(), SettingsTab::output);
}

// A left click on the tray icon did nothing, and the tooltip said only "Glimso".
TEST(AppDelegateTray, ALeftClickOpensTheMenuAndTheTooltipNamesTheShortcut)
{
    Controller c;
    c.delegate.applicationDidFinishLaunching();
    QSystemTrayIcon* tray = c.delegate.statusItem();
    EXPECT_EQ(tray->toolTip(), "Glimso (Ctrl+Alt+P captures an area)");
    emit tray->activated(QSystemTrayIcon::Trigger);
    QMenu* menu = c.delegate.statusMenu()->menu();
    EXPECT_TRUE(menu->isVisible());
    // Closed by hand, so that a visible menu after the double click could only mean that the
    // double click opened it.
    menu->close();
    emit tray->activated(QSystemTrayIcon::DoubleClick);
    EXPECT_FALSE(menu->isVisible());

    // The tooltip follows the shortcut, and names none that does not work.
    c.settings->setHotKey({40, 6144, "K"});
    c.delegate.updateMenu();
    EXPECT_EQ(tray->toolTip(), "Glimso (Ctrl+Alt+K captures an area)");
    // With the combination held elsewhere, the registration on the next line fails, and the
    // tooltip must drop the shortcut although the settings still name it.
    c.fakeHotKeys().holdByOtherApplication(40, 6144);
    c.delegate.hotKeys().registerHotKey(c.settings->hotKey(), HotKeySlot::capture);
    c.delegate.updateMenu();
    EXPECT_EQ(tray->toolTip(), "Glimso");
}

// Where the desktop draws the menu, the left click that reaches Glimso captures an area.
TEST(AppDelegateTray, WhereTheDesktopDrawsTheMenuALeftClickCapturesAnArea)
{
    Controller c;
    c.delegate.desktopDrawsTrayMenu = [] { return true; };
    static_cast<FakeScreenService&>(*c.platform->screens).addDisplay({1, Rect(0, 0, 300, 200), 1, "A", true},
                                                                      makeImage(300, 200));
    c.delegate.applicationDidFinishLaunching();
    emit c.delegate.statusItem()->activated(QSystemTrayIcon::Trigger);
    EXPECT_FALSE(c.delegate.statusMenu()->menu()->isVisible());
    ASSERT_TRUE(pumpUntil([&] { return c.delegate.sessionRunning(); }, 3000));
    // Replaced before quit(), which would otherwise end the test process.
    c.delegate.exitApplication = [] {};
    c.delegate.quit(); // ends the pick
    // Waits for the session to end before the Controller it uses is destroyed.
    EXPECT_TRUE(pumpUntil([&] { return !c.delegate.sessionRunning(); }, 5000));
}

#include "app/status_menu.h"
#include "app/url_command.h"
#include "app_delegate_test_support.h"
#include "platform/fake/fake_mail_composer.h"
#include "settings/hotkey_manager.h"

#include <QDir>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QWidgetAction>
#include <gtest/gtest.h>

using namespace glimso;

namespace {

// One row of a menu as the user sees it: "-" for a separator, "▸" after a submenu's title.
QStringList rows(const QMenu* menu, bool visibleOnly)
{
    QStringList out;
    for (const QAction* a : menu->actions()) {
        if (visibleOnly && !a->isVisible()) continue;
        out << (a->isSeparator() ? QStringLiteral("-") : a->menu() ? a->text() + QStringLiteral(" ▸") : a->text());
    }
    return out;
}

struct Launched : Controller {
    explicit Launched(const QByteArray& iniText = {}) : Controller(iniText) { delegate.applicationDidFinishLaunching(); }
    StatusMenu& menu() { return *delegate.statusMenu(); }
};

} // namespace

TEST(StatusMenu, ShowsEveryEntryInOrderWithTheDefaultShortcutsInTheTitles)
{
    Launched c;
    const QStringList expected{
        "Capture Area…  (Ctrl+Alt+P)",
        "Capture Last Region Again  (Ctrl+Alt+Super+P)",
        "Capture Text…",
        "Scrolling Capture…",
        "Capture After Delay ▸",
        "Start Step Recording",
        "Recent Captures ▸",
        "Open Save Folder",
        "-",
        "Settings…",
        "Permissions…",
        "-",
        "About Glimso…",
        "Check for Updates…",
        "Support Glimso…",
        "Send Feedback… ▸",
        "-",
        "Quit Glimso",
    };
    EXPECT_EQ(rows(c.menu().menu(), true), expected);
    EXPECT_EQ(rows(c.menu().delayMenu, true), QStringList({"3 seconds", "5 seconds", "10 seconds"}));
    QList<int> seconds;
    for (const QAction* item : c.menu().delayItems) seconds << item->data().toInt();
    EXPECT_EQ(seconds, QList<int>({3, 5, 10}));
    EXPECT_EQ(rows(c.menu().feedbackMenu, true), QStringList({"Report a Problem…", "Suggest a Feature…"}));
    ASSERT_EQ(c.menu().historyMenu->actions().size(), 1);
    EXPECT_FALSE(c.menu().historyMenu->actions().first()->isEnabled());
    EXPECT_EQ(c.menu().settingsItem->shortcut(), QKeySequence("Ctrl+,"));
    EXPECT_EQ(c.menu().quitItem->shortcut(), QKeySequence("Ctrl+Q"));
    EXPECT_EQ(c.menu().scrollItem->toolTip(),
              "Pick the scrollable area; Glimso scrolls it and joins the frames. Esc stops.");
    EXPECT_FALSE(c.menu().stepItem->isChecked());
    // The hidden warning lines sit right under their entries.
    const QList<QAction*> all = c.menu().menu()->actions();
    EXPECT_EQ(all.indexOf(c.menu().captureWarning), 1);
    EXPECT_EQ(all.indexOf(c.menu().recaptureWarning), 3);
}

TEST(StatusMenu, TitlesFollowTheStoredShortcuts)
{
    // Shift+Super+F5 for the capture, as a hand-written settings file holds it.
    Launched c("[General]\nhotKeyCode=96\nhotKeyModifiers=768\nhotKeyLabel=F5\n");
    EXPECT_EQ(c.menu().captureItem->text(), "Capture Area…  (Shift+Super+F5)");
}

TEST(StatusMenu, WarningLineShowsOnlyWhileTheShortcutIsHeldElsewhere)
{
    for (const HotKeySlot slot : {HotKeySlot::capture, HotKeySlot::recapture}) {
        Controller c;
        const HotKeyCombo combo =
            slot == HotKeySlot::capture ? HotKeyCombo::defaultCapture() : HotKeyCombo::defaultRecapture();
        c.fakeHotKeys().holdByOtherApplication(combo.keyCode, combo.carbonModifiers);
        c.delegate.applicationDidFinishLaunching();
        StatusMenu& m = *c.delegate.statusMenu();
        QWidgetAction* warning = slot == HotKeySlot::capture ? m.captureWarning : m.recaptureWarning;
        QWidgetAction* other = slot == HotKeySlot::capture ? m.recaptureWarning : m.captureWarning;
        EXPECT_TRUE(warning->isVisible());
        EXPECT_FALSE(warning->isEnabled());
        EXPECT_FALSE(other->isVisible());
        EXPECT_EQ(warning->text(), "⚠︎ This shortcut is already in use by another app. Choose a different one.");

        // A working shortcut, chosen afterwards, clears the line through the status signal.
        const HotKeyCombo free{97, ModifierBits::control | ModifierBits::shift, "F6"};
        c.delegate.hotKeys().registerHotKey(free, slot);
        EXPECT_FALSE(warning->isVisible());
    }
}

// A desktop that takes no shortcuts from applications (Wayland): both lines say where the
// user sets one instead.
TEST(StatusMenu, WithoutDesktopShortcutsBothLinesSayWhereToSetOne)
{
    Controller c;
    c.fakeHotKeys().setRegistersShortcuts(false);
    c.delegate.applicationDidFinishLaunching();
    StatusMenu& m = *c.delegate.statusMenu();
    for (QWidgetAction* warning : {m.captureWarning, m.recaptureWarning}) {
        EXPECT_TRUE(warning->isVisible());
        EXPECT_EQ(warning->text(), "⚠︎ Set a shortcut in your desktop's keyboard settings");
    }
}

TEST(StatusMenu, CaptureEntriesWaitForTheMenuToClose)
{
    Launched c;
    c.menu().captureItem->trigger();
    EXPECT_FALSE(c.delegate.sessionRunning());
    EXPECT_TRUE(pumpUntil([&] { return c.delegate.sessionRunning(); }, 5000));
}

TEST(StatusMenu, DelayEntriesStartTheirCountdownAtOnce)
{
    Launched c;
    c.menu().delayItems[1]->trigger();
    EXPECT_EQ(c.delegate.countdownTitle(), " 5");
}

// "Report a Problem…" and "Suggest a Feature…" open drafts to the support address; the
// problem carries its report attached, the suggestion none.
TEST(StatusMenu, FeedbackEntriesOpenDrafts)
{
    Launched c;
    auto& mail = static_cast<FakeMailComposer&>(*c.platform->mail);
    c.menu().reportProblemItem->trigger();
    c.menu().suggestFeatureItem->trigger();
    ASSERT_EQ(mail.drafts.size(), 2);
    EXPECT_TRUE(mail.drafts[0].subject.endsWith(": problem report"));
    EXPECT_FALSE(mail.drafts[0].attachment.isEmpty());
    EXPECT_TRUE(mail.drafts[1].subject.endsWith(": feature suggestion"));
    EXPECT_TRUE(mail.drafts[1].attachment.isEmpty());
}

TEST(StatusMenu, LinkEntriesOpenTheirPlaces)
{
    Launched c;
    const QString folder = c.temp.dir.filePath("Shots/Glimso");
    c.settings->setSaveFolderPath(folder);
    const std::vector<std::pair<QAction*, QUrl>> cases{
        {c.menu().openFolderItem, QUrl::fromLocalFile(folder)},
        {c.menu().updatesItem, QUrl(AppDelegate::releasesPageUrl)},
        {c.menu().supportItem, QUrl(AppDelegate::donationPageUrl)},
    };
    for (const auto& [item, url] : cases) {
        c.openedUrls.clear();
        item->trigger();
        EXPECT_EQ(c.openedUrls, QList<QUrl>{url}) << item->text().toStdString();
    }
    EXPECT_TRUE(QDir(folder).exists()); // made first, so the file manager has something to show
}

TEST(StatusMenu, WithoutATrayANotificationSaysHowToReachGlimso)
{
    Launched c; // the offscreen platform has no system tray
    ASSERT_FALSE(QSystemTrayIcon::isSystemTrayAvailable());
    ASSERT_TRUE(pumpUntil([&] { return !c.notices.isEmpty(); }, 10000));
    ASSERT_EQ(c.notices.size(), 1);
    EXPECT_TRUE(c.notices[0].contains("Ctrl+Alt+P"));
    EXPECT_TRUE(c.notices[0].contains("glimso open glimso://capture"));

    // Where the desktop takes no shortcuts from applications, none is offered.
    Controller wayland;
    wayland.fakeHotKeys().setRegistersShortcuts(false);
    wayland.delegate.applicationDidFinishLaunching();
    ASSERT_TRUE(pumpUntil([&] { return !wayland.notices.isEmpty(); }, 10000));
    EXPECT_FALSE(wayland.notices[0].contains("Ctrl+Alt+P"));
    EXPECT_TRUE(wayland.notices[0].contains("glimso open glimso://capture"));
    EXPECT_TRUE(wayland.notices[0].contains("keyboard settings"));
}

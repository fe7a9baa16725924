#include "app/status_menu.h"
#include "app/url_command.h"
#include "app_delegate_test_support.h"
#include "app/feedback_delivery.h"
#include "app/private_folder.h"
#include "platform/fake/fake_file_viewer.h"
#include "platform/fake/fake_mail_composer.h"
#include "steps/step_recorder.h"
#include "settings/hotkey_manager.h"
#include "settings/settings_reset.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QImage>
#include <QLabel>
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

namespace {

// Pixels of the warning's orange in what the open menu shows.
int orangePixels(QMenu* menu)
{
    const QImage shot = menu->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int count = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            count += c.red() > 200 && c.green() > 90 && c.green() < 190 && c.blue() < 80;
        }
    return count;
}

} // namespace

// The line is a widget inside the menu: hiding its entry must take the drawn line away too,
// in the open menu and the next time it opens, or it is left over the entry below.
TEST(StatusMenu, TheWarningLineGoesFromTheDrawnMenuWithTheConflict)
{
    const HotKeyCombo ctrlShiftS{1, ModifierBits::control | ModifierBits::shift, "S"};
    const struct Case {
        const char* name;
        QByteArray iniText;
        HotKeyCombo held;
        std::function<void(Controller&)> resolve;
    } cases[] = {
        {"the settings file gets a free shortcut", {}, HotKeyCombo::defaultCapture(),
         [](Controller& c) {
             c.temp.open()->setHotKey(HotKeyCombo{31, ModifierBits::control | ModifierBits::option, "O"});
             c.settings->reload();
         }},
        {"Reset All Settings", "[General]\nhotKeyCode=1\nhotKeyModifiers=4608\nhotKeyLabel=S\n", ctrlShiftS,
         [](Controller& c) {
             SettingsReset::resetAll(*c.settings, &c.delegate.hotKeys(), [&] { c.delegate.updateMenu(); });
         }},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        Controller c(t.iniText);
        c.fakeHotKeys().holdByOtherApplication(t.held.keyCode, t.held.carbonModifiers);
        c.delegate.applicationDidFinishLaunching();
        StatusMenu& m = *c.delegate.statusMenu();
        auto* line = qobject_cast<QLabel*>(m.captureWarning->defaultWidget());
        ASSERT_NE(line, nullptr);

        m.menu()->popup(QPoint(0, 0));
        ASSERT_TRUE(pumpUntil([&] { return m.menu()->isVisible(); }, 5000));
        EXPECT_TRUE(line->isVisible());
        EXPECT_GT(orangePixels(m.menu()), 0);

        t.resolve(c);
        ASSERT_FALSE(c.delegate.hotKeys().isFailed(HotKeySlot::capture));
        EXPECT_FALSE(m.captureWarning->isVisible());
        QCoreApplication::processEvents();
        EXPECT_FALSE(line->isVisible());
        EXPECT_EQ(orangePixels(m.menu()), 0);

        m.menu()->hide();
        m.menu()->popup(QPoint(0, 0));
        ASSERT_TRUE(pumpUntil([&] { return m.menu()->isVisible(); }, 5000));
        EXPECT_FALSE(line->isVisible());
        EXPECT_EQ(orangePixels(m.menu()), 0);

        // A new conflict brings it back, in the open menu too.
        const HotKeyCombo now = c.settings->hotKey();
        c.fakeHotKeys().holdByOtherApplication(now.keyCode, now.carbonModifiers);
        c.delegate.hotKeys().registerHotKey(now, HotKeySlot::capture);
        EXPECT_TRUE(pumpUntil([&] { return line->isVisible(); }, 5000));
        EXPECT_GT(orangePixels(m.menu()), 0);
        EXPECT_FALSE(line->geometry().intersects(m.menu()->actionGeometry(m.recaptureItem)));
        m.menu()->hide();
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

// Without a mail program and without a mailto: handler, the alert says where to write and
// where the report file is, and claims no file manager showed it.
TEST(StatusMenu, AProblemReportWithoutADraftSaysWhereItsFileIs)
{
    Launched c;
    auto& mail = static_cast<FakeMailComposer&>(*c.platform->mail);
    mail.composes = false;
    mail.opensMailto = false;
    c.menu().reportProblemItem->trigger();
    QMessageBox* alert = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible() && box->windowRole() == "mail-failed")
            alert = box;
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->text(), "Could not open an email draft");
    const QString report = QDir(PrivateFolder::runtimeFolder().path).filePath("Glimso-report.txt");
    ASSERT_TRUE(QFileInfo::exists(report));
    EXPECT_EQ(alert->informativeText(),
              "Write to " + Feedback::supportAddress() + " and attach the report file: " + report);
    EXPECT_FALSE(alert->informativeText().contains("shown"));
    alert->close();
}

// A folder the file manager did not show (here from the question after a recording): an
// alert with the folder's path.
TEST(StatusMenu, AFolderTheDesktopDidNotOpenIsAnAlert)
{
    Launched c;
    auto& viewer = static_cast<FakeFileViewer&>(*c.platform->fileViewer);
    viewer.fails = OpenFailure::nothingToOpenWith;
    c.delegate.askStepsEnding = [](int, std::function<void(StepsRequest::Ending)> answer) {
        answer(StepsRequest::Ending::showFolder);
    };
    c.settings->setSaveFolderPath(c.temp.dir.filePath("Shots"));
    c.menu().stepItem->trigger();
    const QString folder = *c.delegate.stepRecorder().folder();
    c.delegate.stepRecorder().add(QImage(20, 10, QImage::Format_RGB32));
    c.menu().stepItem->trigger();
    EXPECT_EQ(viewer.opened, QStringList{folder});
    ASSERT_EQ(c.openFailures.size(), 1);
    EXPECT_EQ(c.openFailures[0], "Could not open the folder: No file manager is set up to open folders. The folder is "
                                     + folder + ".");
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
    // The tray's Settings and Quit are out of reach: the commands stand for them.
    EXPECT_TRUE(c.notices[0].contains("glimso settings open"));
    EXPECT_TRUE(c.notices[0].contains("glimso quit"));

    // Where the desktop takes no shortcuts from applications, none is offered.
    Controller wayland;
    wayland.fakeHotKeys().setRegistersShortcuts(false);
    wayland.delegate.applicationDidFinishLaunching();
    ASSERT_TRUE(pumpUntil([&] { return !wayland.notices.isEmpty(); }, 10000));
    EXPECT_FALSE(wayland.notices[0].contains("Ctrl+Alt+P"));
    EXPECT_TRUE(wayland.notices[0].contains("glimso open glimso://capture"));
    EXPECT_TRUE(wayland.notices[0].contains("keyboard settings"));
    EXPECT_TRUE(wayland.notices[0].contains("glimso settings open"));
    EXPECT_TRUE(wayland.notices[0].contains("glimso quit"));
}

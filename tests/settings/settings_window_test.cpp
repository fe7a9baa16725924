#include "platform/fake/fake_hotkey_service.h"
#include "app/translation_test_support.h"
#include "core/button_room.h"
#include "settings/general_tab.h"
#include "settings/hotkey_manager.h"
#include "settings/hotkey_recorder.h"
#include "settings/hotkey_recorder_widget.h"
#include "settings/output_tab.h"
#include "settings/settings_window.h"
#include "settings/style_settings_view.h"
#include "settings_test_support.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QApplication>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

using namespace glimso;

namespace {

// The window over throw-away settings, with stand-ins for the parts other windows give it.
struct Window {
    // The Style tab is the real one when `realStyleTab`, else a stand-in.
    explicit Window(bool realStyleTab = false, bool realRecorders = false)
    {
        settings->setSaveFolderPath(temp.dir.path());
        SettingsWindowHooks hooks;
        hooks.makeShortcutRecorder = [this, realRecorders](HotKeySlot slot, QWidget* parent) -> QWidget* {
            if (realRecorders) {
                auto* row = new HotKeyRecorderWidget(*settings, hotKeys, slot, [] {}, parent);
                recorders.push_back(row);
                return row;
            }
            return new QLabel(slot == HotKeySlot::capture ? "capture" : "recapture", parent);
        };
        hooks.makeStyleTab = [this, realStyleTab](QWidget* parent) -> QWidget* {
            if (realStyleTab) return new StyleSettingsView(*settings, parent);
            return new QLabel("style", parent);
        };
        hooks.relaunch = [this] { ++relaunches; };
        hooks.updateMenu = [this] { ++menuUpdates; };
        hooks.chooseFolder = [this](QWidget*, const QString& start) {
            chooserStart = start;
            return chosenFolder;
        };
        hooks.hotKeys = &hotKeys;
        hooks.loginItem = {[this] { return loginOn; }, [this](bool on) { loginOn = on; },
                           [this] { return loginError; }, [] {}};
        window = std::make_unique<SettingsWindow>(*settings, std::move(hooks));
    }

    // Finds a control by accessible name and Qt type, so W tells a label from a field of the same
    // name; with QWidget the first widget of that name wins. A miss is recorded as a test failure
    // and gives null.
    template <typename W> W* control(const QString& name)
    {
        for (W* w : window->findChildren<W*>())
            if (w->accessibleName() == name) return w;
        ADD_FAILURE() << "no control " << name.toStdString();
        return nullptr;
    }

    TempSettings temp;
    std::unique_ptr<AppSettings> settings = temp.open();
    FakeHotKeyService service;
    HotKeyManager hotKeys{service};
    bool loginOn = false;
    std::optional<QString> loginError;
    QString chosenFolder, chooserStart;
    int relaunches = 0, menuUpdates = 0;
    std::vector<HotKeyRecorderWidget*> recorders; // capture, recapture
    std::unique_ptr<SettingsWindow> window;
};

} // namespace

TEST(SettingsWindow, IsOneFixedWindowWithThreeTabs)
{
    Window w;
    w.window->show(SettingsTab::output);
    EXPECT_EQ(w.window->windowTitle(), "Glimso Settings");
    EXPECT_EQ(w.window->windowRole(), "settings");
    EXPECT_EQ(w.window->size(), QSize(540, 620));
    // Equal minimum and maximum sizes are what keep the user from resizing the window.
    EXPECT_EQ(w.window->minimumSize(), w.window->maximumSize());
    EXPECT_EQ(w.window->currentTab(), SettingsTab::output);
    w.window->close();
    // The same window object is shown again after a close, and the tab asked for now replaces the
    // earlier one.
    w.window->show(SettingsTab::style);
    EXPECT_TRUE(w.window->isVisible());
    EXPECT_EQ(w.window->currentTab(), SettingsTab::style);
    // Every control a user can reach has a name for assistive technology.
    for (QWidget* control : w.window->findChildren<QWidget*>())
        if (qobject_cast<QAbstractButton*>(control) || qobject_cast<QComboBox*>(control)
            || qobject_cast<QLineEdit*>(control) || qobject_cast<QSlider*>(control))
            EXPECT_FALSE(control->accessibleName().isEmpty()) << control->metaObject()->className();
}

TEST(SettingsWindow, OutputRowsFollowTheSettingsAsTheyChange)
{
    Window w;
    w.window->show(SettingsTab::output);
    // isVisibleTo leaves out whether the window itself is on screen: a row counts as hidden when
    // it, or a parent below the window, was hidden.
    const auto visible = [&](const char* name) { return w.control<QWidget>(name)->isVisibleTo(w.window.get()); };
    EXPECT_FALSE(visible("Quality"));
    EXPECT_FALSE(visible("Next {id}"));
    w.control<QComboBox>("Format")->setCurrentIndex(1);
    // Qt emits activated only when a user picks an entry, not for setCurrentIndex, so the test
    // sends it by hand.
    emit w.control<QComboBox>("Format")->activated(1);
    EXPECT_EQ(w.settings->format(), ImageFormat::jpeg);
    EXPECT_TRUE(visible("Quality"));

    QLineEdit* name = w.control<QLineEdit>("File name");
    // With the old text selected, the first key replaces it. The setting must follow the typing
    // without Enter or a change of focus.
    name->selectAll();
    QTest::keyClicks(name, "Shot {id}");
    EXPECT_EQ(w.settings->fileNameTemplate(), "Shot {id}");
    EXPECT_TRUE(visible("Next {id}"));

    // Without file saving the file rows grey out; the toggles below stay active.
    w.control<QCheckBox>("Save to file")->click();
    EXPECT_FALSE(w.settings->saveToFile());
    for (const char* row : {"File name", "Format", "Quality", "Next {id}", "Choose…"})
        EXPECT_FALSE(w.control<QWidget>(row)->isEnabledTo(w.window.get())) << row;
    for (const char* toggle : {"Copy to clipboard", "Play sound", "Open the editor after each capture"})
        EXPECT_TRUE(w.control<QWidget>(toggle)->isEnabledTo(w.window.get())) << toggle;

    // A change from elsewhere (a reload) shows at once.
    w.settings->setPlaySound(false);
    EXPECT_FALSE(w.control<QCheckBox>("Play sound")->isChecked());
    // The percentage is cut, not rounded: 0.856 is 85.6 %, and the label must read 85 %, not 86 %.
    w.settings->setLossyQuality(0.856);
    bool found = false;
    for (QLabel* label : w.window->findChildren<QLabel*>()) found = found || label->text() == "85 %";
    EXPECT_TRUE(found);
}

TEST(SettingsWindow, RefusedFieldsSayWhyAndKeepTheStoredValue)
{
    Window w;
    w.window->show(SettingsTab::output);
    w.settings->setMaxWidth(1920);
    QLineEdit* width = w.control<QLineEdit>("Max width");
    width->selectAll();
    // Neither the lone minus sign nor the finished -4 may replace the stored 1920.
    QTest::keyClicks(width, "-4");
    EXPECT_EQ(w.settings->maxWidth(), 1920);
    QLabel* refusal = w.control<QLabel>(SettingsFields::refusal("maxWidth"));
    ASSERT_TRUE(refusal);
    EXPECT_TRUE(refusal->isVisibleTo(w.window.get()));
    width->selectAll();
    // Zero is a valid width, so it is stored and the refusal goes away.
    QTest::keyClicks(width, "0");
    EXPECT_EQ(w.settings->maxWidth(), 0);
    EXPECT_FALSE(refusal->isVisibleTo(w.window.get()));

    QLineEdit* name = w.control<QLineEdit>("File name");
    const QString before = w.settings->fileNameTemplate();
    name->selectAll();
    // Deleting the selection leaves an empty template, which is refused like the negative width:
    // the old one stays stored.
    QTest::keyClick(name, Qt::Key_Backspace);
    EXPECT_EQ(w.settings->fileNameTemplate(), before);
    EXPECT_TRUE(w.control<QLabel>(SettingsFields::refusal("fileNameTemplate"))->isVisibleTo(w.window.get()));

    // The folder chooser starts in the save folder; a cancel changes nothing.
    w.window->outputTab().chooseFolder();
    EXPECT_EQ(w.chooserStart, w.temp.dir.path());
    EXPECT_EQ(w.settings->saveFolderPath(), w.temp.dir.path());
    w.chosenFolder = w.temp.dir.filePath("Shots");
    w.window->outputTab().chooseFolder();
    EXPECT_EQ(w.settings->saveFolderPath(), w.chosenFolder);
}

TEST(SettingsWindow, GeneralTabLanguageLoginAndReset)
{
    Window w;
    w.window->show(SettingsTab::general);
    QPushButton* relaunch = w.control<QPushButton>("Relaunch Now");
    EXPECT_FALSE(relaunch->isVisibleTo(w.window.get()));
    QComboBox* language = w.control<QComboBox>("Language");
    emit language->activated(1);
    EXPECT_EQ(w.settings->language(), AppLanguage::english);
    EXPECT_TRUE(relaunch->isVisibleTo(w.window.get()));
    relaunch->click();
    EXPECT_EQ(w.relaunches, 1);
    emit language->activated(0);
    EXPECT_FALSE(relaunch->isVisibleTo(w.window.get()));

    w.control<QCheckBox>("Launch at login")->click();
    EXPECT_TRUE(w.loginOn);

    // Off by default; the box writes through and follows a change made elsewhere.
    QCheckBox* notify = w.control<QCheckBox>("Show a notification after each capture");
    EXPECT_FALSE(notify->isChecked());
    notify->click();
    EXPECT_TRUE(w.settings->showNotification());
    w.settings->setShowNotification(false);
    EXPECT_FALSE(notify->isChecked());
    w.loginError = "cannot write the autostart entry";
    w.window->generalTab().refreshLoginItem();
    EXPECT_TRUE(w.control<QLabel>("cannot write the autostart entry")->isVisibleTo(w.window.get()));

    // "Cancel" changes nothing; "Reset" resets and refreshes the menu.
    w.settings->setFormat(ImageFormat::heic);
    for (bool confirm : {false, true}) {
        w.window->generalTab().confirmReset = [confirm](std::function<void(bool)> answer) { answer(confirm); };
        w.control<QPushButton>("Reset All Settings…")->click();
        EXPECT_EQ(w.settings->format(), confirm ? ImageFormat::png : ImageFormat::heic);
        EXPECT_EQ(w.menuUpdates, confirm ? 1 : 0);
    }
    EXPECT_TRUE(w.loginOn); // launch at login is kept
}

// Three wheel turns meant to scroll the Style tab once turned its Background from
// "Gradient" to "None (transparent)", saved at once for every later capture. (That the
// tab scrolls instead takes a wheel the desktop delivers: settings_window.x11.sh.)
TEST(SettingsWindow, AWheelOverAChoiceWithoutTheFocusLeavesItForTheTab)
{
    Window w(true);
    w.settings->setStyleEnabled(true);
    ASSERT_EQ(w.settings->style().background, BackgroundKind::gradient);
    w.window->show(SettingsTab::style);
    QApplication::setActiveWindow(w.window.get());
    QComboBox* background = w.control<QComboBox>("Background");
    ASSERT_TRUE(background);
    // True when the combo took the turn, false when it left it to its parents.
    const auto turnUp = [&] {
        const QPointF at(background->width() / 2.0, background->height() / 2.0);
        QWheelEvent wheel(at, background->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(background, &wheel);
        return wheel.isAccepted();
    };

    w.control<QCheckBox>("Apply style to captures")->setFocus();
    ASSERT_FALSE(background->hasFocus());
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(turnUp()) << "left to the tab";
    EXPECT_EQ(background->currentIndex(), 2);
    EXPECT_EQ(w.settings->style().background, BackgroundKind::gradient);

    // Once the user gave it the focus, the wheel is meant for it.
    background->setFocus();
    ASSERT_TRUE(background->hasFocus());
    EXPECT_TRUE(turnUp());
    EXPECT_EQ(w.settings->style().background, BackgroundKind::solid);

    // Every choice and slider of the window is guarded alike, and a wheel gives none the focus.
    for (QWidget* control : w.window->findChildren<QWidget*>())
        if (qobject_cast<QComboBox*>(control) || qobject_cast<QSlider*>(control))
            EXPECT_EQ(control->focusPolicy(), Qt::StrongFocus) << control->accessibleName().toStdString();
}

// The messages of the shortcut rows once squeezed into a column about 100 points wide,
// four or five lines tall; "Ctrl+Alt+Super+P" touched its button's border.
TEST(SettingsWindow, ShortcutMessagesTakeTheRowsWidthAndShortcutsFitTheirButtons)
{
    for (const char* language : {"en", "tr"}) {
        SCOPED_TRACE(language);
        InterfaceLanguage interface(QString::fromLatin1(language));
        Window w(false, true);
        // Another application holds the capture shortcut; the recapture row is refused the
        // capture's one.
        w.service.holdByOtherApplication(35, 6144);
        w.hotKeys.registerHotKey(w.settings->hotKey(), HotKeySlot::capture);
        w.hotKeys.registerHotKey(w.settings->recaptureHotKey(), HotKeySlot::recapture);
        w.recorders[1]->recorder().apply(w.settings->hotKey());
        w.window->show(SettingsTab::general);
        QCoreApplication::processEvents();
        for (HotKeyRecorderWidget* row : w.recorders) {
            const QLabel* message = row->messageLabel();
            ASSERT_TRUE(message->isVisibleTo(w.window.get()));
            SCOPED_TRACE(message->text().toStdString());
            EXPECT_GE(message->width(), 250);
            EXPECT_LE(message->height(), 2 * message->fontMetrics().lineSpacing() + 2) << "two lines at most";
            const QPushButton* button = row->shortcutButton();
            EXPECT_GE(button->width() - button->fontMetrics().horizontalAdvance(button->text()),
                      2 * ButtonRoom::kTextInset)
                << button->text().toStdString();
        }
        EXPECT_EQ(w.recorders[1]->shortcutButton()->text(), "Ctrl+Alt+Super+P");
    }
}

// The alert's title bar cut the whole question it repeated ("Reset all sett…heir
// defaults?"): the title is short, the question is the text.
TEST(SettingsWindow, TheResetAlertHasAShortTitleAndTheQuestionInItsText)
{
    for (const char* language : {"en", "tr"}) {
        SCOPED_TRACE(language);
        InterfaceLanguage interface(QString::fromLatin1(language));
        Window w;
        w.window->show(SettingsTab::general);
        w.control<QPushButton>(QCoreApplication::translate("glimso::GeneralTab", "Reset All Settings…"))->click();
        QMessageBox* alert = nullptr;
        for (QMessageBox* box : w.window->findChildren<QMessageBox*>())
            if (box->windowRole() == u"reset-settings" && box->isVisible()) alert = box;
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->text(), QCoreApplication::translate("glimso::GeneralTab", "Reset all settings to their defaults?"));
        EXPECT_NE(alert->windowTitle(), alert->text());
        QFont bold = alert->font();
        bold.setBold(true);
        EXPECT_LE(QFontMetrics(bold).horizontalAdvance(alert->windowTitle()), alert->width() / 2)
            << alert->windowTitle().toStdString() << " in " << alert->width();
        if (QString(language) == "tr") EXPECT_EQ(alert->windowTitle(), "Ayarları Sıfırla");
        alert->reject();
        EXPECT_EQ(w.settings->format(), ImageFormat::png);
    }
}

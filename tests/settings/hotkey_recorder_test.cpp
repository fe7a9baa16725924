/*
 * Checks how shortcuts are recorded, refused, stored and registered for Glimso's two slots,
 * capture and recapture. A press described in stored key codes goes to HotKeyRecorder, which
 * checks it against the other slot and the hotkey service before it writes to AppSettings and
 * calls the menu callback. Starting a recording releases the slot's own registration; a final key,
 * stop(), hiding the row or destroying the recorder registers the stored shortcut again. The fake
 * service keeps its registrations in a map, with 1 for capture and 2 for recapture, and lets a
 * test play another application that holds a combination.
 */
#include "platform/fake/fake_hotkey_service.h"
#include "settings/hotkey_manager.h"
#include "settings/hotkey_recorder.h"
#include "settings/hotkey_recorder_widget.h"
#include "settings/qt_key_codes.h"
#include "settings/settings_reset.h"
#include "settings_test_support.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace glimso;

namespace {

// Equals 6144, the modifiers of the default capture shortcut. With the command bit added it is
// 6400, those of the default recapture shortcut.
constexpr uint32_t ctrlAlt = ModifierBits::control | ModifierBits::option;

// Builds a press in the form the recorder takes: the bit mask is spread over one flag per
// modifier, and the characters are those of the key without modifiers, so Ctrl+Alt+K is passed as
// "k" with control and option set.
KeyPress key(uint32_t code, const char* characters, uint32_t modifiers = 0)
{
    KeyPress k;
    k.keyCode = code;
    k.charactersIgnoringModifiers = QString::fromUtf8(characters);
    k.control = modifiers & ModifierBits::control;
    k.option = modifiers & ModifierBits::option;
    k.command = modifiers & ModifierBits::command;
    k.shift = modifiers & ModifierBits::shift;
    return k;
}
// Escape reaches the recorder as an ordinary press, so it is the recorder and not its caller that
// ends the recording on it.
const KeyPress escape = key(53, "\x1b");

// Glimso as launched: both shortcuts registered, then a recorder for one slot.
struct Recording : testing::Test {
    // The body runs after the members below are initialized, so settings already holds the default
    // shortcuts registered here.
    Recording()
    {
        manager.registerHotKey(settings->hotKey(), HotKeySlot::capture);
        manager.registerHotKey(settings->recaptureHotKey(), HotKeySlot::recapture);
    }
    // Returns a copy, so call it again after each step; a kept result does not follow later
    // registrations.
    std::map<uint32_t, FakeHotKeyService::Combo> registered() const { return service.registered(); }

    // The order of these members matters: settings is opened from temp, and manager keeps working
    // with service. Members are built from top to bottom and destroyed in reverse, so each one
    // outlives what depends on it.
    TempSettings temp;
    std::unique_ptr<AppSettings> settings = temp.open();
    FakeHotKeyService service;
    HotKeyManager manager{service};
    int menuUpdates = 0;
};

} // namespace

TEST_F(Recording, KeyPressesWhileRecording)
{
    const HotKeyCombo ctrlAltP = HotKeyCombo::defaultCapture();
    const struct Case {
        const char* name;
        // An empty optional stands for a key that has no stored code, which is what storedKey
        // gives for Print.
        std::vector<std::optional<KeyPress>> presses;
        bool heldElsewhere; // Ctrl+Alt+K belongs to another application
        bool stillRecording;
        QString error;
        HotKeyCombo stored;
        int menuUpdates;
    } cases[] = {
        {"a letter alone asks for a modifier", {key(35, "p")}, false, true,
         "Use Ctrl, Alt or Super with a key", ctrlAltP, 0},
        {"Shift is not enough", {key(35, "p", ModifierBits::shift)}, false, true,
         "Use Ctrl, Alt or Super with a key", ctrlAltP, 0},
        {"a key without a stored code", {std::nullopt}, false, true,
         "This key cannot be part of a shortcut", ctrlAltP, 0},
        {"Escape ends with nothing changed", {escape}, false, false, {}, ctrlAltP, 0},
        {"Escape after a hint keeps the hint", {key(35, "p"), escape}, false, false,
         "Use Ctrl, Alt or Super with a key", ctrlAltP, 0},
        {"the other slot's shortcut", {key(35, "p", ctrlAlt | ModifierBits::command)}, false, false,
         "Ctrl+Alt+Super+P is already used by Glimso", ctrlAltP, 0},
        {"held by another application", {key(40, "k", ctrlAlt)}, true, false,
         "Ctrl+Alt+K is used by another app", ctrlAltP, 0},
        {"a free shortcut is stored", {key(40, "k", ctrlAlt)}, false, false, {},
         HotKeyCombo{40, ctrlAlt, "K"}, 1},
        {"a function key alone", {key(96, "")}, false, false, {}, HotKeyCombo{96, 0, "F5"}, 1},
        {"a hint, then a good key", {key(35, "p"), key(21, "4", ctrlAlt | ModifierBits::shift)}, false,
         false, {}, HotKeyCombo{21, ctrlAlt | ModifierBits::shift, "4"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so the shortcut that the previous case may have stored is
        // put back in the settings and in the service.
        settings->setHotKey(ctrlAltP);
        manager.registerHotKey(ctrlAltP, HotKeySlot::capture);
        // Freeing the combination matters as much as holding it: the case right after the held one
        // expects to store the same Ctrl+Alt+K.
        if (c.heldElsewhere)
            service.holdByOtherApplication(40, ctrlAlt);
        else
            service.releaseByOtherApplication(40, ctrlAlt);
        int updates = 0;
        // The callback counts stored changes only, so a hint, a refusal and Escape leave the count
        // at 0.
        HotKeyRecorder recorder(*settings, manager, HotKeySlot::capture, [&] { ++updates; });

        recorder.start();
        // The slot's own shortcut is free while recording, so pressing it reaches us.
        EXPECT_FALSE(registered().contains(1));
        // The presses go to one recorder in turn. In the last case P alone gives a hint and keeps
        // recording, then Ctrl+Alt+Shift+4 clears the hint and is stored.
        for (const auto& press : c.presses) recorder.handleKeyPress(press);

        EXPECT_EQ(recorder.recording(), c.stillRecording);
        EXPECT_EQ(recorder.error().value_or(QString()), c.error);
        EXPECT_EQ(settings->hotKey(), c.stored);
        EXPECT_EQ(updates, c.menuUpdates);
        EXPECT_EQ(settings->recaptureHotKey(), HotKeyCombo::defaultRecapture());
        // Recording for capture must leave the recapture slot registered throughout. That is also
        // why Ctrl+Alt+Super+P is refused above: 35 with 6400 is what this slot holds.
        EXPECT_EQ(registered().at(2), (FakeHotKeyService::Combo{35, 6400}));
        // Needed for the first three cases, which are still recording with their slot
        // unregistered. For the others the recording is already over, and stopping again must
        // change nothing.
        recorder.stop();
        // Whatever happened, the slot holds its stored shortcut afterwards.
        EXPECT_EQ(registered().at(1), (FakeHotKeyService::Combo{c.stored.keyCode, c.stored.carbonModifiers}));
        EXPECT_FALSE(recorder.taken());
    }
}

TEST_F(Recording, TakenWarningAndResetArrow)
{
    // Another application took Ctrl+Alt+Super+P before Glimso started.
    service.holdByOtherApplication(35, 6400);
    // The fixture registered this shortcut before the other application held it. Registering again
    // makes the attempt fail, and the recorder created next has to show a failure that happened
    // before it existed.
    manager.registerHotKey(settings->recaptureHotKey(), HotKeySlot::recapture);
    HotKeyRecorder recorder(*settings, manager, HotKeySlot::recapture, [] {});
    EXPECT_TRUE(recorder.taken());
    EXPECT_EQ(recorder.message().kind, HotKeyRecorder::MessageKind::taken);
    EXPECT_EQ(recorder.message().text, "This shortcut is already in use by another app. Choose a different one.");
    // The arrow depends on whether the stored shortcut differs from the default, not on whether it
    // works. Here the default itself is taken, so there is nothing to reset to.
    EXPECT_FALSE(recorder.showsReset());
    EXPECT_EQ(recorder.resetToolTip(), "Reset to Ctrl+Alt+Super+P");
    EXPECT_EQ(recorder.buttonTitle(), "Ctrl+Alt+Super+P");

    recorder.start();
    EXPECT_EQ(recorder.message().kind, HotKeyRecorder::MessageKind::none); // not while recording
    EXPECT_EQ(recorder.buttonTitle(), "Type shortcut…");
    // Shift and Super add up to 512 + 256 = 768. The press carries no characters, so the label F5
    // has to come from key code 96.
    recorder.handleKeyPress(key(96, "", ModifierBits::shift | ModifierBits::command));
    EXPECT_FALSE(recorder.taken());
    EXPECT_EQ(recorder.buttonTitle(), "Shift+Super+F5");
    EXPECT_TRUE(recorder.showsReset());
    recorder.start();
    EXPECT_FALSE(recorder.showsReset()); // not while recording
    // Stopping without a press keeps Shift+Super+F5, which the refused reset below must leave in
    // place as well.
    recorder.stop();

    // The arrow goes through the same checks: the default is still held elsewhere.
    recorder.apply(recorder.defaultCombo());
    EXPECT_EQ(recorder.error(), "Ctrl+Alt+Super+P is used by another app");
    EXPECT_EQ(settings->recaptureHotKey(), (HotKeyCombo{96, 768, "F5"}));
    service.releaseByOtherApplication(35, 6400);
    recorder.apply(recorder.defaultCombo());
    // Success also removes the message of the earlier refusal, so the same recorder can be tried
    // again without being recreated.
    EXPECT_FALSE(recorder.error());
    EXPECT_EQ(settings->recaptureHotKey(), HotKeyCombo::defaultRecapture());
    EXPECT_FALSE(recorder.showsReset());
}

TEST(QtKeyCodes, KeysInStoredTerms)
{
    const struct {
        int qtKey;
        Qt::KeyboardModifiers modifiers;
        // Empty for a key that has no code. Zero could not mark that, since 0 is the code of the A
        // key in the second case.
        std::optional<uint32_t> keyCode;
        const char* characters;
    } cases[] = {
        {Qt::Key_P, {}, 35, "p"},
        {Qt::Key_A, {}, 0, "a"},
        {Qt::Key_Exclam, Qt::ShiftModifier, 18, "1"}, // Shift+1 is still the 1 key
        {Qt::Key_Question, Qt::ShiftModifier, 44, "/"},
        {Qt::Key_QuoteLeft, {}, 50, "`"},
        {Qt::Key_F5, {}, 96, ""},
        {Qt::Key_F19, {}, 80, ""},
        {Qt::Key_Backtab, Qt::ShiftModifier, 48, ""},
        {Qt::Key_PageDown, {}, 121, ""},
        {Qt::Key_Escape, {}, 53, ""},
        {Qt::Key_1, Qt::KeypadModifier, 83, "1"},
        {Qt::Key_Print, {}, std::nullopt, ""},
    };
    for (const auto& c : cases) {
        // The modifiers take part in the lookup: the digit 1 is code 83 with the keypad modifier,
        // but 18 on the main row, where Shift turns it into an exclamation mark.
        const auto stored = QtKeyCodes::storedKey(c.qtKey, c.modifiers);
        // This has to be an assertion: it leaves the test on a mismatch, so *c.keyCode below is
        // read only when it holds a value.
        ASSERT_EQ(stored.has_value(), c.keyCode.has_value()) << c.qtKey;
        if (!stored) continue;
        EXPECT_EQ(stored->keyCode, *c.keyCode) << c.qtKey;
        EXPECT_EQ(stored->unshifted, c.characters) << c.qtKey;
    }
    EXPECT_TRUE(QtKeyCodes::isModifierKey(Qt::Key_Meta));
    EXPECT_TRUE(QtKeyCodes::isModifierKey(Qt::Key_Super_L));
    EXPECT_FALSE(QtKeyCodes::isModifierKey(Qt::Key_P));

    // Qt's Meta modifier becomes the command bit, shown as Super, and the lower-case character k
    // becomes the label K.
    const auto press = QtKeyCodes::keyPress(Qt::Key_K, Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    ASSERT_TRUE(press);
    EXPECT_EQ(HotKeyCombo::fromEvent(*press), (HotKeyCombo{40, ctrlAlt | ModifierBits::command, "K"}));
}

TEST_F(Recording, TheWidgetRecordsFromKeyEventsAndGivesTheKeyboardBack)
{
    HotKeyRecorderWidget widget(*settings, manager, HotKeySlot::capture, [this] { ++menuUpdates; });
    // The row is shown for real because hiding it later is part of the test, and a widget that was
    // never shown would not go through being hidden.
    widget.show();
    QPushButton* button = widget.shortcutButton();
    EXPECT_EQ(button->text(), "Ctrl+Alt+P");
    EXPECT_GE(button->minimumWidth(), 110);
    EXPECT_TRUE(widget.resetButton()->isHidden());
    EXPECT_FALSE(button->accessibleName().isEmpty());

    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(widget.recorder().recording());
    EXPECT_EQ(button->text(), "Type shortcut…");
    // While recording, the row itself holds the keyboard grab, not its button, so the key events
    // below are sent to the widget.
    EXPECT_EQ(QWidget::keyboardGrabber(), &widget);

    // Modifiers alone keep it waiting; a plain letter asks for one.
    QTest::keyClick(&widget, Qt::Key_Control, Qt::ControlModifier);
    QTest::keyClick(&widget, Qt::Key_P);
    EXPECT_TRUE(widget.recorder().recording());
    EXPECT_FALSE(widget.messageLabel()->isHidden());
    EXPECT_EQ(widget.messageLabel()->text(), "Use Ctrl, Alt or Super with a key");

    QTest::keyClick(&widget, Qt::Key_K, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_FALSE(widget.recorder().recording());
    // The grab must end together with the recording, or the rest of the application would get no
    // key presses.
    EXPECT_EQ(QWidget::keyboardGrabber(), nullptr);
    EXPECT_EQ(settings->hotKey(), (HotKeyCombo{40, ctrlAlt, "K"}));
    EXPECT_EQ(registered().at(1), (FakeHotKeyService::Combo{40, ctrlAlt}));
    EXPECT_EQ(menuUpdates, 1);
    EXPECT_EQ(button->text(), "Ctrl+Alt+K");
    EXPECT_TRUE(widget.messageLabel()->isHidden());
    EXPECT_FALSE(widget.resetButton()->isHidden());
    EXPECT_EQ(widget.resetButton()->toolTip(), "Reset to Ctrl+Alt+P");

    // Hiding the row (the window closing) while recording registers the shortcut again.
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_FALSE(registered().contains(1));
    // No key was accepted, so the slot returns to Ctrl+Alt+K and the menu callback is not called.
    // The final count of 2 comes from the recorded K and the reset.
    widget.hide();
    EXPECT_FALSE(widget.recorder().recording());
    EXPECT_EQ(QWidget::keyboardGrabber(), nullptr);
    EXPECT_EQ(registered().at(1), (FakeHotKeyService::Combo{40, ctrlAlt}));

    widget.show();
    // The arrow stores the default at once, without a recording, and then hides because nothing is
    // left to reset.
    widget.resetButton()->click();
    EXPECT_EQ(settings->hotKey(), HotKeyCombo::defaultCapture());
    EXPECT_TRUE(widget.resetButton()->isHidden());
    EXPECT_EQ(menuUpdates, 2);
}

namespace {

// A child added last goes last, after the row's own destructor has run: what still calls
// into the row from outside at that point would find a plain QWidget.
struct LastChild : QWidget {
    // Passing row as the parent makes the row own this object, so nobody else may delete it.
    LastChild(QWidget* row, std::function<void()> check) : QWidget(row), check(std::move(check)) {}
    // Qt deletes child widgets in the base class destructor, in the order they were added, so the
    // check runs when the derived part of the row is already gone.
    ~LastChild() override { check(); }
    std::function<void()> check;
};

} // namespace

TEST_F(Recording, NothingFromOutsideReachesTheRowOnceItIsGoingAway)
{
    // Created with new because the test needs to choose the moment of destruction. The row has to
    // be recording by then, the state in which it has the most to undo.
    auto* widget = new HotKeyRecorderWidget(*settings, manager, HotKeySlot::capture, [] {});
    widget->show();
    QTest::mouseClick(widget->shortcutButton(), Qt::LeftButton);
    ASSERT_TRUE(widget->recorder().recording());
    // Kept as a plain QObject pointer because that is all the row still is when the check runs;
    // disconnect() needs no more.
    QObject* row = widget;
    bool applicationStillCalls = false;
    bool storeStillCalls = false;
    // Owned by the row, so it is not deleted here. The lambda refers to local variables, which are
    // still alive because the row is deleted before the test ends.
    new LastChild(widget, [&] {
        // disconnect() tells whether there was anything to cut.
        applicationStillCalls = QObject::disconnect(qApp, nullptr, row, nullptr);
        // A connection left on either the settings or the manager is enough to set the flag, as
        // both can outlive the row.
        storeStillCalls = QObject::disconnect(settings.get(), nullptr, row, nullptr) ||
                          QObject::disconnect(&manager, nullptr, row, nullptr);
    });
    delete widget;
    EXPECT_FALSE(applicationStillCalls);
    EXPECT_FALSE(storeStillCalls);
    // Going away while recording gave the slot its shortcut back.
    EXPECT_EQ(registered().at(1), (FakeHotKeyService::Combo{35, ctrlAlt}));
}

// A recorder going away while recording registers its shortcut again; it says nothing more
// about itself, even when that registration fails, since whoever listens may be going too.
TEST_F(Recording, ARecorderGoingAwaySaysNothing)
{
    auto recorder = std::make_unique<HotKeyRecorder>(*settings, manager, HotKeySlot::capture, [] {});
    recorder->start();
    // While recording, the slot's shortcut is registered to nobody, so another application can
    // take it. The registration made on destruction is then bound to fail.
    service.holdByOtherApplication(35, ctrlAlt);
    int announcements = 0;
    // Connected after start(), so the announcement of the recording itself is not counted, only
    // what comes with the destruction.
    QObject::connect(recorder.get(), &HotKeyRecorder::stateChanged, [&] { ++announcements; });
    recorder.reset();
    EXPECT_EQ(announcements, 0);
    // Proves that the registration was tried and failed. Without this, a recorder that skipped it
    // would also have announced nothing.
    EXPECT_TRUE(manager.isFailed(HotKeySlot::capture));
}

// A refused shortcut's message holds only while what it says is true: every change of
// either slot, from the other row, a reset or the settings file, checks it again.
TEST_F(Recording, ARefusalIsShownOnlyWhileItHolds)
{
    // Each case first gets this shortcut refused, for one of two reasons: Glimso's other slot has
    // it, or another application holds it. The change that follows either ends that reason or
    // leaves it true.
    const HotKeyCombo ctrlShiftS{1, ModifierBits::control | ModifierBits::shift, "S"};
    const HotKeyCombo ctrlAltF6{97, ctrlAlt, "F6"};
    const struct Case {
        const char* name;
        bool heldElsewhere; // Ctrl+Shift+S belongs to another application at first
        std::function<void(Recording&)> change;
        QString error;
    } cases[] = {
        {"the other slot moves away", false, [&](Recording& t) { t.settings->setRecaptureHotKey(ctrlAltF6); },
         {}},
        {"the other slot is reset", false,
         [](Recording& t) { t.settings->setRecaptureHotKey(HotKeyCombo::defaultRecapture()); }, {}},
        {"Reset All Settings", false, [](Recording& t) { SettingsReset::resetAll(*t.settings, &t.manager, {}); },
         {}},
        {"the settings file changes the other slot", false,
         [&](Recording& t) {
             // A second store on the same file plays the part of an outside edit; the recorder can
             // learn of it only once its own store reloads.
             t.temp.open()->setRecaptureHotKey(ctrlAltF6);
             t.settings->reload();
         },
         {}},
        {"another setting changes", false, [](Recording& t) { t.settings->setSnapToEdges(true); },
         "Ctrl+Shift+S is already used by Glimso"},
        {"this slot changes", false, [&](Recording& t) { t.settings->setHotKey(ctrlAltF6); },
         "Ctrl+Shift+S is already used by Glimso"},
        {"held elsewhere, another setting changes", true, [](Recording& t) { t.settings->setSnapToEdges(true); },
         "Ctrl+Shift+S is used by another app"},
        {"held elsewhere, then Glimso's other slot takes it", true,
         [&](Recording& t) {
             // The reason given was another application, and that is no longer true. The message
             // is expected to vanish, not to turn into the one about Glimso's other slot.
             t.service.releaseByOtherApplication(1, ctrlShiftS.carbonModifiers);
             t.settings->setRecaptureHotKey(ctrlShiftS);
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings->setHotKey(HotKeyCombo::defaultCapture());
        // Sets up the reason for the refusal: either the other slot stores Ctrl+Shift+S, or it
        // keeps its default and the other application holds the combination instead.
        settings->setRecaptureHotKey(c.heldElsewhere ? HotKeyCombo::defaultRecapture() : ctrlShiftS);
        if (c.heldElsewhere)
            service.holdByOtherApplication(1, ctrlShiftS.carbonModifiers);
        else
            service.releaseByOtherApplication(1, ctrlShiftS.carbonModifiers);
        HotKeyRecorder recorder(*settings, manager, HotKeySlot::capture, [] {});
        int shown = 0;
        QObject::connect(&recorder, &HotKeyRecorder::stateChanged, [&] { ++shown; });
        recorder.apply(ctrlShiftS);
        // Without a refusal to begin with, the cases that expect no message would pass without
        // testing anything.
        ASSERT_TRUE(recorder.error());
        // Starts the count again, so that announcements made by the refusal itself are not taken
        // for a reaction to the change.
        shown = 0;

        c.change(*this);
        EXPECT_EQ(recorder.error().value_or(QString()), c.error);
        EXPECT_EQ(recorder.message().kind,
                  c.error.isEmpty() ? HotKeyRecorder::MessageKind::none : HotKeyRecorder::MessageKind::error);
        // Only a message that went away has to be announced. Where it still holds, the row already
        // shows the right text, and no signal is required.
        if (c.error.isEmpty()) EXPECT_GT(shown, 0); // the row redraws
    }
}

// Both rows of the window: the red line of one goes when the other row's reset arrow makes
// it untrue.
TEST_F(Recording, TheOtherRowsResetClearsThisRowsRefusal)
{
    const HotKeyCombo ctrlShiftS{1, ModifierBits::control | ModifierBits::shift, "S"};
    // The other row needs a shortcut that is not its default: that makes this row's attempt a
    // conflict and gives the other row a reset arrow to click.
    settings->setRecaptureHotKey(ctrlShiftS);
    manager.registerHotKey(ctrlShiftS, HotKeySlot::recapture);
    HotKeyRecorderWidget capture(*settings, manager, HotKeySlot::capture, [] {});
    HotKeyRecorderWidget recapture(*settings, manager, HotKeySlot::recapture, [] {});
    capture.show();
    recapture.show();

    QTest::mouseClick(capture.shortcutButton(), Qt::LeftButton);
    QTest::keyClick(&capture, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_FALSE(capture.messageLabel()->isHidden());
    EXPECT_EQ(capture.messageLabel()->text(), "Ctrl+Shift+S is already used by Glimso");

    // The two rows do not know each other. The change reaches the first one through the settings
    // and the manager they share.
    recapture.resetButton()->click();
    EXPECT_EQ(settings->recaptureHotKey(), HotKeyCombo::defaultRecapture());
    EXPECT_TRUE(capture.messageLabel()->isHidden());
    // The label's text has to be emptied as well as hidden, so no outdated refusal is left in it.
    EXPECT_EQ(capture.messageLabel()->text(), QString());
}

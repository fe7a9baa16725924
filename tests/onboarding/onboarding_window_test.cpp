// The onboarding window: its identity, the live cards, the buttons Return presses, and
// which ways of closing it mark the onboarding completed.
#include "app/translation_test_support.h"
#include "core/button_room.h"
#include "onboarding/onboarding_state.h"
#include "onboarding/onboarding_window.h"
#include "onboarding/permission_card.h"
#include "platform/fake/fake_accessibility_switch.h"
#include "platform/fake/fake_capture_access.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace glimso;

namespace {

// The order of the members matters. The path in state is built from dir, and the window is
// declared last so that it is destroyed first, while the fakes whose addresses it was given still
// exist. Each Window has its own temporary folder, so no test sees the completed mark of another.
struct Window {
    QTemporaryDir dir;
    QString state = dir.filePath("Glimso/onboarding.json");
    FakeCaptureAccess capture;
    FakeAccessibilitySwitch accessibility;
    int restarts = 0;
    std::unique_ptr<OnboardingWindow> window;

    // The argument has three cases: true for switched on, false for switched off, and nullopt for
    // a state that is not known. It is set on the fake before the window is built.
    explicit Window(std::optional<bool> accessibilityOn)
    {
        accessibility.state = accessibilityOn;
        window = std::make_unique<OnboardingWindow>(PermissionMonitor::Services{&capture, &accessibility, {}},
                                                    [] { return QStringLiteral("Ctrl+Alt+P"); }, state);
        // Counts the requests instead of restarting anything. The lambda holds this, so a Window
        // has to stay where it was constructed.
        window->onRestart = [this] { ++restarts; };
    }
    // Asks the stored state at the path, not the window, so it shows what a later start would
    // find.
    bool completed() const { return OnboardingState::completed(state); }
};

} // namespace

TEST(OnboardingWindow, IsTheWelcomeWindowWithItsRoleAndSize)
{
    Window w(false);
    w.window->present();
    EXPECT_EQ(w.window->windowTitle(), "Welcome to Glimso");
    EXPECT_EQ(w.window->windowRole(), "onboarding");
    EXPECT_EQ(w.window->width(), 560);
    EXPECT_GE(w.window->height(), 520);
    EXPECT_TRUE(w.window->monitor().monitoring());
    // Every button can be found by its name.
    for (QPushButton* button : w.window->findChildren<QPushButton*>())
        if (button->isVisibleTo(w.window.get()))
            EXPECT_FALSE(button->accessibleName().isEmpty()) << button->text().toStdString();
    // The thing to do first has the keyboard.
    EXPECT_EQ(w.window->focusWidget(), w.window->accessibilityCard()->actionButton());
    w.window->close();
    // The window object outlives its closing because the fixture owns it, so its monitor can still
    // be asked here.
    EXPECT_FALSE(w.window->monitor().monitoring());
}

TEST(OnboardingWindow, TurnOnSwitchesAccessibilityOnAndTheWindowFollows)
{
    Window w(false);
    w.window->present();
    QPushButton* turnOn = w.window->accessibilityCard()->actionButton();
    ASSERT_TRUE(turnOn->isVisibleTo(w.window.get()));
    EXPECT_EQ(turnOn->text(), "Turn On");
    EXPECT_EQ(w.window->closeButton()->text(), "Later");
    // While the permission is missing, "Later" is not the default button, so it isn't marked as
    // the one for Return to press.
    EXPECT_FALSE(w.window->closeButton()->isDefault());

    // Nothing waits after the click: the card, the footer and the buttons must all have followed
    // by the time it returns.
    QTest::mouseClick(turnOn, Qt::LeftButton);
    EXPECT_EQ(w.accessibility.enableRequests, 1);
    EXPECT_EQ(w.window->accessibilityCard()->view().statusText, "Granted");
    // The pointer taken before the click is used again, so the card has to hide this button, not
    // delete it.
    EXPECT_FALSE(turnOn->isVisibleTo(w.window.get()));
    EXPECT_EQ(w.window->view().footerText, "All set. Press Ctrl+Alt+P to capture.");
    EXPECT_EQ(w.window->closeButton()->text(), "Done");
    EXPECT_TRUE(w.window->closeButton()->isDefault());

    // Return presses "Done": completed, closed, no longer monitoring.
    QTest::keyClick(w.window.get(), Qt::Key_Return);
    EXPECT_FALSE(w.window->isVisible());
    EXPECT_TRUE(w.completed());
    EXPECT_FALSE(w.window->monitor().monitoring());
}

TEST(OnboardingWindow, ARefusedTurnOnIsSaidOnTheCard)
{
    Window w(false);
    // The fake now turns the request down, so the card has to keep its status and explain the
    // failure in its detail text.
    w.accessibility.refuses = true;
    w.window->present();
    QTest::mouseClick(w.window->accessibilityCard()->actionButton(), Qt::LeftButton);
    EXPECT_EQ(w.window->accessibilityCard()->view().statusText, "Not granted");
    EXPECT_TRUE(w.window->accessibilityCard()->view().detail.contains("could not turn it on"));
}

TEST(OnboardingWindow, ClosingMarksTheOnboardingCompletedAsItShould)
{
    // Way::closeButton is closing the window itself, with close(). The button that closeButton()
    // returns, "Later" or "Done", is Way::laterOrDone.
    enum class Way { closeButton, escape, laterOrDone };
    const struct {
        Way way;
        std::optional<bool> accessibilityOn;
        bool completed;
    } rows[] = {
        {Way::closeButton, false, false}, // a permission missing: asks again next time
        {Way::escape, false, false},
        {Way::laterOrDone, false, true}, // "Later"
        {Way::closeButton, true, true},  // all granted
        {Way::escape, true, true},
        {Way::laterOrDone, true, true},  // "Done"
        {Way::closeButton, std::nullopt, false},
    };
    for (const auto& row : rows) {
        // A new Window for each row starts with no completed mark, so a row that sets it cannot
        // make the next one pass.
        Window w(row.accessibilityOn);
        w.window->present();
        switch (row.way) {
        case Way::closeButton: w.window->close(); break;
        case Way::escape: QTest::keyClick(w.window.get(), Qt::Key_Escape); break;
        case Way::laterOrDone: QTest::mouseClick(w.window->closeButton(), Qt::LeftButton); break;
        }
        // The index of the row, for the failure message: the first "Later" row gives 2. It works
        // only because row is a reference into the array; a copy would have an unrelated address.
        const int line = int(&row - rows);
        EXPECT_FALSE(w.window->isVisible()) << line;
        EXPECT_FALSE(w.window->monitor().monitoring()) << line;
        EXPECT_EQ(w.completed(), row.completed) << line;
    }
}

TEST(OnboardingWindow, RestartHasCtrlRAndReturnOnlyWhenARestartIsNeeded)
{
    Window w(true);
    w.window->present();
    EXPECT_EQ(w.window->restartButton()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_R));
    // The button works even while no restart is needed; only its being the default depends on the
    // status.
    QTest::mouseClick(w.window->restartButton(), Qt::LeftButton);
    EXPECT_EQ(w.restarts, 1);

    w.capture.allowed = false; // granted in the desktop, in effect after a restart
    w.capture.titlesReadable = true;
    // Reads the changed fakes at once, so the test need not wait for the monitor to notice them.
    w.window->monitor().refresh();
    EXPECT_TRUE(w.window->restartButton()->isDefault());
    EXPECT_FALSE(w.window->closeButton()->isDefault());
    EXPECT_EQ(w.window->view().footerText, "Permission granted. Restart Glimso to activate it.");
    QTest::keyClick(w.window.get(), Qt::Key_Return);
    // One from the click above and one from Return. The window stays open because the callback
    // only counts.
    EXPECT_EQ(w.restarts, 2);
    EXPECT_TRUE(w.window->isVisible());
}

TEST(OnboardingWindow, OpenedAgainItShowsFreshStatuses)
{
    Window w(false);
    w.window->present();
    w.window->close();
    // Changed while the monitor is stopped, so only present() can bring the new status to the
    // card.
    w.accessibility.state = true; // turned on elsewhere meanwhile
    w.window->present();
    EXPECT_EQ(w.window->accessibilityCard()->view().statusText, "Granted");
    EXPECT_TRUE(w.window->monitor().monitoring());
}

// "Glimso'yu Yeniden Başlat" touched its button's border.
TEST(OnboardingWindow, FooterButtonsLeaveRoomAroundTheirTextInEveryLanguage)
{
    for (const char* language : {"en", "tr"}) {
        SCOPED_TRACE(language);
        // Declared before the Window, so the language is set when the window makes its texts and
        // is destroyed after it.
        InterfaceLanguage interface(QString::fromLatin1(language));
        Window w(false);
        w.window->present();
        // The room is the button's width less its text's, and must hold the inset on both sides:
        // with an inset of 10, a text 100 wide would need a button of at least 120.
        for (const QPushButton* button : {w.window->restartButton(), w.window->closeButton()})
            EXPECT_GE(button->width() - button->fontMetrics().horizontalAdvance(button->text()),
                      2 * ButtonRoom::kTextInset)
                << button->text().toStdString();
        // Proves that the language took effect; otherwise the loop could measure the English texts
        // twice and still pass.
        if (QString(language) == "tr") EXPECT_EQ(w.window->restartButton()->text(), "Glimso'yu Yeniden Başlat");
        w.window->close();
    }
}

// The window could not be moved by its background.
TEST(OnboardingWindow, DraggingTheBackgroundMovesTheWindow)
{
    Window w(false);
    w.window->present();
    // A press, a drag and a release over `widget`, the pointer's screen positions given.
    const auto drag = [](QWidget* widget, QPoint from, QPoint to) {
        // The local position is worked out anew for each event, because the window may have moved
        // under the pointer since the last one.
        const auto send = [widget](QEvent::Type type, QPoint global, Qt::MouseButton button, Qt::MouseButtons held) {
            QMouseEvent event(type, QPointF(widget->mapFromGlobal(global)), QPointF(global), button, held, Qt::NoModifier);
            // The event goes straight to the widget, with no search for what lies under the
            // pointer.
            QApplication::sendEvent(widget, &event);
        };
        send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        // A stop halfway, at (20, 15) for a drag of (40, 30). A window that added the whole
        // distance from the press at every move would end at (60, 45), not (40, 30).
        send(QEvent::MouseMove, from + (to - from) / 2, Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    };
    // The window's own background, and a card's.
    for (QWidget* ground : {static_cast<QWidget*>(w.window.get()), static_cast<QWidget*>(w.window->screenRecordingCard())}) {
        // Read again for each widget, since the drag before has already moved the window.
        const QPoint start = w.window->pos();
        const QPoint at = ground->mapToGlobal(QPoint(6, 6));
        drag(ground, at, at + QPoint(40, 30));
        EXPECT_EQ(w.window->pos(), start + QPoint(40, 30)) << ground->metaObject()->className();
    }
    // A button is pressed, not dragged.
    QPushButton* later = w.window->closeButton();
    const QPoint start = w.window->pos();
    const QPoint at = later->mapToGlobal(QPoint(4, 4));
    // The same gesture, starting inside the button, must leave the window where it was.
    drag(later, at, at + QPoint(60, 40));
    EXPECT_EQ(w.window->pos(), start);
}

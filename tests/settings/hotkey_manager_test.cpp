/*
 * Runs the hotkey manager against a fake service that stands in for the desktop's shortcut
 * registration. Registering a slot passes its combination to the service under the slot's id, and
 * the outcome is readable as a failed mark and announced through statusChanged. Presses travel the
 * other way: the service reports an id, possibly from another thread, the manager posts it to the
 * Qt event loop, and a signal for the matching slot comes out. Tests therefore have to run the
 * posted events before they look at the recorded presses.
 */
#include "platform/fake/fake_hotkey_service.h"
#include "settings/hotkey_manager.h"

#include <QCoreApplication>
#include <QThread>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

using namespace glimso;

namespace {

// Records the manager's signals in the order they arrive. The manager keeps using the service, so
// the service is declared first and destroyed last.
class HotKeyManagerTest : public testing::Test {
protected:
    HotKeyManagerTest()
    {
        // These connections have no receiver object, so the lambdas run directly in whichever
        // thread emits the signal. That is what makes the recorded thread meaningful: a queued
        // connection would hide an emission from the wrong thread.
        QObject::connect(&manager, &HotKeyManager::statusChanged, [this] { ++statusChanges; });
        QObject::connect(&manager, &HotKeyManager::capturePressed, [this] {
            presses.push_back("capture");
            threads.push_back(QThread::currentThread());
        });
        QObject::connect(&manager, &HotKeyManager::recapturePressed, [this] {
            presses.push_back("recapture");
            threads.push_back(QThread::currentThread());
        });
    }

    // Delivers what has been posted so far and returns, so a test needs no running loop and no
    // waiting.
    static void runEventLoop() { QCoreApplication::sendPostedEvents(); }

    FakeHotKeyService service;
    HotKeyManager manager{service};
    int statusChanges = 0;
    std::vector<std::string> presses;
    std::vector<QThread*> threads;
};

const HotKeyCombo ctrlAltP = HotKeyCombo::defaultCapture();
const HotKeyCombo ctrlAltSuperP = HotKeyCombo::defaultRecapture();
// Differs from the two defaults in its key, so a press of it cannot be mistaken for one of theirs.
const HotKeyCombo ctrlAlt4{21, ModifierBits::control | ModifierBits::option, "4"};

} // namespace

TEST_F(HotKeyManagerTest, NothingFailsBeforeAnyRegistration)
{
    EXPECT_FALSE(manager.isFailed(HotKeySlot::capture));
    EXPECT_FALSE(manager.isFailed(HotKeySlot::recapture));
    EXPECT_FALSE(service.handlerInstalled());
    EXPECT_EQ(manager.statusChangedName, std::string("GlimsoHotKeyStatusChanged"));
}

TEST_F(HotKeyManagerTest, RegistersBothSlotsUnderTheirIdsAndInstallsTheHandlerOnce)
{
    EXPECT_TRUE(manager.registerHotKey(ctrlAltP, HotKeySlot::capture));
    EXPECT_TRUE(manager.registerHotKey(ctrlAltSuperP, HotKeySlot::recapture));

    const auto registered = service.registered();
    ASSERT_EQ(registered.size(), 2u);
    // The capture slot is id 1 and the recapture slot id 2; other tests look combinations up by
    // these numbers.
    EXPECT_EQ(registered.at(1), (FakeHotKeyService::Combo{35, 6144}));
    EXPECT_EQ(registered.at(2), (FakeHotKeyService::Combo{35, 6400}));
    EXPECT_EQ(service.handlerInstallCount(), 1);
    // A successful registration is announced too, not just a failure, so two registrations give
    // two changes.
    EXPECT_EQ(statusChanges, 2);
    EXPECT_TRUE(manager.status().empty());
}

TEST_F(HotKeyManagerTest, HeldCombinationFailsAndLeavesTheSlotEmpty)
{
    ASSERT_TRUE(manager.registerHotKey(ctrlAlt4, HotKeySlot::capture));
    service.holdByOtherApplication(35, 6144);

    // The slot's old combination is released before the new one is tried and is not put back on
    // failure. A caller that wants to keep the old shortcut has to register it again.
    EXPECT_FALSE(manager.registerHotKey(ctrlAltP, HotKeySlot::capture));
    EXPECT_TRUE(manager.isFailed(HotKeySlot::capture));
    EXPECT_FALSE(manager.isFailed(HotKeySlot::recapture));
    // One change for the first success and one for the refusal.
    EXPECT_EQ(statusChanges, 2);
    EXPECT_TRUE(service.registered().empty()); // the old Ctrl+Alt+4 is gone too
    EXPECT_FALSE(service.press(21, ctrlAlt4.carbonModifiers));

    // A later success clears the failed mark and announces it again.
    service.releaseByOtherApplication(35, 6144);
    EXPECT_TRUE(manager.registerHotKey(ctrlAltP, HotKeySlot::capture));
    EXPECT_FALSE(manager.isFailed(HotKeySlot::capture));
    EXPECT_EQ(statusChanges, 3);
}

// A desktop that asks the user before binding answers after the registration returned.
TEST_F(HotKeyManagerTest, ALaterRefusalMarksTheSlotFailed)
{
    ASSERT_TRUE(manager.registerHotKey(ctrlAltP, HotKeySlot::capture));
    ASSERT_TRUE(manager.registerHotKey(ctrlAltSuperP, HotKeySlot::recapture));
    // The refusal names the slot by id and comes after both registrations returned true, so a true
    // result is not final. It is the third status change.
    ASSERT_TRUE(service.refuseLater(static_cast<uint32_t>(HotKeySlot::recapture)));
    EXPECT_TRUE(manager.isFailed(HotKeySlot::recapture));
    EXPECT_FALSE(manager.isFailed(HotKeySlot::capture));
    EXPECT_EQ(statusChanges, 3) << "the menu hears of it";
}

TEST_F(HotKeyManagerTest, RegisteringASlotAgainKeepsOnlyTheLastCombination)
{
    ASSERT_TRUE(manager.registerHotKey(ctrlAltP, HotKeySlot::capture));
    ASSERT_TRUE(manager.registerHotKey(ctrlAlt4, HotKeySlot::capture));

    // A press of a combination that is no longer registered returns false and posts nothing, which
    // is why only one capture is recorded below.
    EXPECT_FALSE(service.press(35, ctrlAltP.carbonModifiers));
    EXPECT_TRUE(service.press(21, ctrlAlt4.carbonModifiers));
    runEventLoop();
    EXPECT_EQ(presses, std::vector<std::string>{"capture"});
}

TEST_F(HotKeyManagerTest, UnregisterRemovesOnlyThatSlot)
{
    ASSERT_TRUE(manager.registerHotKey(ctrlAltP, HotKeySlot::capture));
    ASSERT_TRUE(manager.registerHotKey(ctrlAltSuperP, HotKeySlot::recapture));
    manager.unregister(HotKeySlot::capture);
    manager.unregister(HotKeySlot::capture); // nothing left to remove

    const auto registered = service.registered();
    ASSERT_EQ(registered.size(), 1u);
    EXPECT_TRUE(registered.contains(2));
}

TEST_F(HotKeyManagerTest, PressesArriveThroughTheEventLoopOnTheMainThread)
{
    ASSERT_TRUE(manager.registerHotKey(ctrlAltP, HotKeySlot::capture));
    ASSERT_TRUE(manager.registerHotKey(ctrlAltSuperP, HotKeySlot::recapture));

    std::thread systemThread([this] {
        service.press(35, 6400);
        service.press(35, 6144);
        // Id 7 belongs to no slot and accounts for the second "capture" in the expected list.
        service.pressId(7); // any id but the recapture slot's starts a capture
    });
    // Joining first means the three presses are already posted when the vector is read, so an
    // empty vector shows that nothing was emitted from the system thread.
    systemThread.join();
    EXPECT_TRUE(presses.empty()); // only forwarded so far

    runEventLoop();
    EXPECT_EQ(presses, (std::vector<std::string>{"recapture", "capture", "capture"}));
    for (QThread* thread : threads)
        EXPECT_EQ(thread, QCoreApplication::instance()->thread());
}

TEST(HotKeyManagerLifetimeTest, PressAfterTheManagerIsGoneIsDropped)
{
    FakeHotKeyService service;
    {
        HotKeyManager manager(service);
        ASSERT_TRUE(manager.registerHotKey(HotKeyCombo::defaultCapture(), HotKeySlot::capture));
        // The manager is destroyed with this press still pending, and the one after the block
        // arrives when it no longer exists. Neither may reach the dead object when the posted
        // events run at the end.
        service.press(35, 6144); // posted, never delivered
    }
    EXPECT_TRUE(service.press(35, 6144));
    QCoreApplication::sendPostedEvents();
}

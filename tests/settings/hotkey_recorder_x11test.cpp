/*
 * Repeats the recorder's main promises against a real X server, where shortcuts are passive key
 * grabs and another client can own one. The fixture builds connection, service, manager and
 * settings in that order and registers both shortcuts; a second client plays the other
 * applications. The first test feeds a press directly to the recorder, the second sends real key
 * events through the widget's keyboard grab. Whether a combination is taken is found out by trying
 * to grab it from yet another client.
 */
#include "platform/x11/x11_connection.h"
#include "platform/x11/x11_hotkey_service.h"
#include "platform/x11_test_support.h"
#include "settings/app_settings.h"
#include "settings/hotkey_manager.h"
#include "settings/hotkey_recorder.h"
#include "settings/hotkey_recorder_widget.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWindow>

using namespace glimso;
using namespace glimso::x11test;

namespace {

// Ctrl+Alt as the X server knows it. The stored form of the same modifiers is 6144, so the two
// must not be mixed: grabs take this mask, settings and presses take the other.
constexpr uint16_t xCtrlAlt = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1;

// Glimso's shortcuts on a connection of their own, as at launch, and another client that
// stands for the other applications of the desktop.
struct RecorderOnX11 : testing::Test {
    void SetUp() override
    {
        connection = X11Connection::open();
        // A fatal failure in SetUp skips the test body, but TearDown still runs; resetting the
        // empty pointers there does no harm.
        ASSERT_TRUE(connection) << "no X server: run inside scripts/x11-session";
        service = std::make_unique<X11HotKeyService>(connection);
        manager = std::make_unique<HotKeyManager>(*service);
        settings = std::make_unique<AppSettings>(AppSettings::openDomain(dir.filePath("Glimso.conf")));
        ASSERT_TRUE(manager->registerHotKey(settings->hotKey(), HotKeySlot::capture));
        ASSERT_TRUE(manager->registerHotKey(settings->recaptureHotKey(), HotKeySlot::recapture));
    }
    void TearDown() override
    {
        // The manager refers to the service, so it has to go first.
        manager.reset();
        service.reset();
    }
    // Whether anyone holds the combination: another client cannot grab it then.
    bool held(uint32_t keySym, uint16_t modifiers)
    {
        // The probe has to be a client of its own, since X refuses a grab only when a different
        // client holds the same key and modifiers.
        TestClient probe;
        const xcb_keycode_t k = probe.keyCodeFor(keySym);
        if (!probe.grabKey(k, modifiers)) return true;
        // A successful probe now owns the combination itself and gives it back, so that asking
        // does not change the answer for whoever comes next.
        probe.ungrabKey(k, modifiers);
        return false;
    }

    QTemporaryDir dir;
    std::shared_ptr<X11Connection> connection;
    std::unique_ptr<X11HotKeyService> service;
    std::unique_ptr<HotKeyManager> manager;
    std::unique_ptr<AppSettings> settings;
    TestClient other;
};

} // namespace

TEST_F(RecorderOnX11, AShortcutAnotherClientHoldsIsRefusedAndTheOldOneStays)
{
    ASSERT_TRUE(other.grabKey(other.keyCodeFor(XK_k), xCtrlAlt));
    HotKeyRecorder recorder(*settings, *manager, HotKeySlot::capture, [] {});
    recorder.start();
    EXPECT_FALSE(held(XK_p, xCtrlAlt)); // free while recording

    KeyPress ctrlAltK;
    ctrlAltK.keyCode = 40;
    ctrlAltK.control = ctrlAltK.option = true;
    ctrlAltK.charactersIgnoringModifiers = "k";
    recorder.handleKeyPress(ctrlAltK);

    EXPECT_FALSE(recorder.recording());
    EXPECT_EQ(recorder.error(), "Ctrl+Alt+K is used by another app");
    EXPECT_EQ(settings->hotKey(), HotKeyCombo::defaultCapture());
    // The refused attempt emptied the slot, but registering the old shortcut again succeeded, and
    // the mark reflects that last result.
    EXPECT_FALSE(manager->isFailed(HotKeySlot::capture));
    EXPECT_TRUE(held(XK_p, xCtrlAlt));
}

TEST_F(RecorderOnX11, RecordingHoldsTheKeyboardSoHeldCombinationsReachIt)
{
    // Another client's passive grab would take Ctrl+Alt+J from any focused window.
    ASSERT_TRUE(other.grabKey(other.keyCodeFor(XK_j), xCtrlAlt));
    HotKeyRecorderWidget row(*settings, *manager, HotKeySlot::capture, [] {});
    row.show();
    // The window handle is null until the native window exists, so it is tested before it is used.
    ASSERT_TRUE(waitUntil([&] { return row.windowHandle() && row.windowHandle()->isExposed(); }));
    row.activateWindow();
    // The result is not asserted: the test goes on even if the window does not become active
    // within the limit.
    waitUntil([&] { return row.isActiveWindow(); }, 3);

    row.shortcutButton()->click();
    ASSERT_TRUE(row.recorder().recording());
    QProcess::execute("xdotool", {"key", "--clearmodifiers", "ctrl+alt+j"});
    // The tool has finished by now, but its key events still have to be handled by this process,
    // so the end of the recording is waited for.
    ASSERT_TRUE(waitUntil([&] { return !row.recorder().recording(); }));
    EXPECT_EQ(row.messageLabel()->text(), "Ctrl+Alt+J is used by another app");

    // The same way a free combination becomes the shortcut, even the recapture slot's
    // neighbour on the same key.
    row.shortcutButton()->click();
    ASSERT_TRUE(row.recorder().recording());
    QProcess::execute("xdotool", {"key", "--clearmodifiers", "ctrl+alt+shift+p"});
    ASSERT_TRUE(waitUntil([&] { return !row.recorder().recording(); }));
    // 6144 | 512 is Ctrl+Alt+Shift. The server must show that grab and no longer the old Ctrl+Alt
    // one on the same key.
    EXPECT_EQ(settings->hotKey(), (HotKeyCombo{35, 6144 | 512, "P"}));
    EXPECT_TRUE(held(XK_p, xCtrlAlt | XCB_MOD_MASK_SHIFT));
    EXPECT_FALSE(held(XK_p, xCtrlAlt));
}

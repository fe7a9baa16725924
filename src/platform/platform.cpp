#include "platform/platform.h"

#include "diagnostics/app_log.h"
#include "platform/accessibility_top_level.h"
#include "platform/atspi/atspi_accessibility_service.h"
#include "platform/atspi/atspi_accessibility_switch.h"
#include "platform/desktop/canberra_sound_service.h"
#include "platform/desktop/dbus_file_viewer.h"
#include "platform/desktop/dbus_notification_service.h"
#include "platform/desktop/qt_clipboard.h"
#include "platform/desktop/xdg_mail_composer.h"
#include "platform/fake/fake_accessibility_service.h"
#include "platform/fake/fake_accessibility_switch.h"
#include "platform/fake/fake_capture_access.h"
#include "platform/fake/fake_clipboard.h"
#include "platform/fake/fake_file_viewer.h"
#include "platform/fake/fake_hotkey_service.h"
#include "platform/fake/fake_input_service.h"
#include "platform/fake/fake_mail_composer.h"
#include "platform/fake/fake_notification_service.h"
#include "platform/fake/fake_screen_service.h"
#include "platform/fake/fake_sound_service.h"
#include "platform/fake/fake_text_recognizer.h"
#include "platform/fake/fake_window_service.h"
#include "platform/tesseract/tesseract_recognizer.h"
#include "platform/platform_choice.h"
#include "platform/wayland/wayland_platform.h"
#include "platform/x11/x11_platform.h"

#include <QGuiApplication>
#include <QScreen>

namespace glimso {

namespace {

// What X11 and Wayland share: files, mail, notifications, sounds and text recognition.
void installDesktopServices(Platform& platform)
{
    platform.fileViewer = std::make_unique<DBusFileViewer>();
    platform.mail = std::make_unique<XdgMailComposer>();
    platform.notifications = std::make_unique<DBusNotificationService>();
    platform.sounds = std::make_unique<CanberraSoundService>();
    platform.textRecognizer = std::make_unique<TesseractRecognizer>();
}

} // namespace

std::unique_ptr<Platform> Platform::create() { return create(QProcessEnvironment::systemEnvironment()); }

std::unique_ptr<Platform> Platform::create(const QProcessEnvironment& environment)
{
    auto platform = std::make_unique<Platform>();
    // Points are Qt's device-independent pixels; X11 has one scale for all its displays.
    const QScreen* screen = qGuiApp ? QGuiApplication::primaryScreen() : nullptr;
    const double scale = screen ? screen->devicePixelRatio() : 1.0;
    // The X server is tried only where it would be chosen; when it does not answer, the
    // choice is made again without it.
    PlatformKind kind = choosePlatform(PlatformEnvironment::from(environment, true));
    if (kind == PlatformKind::x11) {
        // XWayland answers like any X server; its monitors' names tell it apart.
        const std::optional<QStringList> monitors = x11MonitorNames();
        kind = choosePlatform(PlatformEnvironment::from(environment, true, monitors && isXwayland(*monitors)));
    }
    if (kind == PlatformKind::xwayland) {
        AppLog::info(QStringLiteral("app"),
                     QStringLiteral("the X server is XWayland, which shows only its own clients: the screen "
                                    "comes through the desktop portal"));
        platform->name = QStringLiteral("xwayland");
        installWaylandServices(*platform);
        // Qt's X clipboard reaches the Wayland desktop through XWayland; wl-copy needs a
        // Wayland display this process does not have.
        platform->clipboard = std::make_unique<QtClipboard>();
        installDesktopServices(*platform);
        return platform;
    }
    if (kind == PlatformKind::x11 && !installX11Services(*platform, scale)) {
        const PlatformEnvironment withoutX11 = PlatformEnvironment::from(environment, false);
        kind = choosePlatform(withoutX11);
        if (withoutX11.requested == QLatin1String("x11"))
            AppLog::info(QStringLiteral("app"),
                         QStringLiteral("GLIMSO_PLATFORM=x11 but no X server answers on DISPLAY; using the fake platform"));
    }

    if (kind == PlatformKind::x11) {
        platform->name = QStringLiteral("x11");
        platform->clipboard = std::make_unique<QtClipboard>();
        installDesktopServices(*platform);
        platform->accessibility = std::make_unique<AtspiAccessibilityService>(
            topLevelLookup(*platform->windows), scale);
        platform->accessibilitySwitch = std::make_unique<AtspiAccessibilitySwitch>();
        return platform;
    }
    if (kind == PlatformKind::wayland) {
        platform->name = QStringLiteral("wayland");
        installWaylandServices(*platform);
        installDesktopServices(*platform);
        // No switch: element candidates are absent on Wayland whatever accessibility says,
        // so the onboarding has nothing to ask for there.
        return platform;
    }
    platform->name = QStringLiteral("fake");
    platform->hotKeys = std::make_unique<FakeHotKeyService>();
    platform->clipboard = std::make_unique<FakeClipboard>();
    platform->fileViewer = std::make_unique<FakeFileViewer>();
    platform->mail = std::make_unique<FakeMailComposer>();
    platform->notifications = std::make_unique<FakeNotificationService>();
    platform->screens = std::make_unique<FakeScreenService>();
    platform->windows = std::make_unique<FakeWindowService>();
    platform->input = std::make_unique<FakeInputService>();
    platform->captureAccess = std::make_unique<FakeCaptureAccess>();
    platform->sounds = std::make_unique<FakeSoundService>();
    platform->accessibility = std::make_unique<FakeAccessibilityService>();
    platform->accessibilitySwitch = std::make_unique<FakeAccessibilitySwitch>();
    platform->textRecognizer = std::make_unique<FakeTextRecognizer>();
    return platform;
}

} // namespace glimso

#pragma once

#include "platform/accessibility_service.h"
#include "platform/accessibility_switch.h"
#include "platform/capture_access.h"
#include "platform/clipboard.h"
#include "platform/file_viewer.h"
#include "platform/hotkey_service.h"
#include "platform/input_service.h"
#include "platform/mail_composer.h"
#include "platform/notification_service.h"
#include "platform/screen_service.h"
#include "platform/sound_service.h"
#include "platform/text_recognizer.h"
#include "platform/window_service.h"

#include <QProcessEnvironment>
#include <QString>
#include <memory>

namespace glimso {

// The services Glimso asks of the desktop, chosen once at start-up.
struct Platform {
    QString name; // "x11", "wayland", "xwayland" or "fake"
    std::unique_ptr<HotKeyService> hotKeys;
    std::unique_ptr<Clipboard> clipboard;
    std::unique_ptr<FileViewer> fileViewer;
    std::unique_ptr<MailComposer> mail;
    std::unique_ptr<NotificationService> notifications;
    std::unique_ptr<ScreenService> screens;
    std::unique_ptr<WindowService> windows;
    std::unique_ptr<InputService> input;
    std::unique_ptr<CaptureAccess> captureAccess;
    std::unique_ptr<SoundService> sounds;
    std::unique_ptr<AccessibilityService> accessibility; // after `windows`, which it asks
    // Whether the desktop's accessibility is on, and turning it on (the onboarding); none
    // where it would find nothing (Wayland).
    std::unique_ptr<AccessibilitySwitch> accessibilitySwitch;
    // Tesseract on x11 and wayland, a scripted fake on the fake platform. Starts no engine until asked
    // (warmUp() or a first recognition).
    std::unique_ptr<TextRecognizer> textRecognizer;

    // The services of the session (see choosePlatform): X11, Wayland, or the scripted fake
    // (tests, and where no display answers); GLIMSO_PLATFORM=x11|wayland|fake decides.
    static std::unique_ptr<Platform> create();
    // The same, chosen by `environment`'s variables instead of this process's (the services
    // themselves still reach the desktop as this process does).
    static std::unique_ptr<Platform> create(const QProcessEnvironment& environment);
};

} // namespace glimso

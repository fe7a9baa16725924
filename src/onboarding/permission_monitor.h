#pragma once

#include "onboarding/permission_status.h"

#include <QObject>
#include <functional>

class QTimer;

namespace glimso {

class AccessibilitySwitch;
class CaptureAccess;

// The state of the two permissions, screen access and accessibility, kept fresh once a
// second while monitoring. Signals fire on real changes only.
class PermissionMonitor : public QObject {
    Q_OBJECT
public:
    struct Services {
        CaptureAccess* capture = nullptr;          // none: screen access counts as granted
        AccessibilitySwitch* accessibility = nullptr; // none: accessibility is unavailable
        // Asks running applications to expose their web content; run once, when
        // accessibility is first seen on.
        std::function<void()> enableWebAccessibility;
    };

    static constexpr int refreshIntervalMs = 1000;

    // Reads both permissions at once.
    explicit PermissionMonitor(Services services, QObject* parent = nullptr);

    PermissionStatus screenRecording() const { return screenRecording_; }
    PermissionStatus accessibility() const { return accessibility_; }
    bool allGranted() const;
    bool needsRestart() const;
    // A permission the user can do something about: missing, or waiting for a restart.
    // An unavailable one is not: nothing the user can press brings it.
    bool needsAttention() const;

    void refresh();
    // Refreshes, and keeps refreshing every second until stop(). Calling it again while
    // monitoring only refreshes.
    void start();
    void stop();
    bool monitoring() const { return timer_ != nullptr; }

    // Asks the desktop for screen access, where it has such a question.
    void requestScreenCapture();
    // Switches the desktop's accessibility on, then reads again. False when it refused.
    bool turnOnAccessibility();

    // Starts the shell that opens a new Glimso once this process has gone (Relaunch).
    // False when the shell could not be started.
    static bool startNewInstance();
    // startNewInstance, then quits through `quit` (the application's normal quit path),
    // also when the shell could not be started: the user then starts Glimso by hand.
    static void relaunch(const std::function<void()>& quit,
                         const std::function<bool()>& start = &PermissionMonitor::startNewInstance);

signals:
    void screenRecordingChanged(PermissionStatus status);
    void accessibilityChanged(PermissionStatus status);

private:
    Services services_;
    PermissionStatus screenRecording_ = PermissionStatus::missing;
    PermissionStatus accessibility_ = PermissionStatus::missing;
    QTimer* timer_ = nullptr;
};

} // namespace glimso

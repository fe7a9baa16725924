/*
 * Turns what the platform services report into two statuses and announces changes. refresh() does
 * the reading; the constructor, the timer and both request methods go through it, so statuses and
 * signals come from one place. The restart helpers keep no state of their own: they start a
 * waiting shell and then quit.
 */
#include "onboarding/permission_monitor.h"

#include "onboarding/relaunch.h"
#include "platform/accessibility_switch.h"
#include "platform/capture_access.h"

#include <QCoreApplication>
#include <QTimer>

namespace glimso {

// The services are held as plain pointers and used on each refresh, so they must outlive that use.
// Nobody can be connected to the signals yet, but enableWebAccessibility already runs here when
// accessibility is on.
PermissionMonitor::PermissionMonitor(Services services, QObject* parent)
    : QObject(parent), services_(std::move(services))
{
    refresh();
}

bool PermissionMonitor::allGranted() const
{
    // Unavailable does not count as granted, so this stays false on a desktop without an
    // accessibility service.
    return screenRecording_ == PermissionStatus::granted && accessibility_ == PermissionStatus::granted;
}

bool PermissionMonitor::needsRestart() const
{
    return screenRecording_ == PermissionStatus::needsRestart || accessibility_ == PermissionStatus::needsRestart;
}

bool PermissionMonitor::needsAttention() const
{
    for (PermissionStatus status : {screenRecording_, accessibility_})
        if (status == PermissionStatus::missing || status == PermissionStatus::needsRestart) return true;
    return false;
}

void PermissionMonitor::refresh()
{
    PermissionStatus screen = PermissionStatus::granted;
    if (CaptureAccess* capture = services_.capture) {
        // The order decides the status: readable window titles mean a restart is needed only when
        // capture is not allowed yet.
        if (capture->screenCaptureAllowed())
            screen = PermissionStatus::granted;
        else if (capture->otherWindowTitlesReadable())
            screen = PermissionStatus::needsRestart;
        else
            screen = PermissionStatus::missing;
    }

    PermissionStatus access = PermissionStatus::unavailable;
    if (AccessibilitySwitch* accessibilitySwitch = services_.accessibility) {
        // The condition tests whether there is an answer, not what it is: no answer leaves
        // unavailable, an answer of false gives missing.
        if (const std::optional<bool> on = accessibilitySwitch->isEnabled())
            access = *on ? PermissionStatus::granted : PermissionStatus::missing;
    }
    // Worked out before accessibility_ is overwritten below, or the two would be equal and the
    // switch never noticed. Turning accessibility off and on again counts as a new switch.
    const bool accessibilityTurnedOn =
        access == PermissionStatus::granted && accessibility_ != PermissionStatus::granted;

    if (screen != screenRecording_) {
        // Stored before the signal, so a slot that asks the monitor gets the new status.
        screenRecording_ = screen;
        emit screenRecordingChanged(screen);
    }
    if (access != accessibility_) {
        accessibility_ = access;
        emit accessibilityChanged(access);
    }
    // Browsers that were already running hide their web content until asked.
    if (accessibilityTurnedOn && services_.enableWebAccessibility) services_.enableWebAccessibility();
}

void PermissionMonitor::start()
{
    // Runs even when the timer exists, so each call gives a fresh reading without a second timer.
    refresh();
    if (timer_) return;
    // A child of the monitor: it goes with it, and never ticks for a freed monitor.
    timer_ = new QTimer(this);
    timer_->setInterval(refreshIntervalMs);
    connect(timer_, &QTimer::timeout, this, &PermissionMonitor::refresh);
    timer_->start();
}

void PermissionMonitor::stop()
{
    // Deleting a null timer does nothing, so stopping twice is harmless. The null pointer is what
    // lets start() make a new one.
    delete timer_;
    timer_ = nullptr;
}

void PermissionMonitor::requestScreenCapture()
{
    if (services_.capture) services_.capture->requestScreenCapture();
    refresh();
}

bool PermissionMonitor::turnOnAccessibility()
{
    // Without a service this counts as a refusal.
    const bool accepted = services_.accessibility && services_.accessibility->enable();
    refresh();
    return accepted;
}

bool PermissionMonitor::startNewInstance()
{
    return Relaunch::start(Relaunch::command(Relaunch::currentExecutable(), QCoreApplication::applicationPid()));
}

void PermissionMonitor::relaunch(const std::function<void()>& quit, const std::function<bool()>& start)
{
    // The shell must be started while this process still runs, since it waits for this process to
    // end. The result is ignored, so quitting goes ahead either way.
    if (start) start();
    if (quit) quit();
}

} // namespace glimso

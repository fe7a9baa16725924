// The permission monitor: what it reads from the desktop, which changes it announces, its
// one refresh timer, and the web-accessibility request when accessibility is first on.
#include "onboarding/permission_monitor.h"
#include "platform/fake/fake_accessibility_switch.h"
#include "platform/fake/fake_capture_access.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <gtest/gtest.h>

using namespace glimso;

namespace {

// Runs PermissionMonitor against fakes of the desktop and checks the statuses it derives, the
// signals it sends and its timer. Desktop owns the fakes and counts web-accessibility requests;
// services() hands out pointers to them, so a Desktop has to be declared before the monitor that
// uses it and outlive it. Tests change a fake's field, call refresh() or turnOnAccessibility(),
// then read statuses and counters. The last test covers relaunch(), which needs no monitor and
// takes its two steps as callbacks.
struct Desktop {
    FakeCaptureAccess capture;
    FakeAccessibilitySwitch accessibility;
    int webEnablings = 0;

    PermissionMonitor::Services services()
    {
        return {&capture, &accessibility, [this] { ++webEnablings; }};
    }
};

} // namespace

TEST(PermissionMonitor, ANewMonitorReadsBothPermissionsAtOnce)
{
    using S = PermissionStatus;
    // Allowed capture is granted even when titles are unreadable, as the fourth row shows. In the
    // third, false and true give needsRestart, so allGranted is false and needsAttention true, yet
    // web enabling runs once because it depends on accessibility alone. Unavailable accessibility
    // keeps allGranted false without asking for attention.
    const struct {
        bool captureAllowed;
        bool titlesReadable;
        std::optional<bool> accessibilityOn;
        S screen;
        S accessibility;
        bool allGranted, needsRestart, needsAttention;
        int webEnablings;
    } rows[] = {
        {true, true, true, S::granted, S::granted, true, false, false, 1}, // trusted at once: web enabling runs
        {false, false, false, S::missing, S::missing, false, false, true, 0}, // a fresh install
        {false, true, true, S::needsRestart, S::granted, false, true, true, 1}, // granted, this process cannot use it
        {true, false, false, S::granted, S::missing, false, false, true, 0},
        {true, true, std::nullopt, S::granted, S::unavailable, false, false, false, 0}, // no accessibility bus
    };
    for (const auto& row : rows) {
        Desktop desktop;
        desktop.capture.allowed = row.captureAllowed;
        desktop.capture.titlesReadable = row.titlesReadable;
        desktop.accessibility.state = row.accessibilityOn;
        // The fakes are set before this line because the constructor does the first read; no
        // refresh() follows.
        PermissionMonitor monitor(desktop.services());
        const int line = int(&row - rows);
        EXPECT_EQ(monitor.screenRecording(), row.screen) << line;
        EXPECT_EQ(monitor.accessibility(), row.accessibility) << line;
        EXPECT_EQ(monitor.allGranted(), row.allGranted) << line;
        EXPECT_EQ(monitor.needsRestart(), row.needsRestart) << line;
        EXPECT_EQ(monitor.needsAttention(), row.needsAttention) << line;
        EXPECT_EQ(desktop.webEnablings, row.webEnablings) << line;
        // Construction reads the statuses but leaves the timer to start().
        EXPECT_FALSE(monitor.monitoring()) << line;
    }

    // Without the services: screen access is taken as given, accessibility is unavailable.
    PermissionMonitor bare(PermissionMonitor::Services{});
    EXPECT_EQ(bare.screenRecording(), PermissionStatus::granted);
    EXPECT_EQ(bare.accessibility(), PermissionStatus::unavailable);
    // With no switch to ask, the call reports failure.
    EXPECT_FALSE(bare.turnOnAccessibility());
}

TEST(PermissionMonitor, ChangesAreAnnouncedOnceAndWebAccessibilityIsAskedForOnce)
{
    Desktop desktop;
    desktop.accessibility.state = false;
    desktop.capture.allowed = false;
    desktop.capture.titlesReadable = false;
    PermissionMonitor monitor(desktop.services());
    int accessibilityChanges = 0, screenChanges = 0;
    // Connected after construction, so the monitor's first read is not among the counted changes.
    QObject::connect(&monitor, &PermissionMonitor::accessibilityChanged, [&] { ++accessibilityChanges; });
    QObject::connect(&monitor, &PermissionMonitor::screenRecordingChanged, [&] { ++screenChanges; });

    monitor.refresh(); // nothing changed
    EXPECT_EQ(accessibilityChanges, 0);
    EXPECT_EQ(screenChanges, 0);

    desktop.accessibility.state = true; // the user switches accessibility on
    monitor.refresh();
    // The second refresh finds the same status and must neither announce it nor ask for web
    // accessibility again.
    monitor.refresh();
    EXPECT_EQ(accessibilityChanges, 1);
    EXPECT_EQ(monitor.accessibility(), PermissionStatus::granted);
    EXPECT_EQ(desktop.webEnablings, 1);

    desktop.capture.titlesReadable = true; // screen access granted, in effect after a restart
    monitor.refresh();
    monitor.refresh();
    EXPECT_EQ(screenChanges, 1);
    EXPECT_EQ(monitor.screenRecording(), PermissionStatus::needsRestart);
    // Accessibility is still on, so a change in screen access must not repeat the web request.
    EXPECT_EQ(desktop.webEnablings, 1);

    desktop.accessibility.state = std::nullopt; // the bus went away
    monitor.refresh();
    EXPECT_EQ(monitor.accessibility(), PermissionStatus::unavailable);
    // Losing the bus is a change like any other: one for switching on, one for going away.
    EXPECT_EQ(accessibilityChanges, 2);
}

TEST(PermissionMonitor, TurningAccessibilityOnReadsAgainAndSaysWhenTheDesktopRefused)
{
    Desktop desktop;
    desktop.accessibility.state = false;
    PermissionMonitor monitor(desktop.services());
    desktop.accessibility.refuses = true;
    // The result tells whether accessibility is on after the request, not whether a request was
    // sent.
    EXPECT_FALSE(monitor.turnOnAccessibility());
    EXPECT_EQ(monitor.accessibility(), PermissionStatus::missing);

    desktop.accessibility.refuses = false;
    EXPECT_TRUE(monitor.turnOnAccessibility());
    EXPECT_EQ(monitor.accessibility(), PermissionStatus::granted);
    // The refused request counts too: one refused and one accepted make 2.
    EXPECT_EQ(desktop.accessibility.enableRequests, 2);
    EXPECT_EQ(desktop.webEnablings, 1);

    // The monitor still holds granted at this point, so turnOnAccessibility() has to read again to
    // arrive at unavailable.
    desktop.accessibility.state = std::nullopt;
    EXPECT_FALSE(monitor.turnOnAccessibility());
    EXPECT_EQ(monitor.accessibility(), PermissionStatus::unavailable);

    monitor.requestScreenCapture();
    EXPECT_EQ(desktop.capture.requests, 1);
}

TEST(PermissionMonitor, StartingTwiceRunsOneTimerThatStopsWithStop)
{
    Desktop desktop;
    PermissionMonitor monitor(desktop.services());
    // Taken after construction, because the constructor has already read once.
    const int readsBefore = desktop.accessibility.reads;
    monitor.start();
    monitor.start();
    EXPECT_TRUE(monitor.monitoring());
    EXPECT_EQ(monitor.findChildren<QTimer*>().size(), 1);
    // No events have been processed since start(), so the timer cannot have added a read of its
    // own.
    EXPECT_EQ(desktop.accessibility.reads, readsBefore + 2); // each start refreshes

    // The timer refreshes by itself.
    QElapsedTimer waited;
    waited.start();
    // A timer fires only while events are processed, so the loop has to pump them. It ends at the
    // third read, two from the starts and one from the timer, or after 10000 ms so that a dead
    // timer fails the test and does not hang it.
    while (desktop.accessibility.reads < readsBefore + 3 && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    // At least three, since one round of events may deliver more than one refresh.
    EXPECT_GE(desktop.accessibility.reads, readsBefore + 3);

    monitor.stop();
    EXPECT_FALSE(monitor.monitoring());
    // No events run after stop(), so the timer has to be gone at once and not merely scheduled for
    // deletion.
    EXPECT_TRUE(monitor.findChildren<QTimer*>().isEmpty());
}

TEST(PermissionMonitor, RelaunchQuitsAlsoWhenTheShellCannotStart)
{
    for (const bool started : {true, false}) {
        int starts = 0, quits = 0;
        // The quit step is the first argument and the start step the second. The comma expression
        // counts the attempt and then returns started, so the false round shows that quitting does
        // not depend on the result.
        PermissionMonitor::relaunch([&] { ++quits; }, [&] { return ++starts, started; });
        EXPECT_EQ(starts, 1) << started;
        EXPECT_EQ(quits, 1) << started;
    }
}

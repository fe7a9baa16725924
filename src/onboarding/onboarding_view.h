#pragma once

#include "onboarding/permission_status.h"

#include <QString>

namespace glimso {

// The colours of the window's states: the desktop's green and orange, and the secondary
// text colour.
enum class StatusTone { green, orange, secondary };

// What the onboarding window shows for one state of the permissions: everything the
// widgets need, computed without them.
struct PermissionCardView {
    QString heading;    // "1. Screen Recording"
    QString detail;     // the instruction paragraph
    QString statusText; // "Granted", "Restart needed", "Not granted", "Unavailable"
    PermissionStatus status = PermissionStatus::missing; // picks the symbol
    StatusTone tone = StatusTone::secondary;
    QString actionText; // the card's one button; empty when it has none

    friend bool operator==(const PermissionCardView&, const PermissionCardView&) = default;
};

struct OnboardingView {
    enum class Footer { allSet, restart, waiting };
    enum class DefaultButton { none, restart, close }; // the one Return presses

    QString title;  // "Set up Glimso"
    QString header; // the line with the capture shortcut
    PermissionCardView screenRecording;
    PermissionCardView accessibility;
    Footer footer = Footer::waiting;
    QString footerText;
    StatusTone footerTone = StatusTone::secondary;
    QString closeText; // "Done" when all is granted, else "Later"
    DefaultButton defaultButton = DefaultButton::none;

    friend bool operator==(const OnboardingView&, const OnboardingView&) = default;
};

struct OnboardingInputs {
    PermissionStatus screenRecording = PermissionStatus::missing;
    PermissionStatus accessibility = PermissionStatus::missing;
    QString shortcut;              // the capture shortcut as the desktop writes it; "" where
                                   // Glimso can register none (Wayland)
    bool turnOnRefused = false;    // the desktop refused to switch accessibility on
    bool desktopHidesWindows = false; // Wayland: no other application's windows or elements
};

OnboardingView onboardingView(const OnboardingInputs& inputs);

} // namespace glimso

/*
 * Turns the two permission states into the texts, tones and button choices of the onboarding
 * window, without touching a widget or keeping state between calls. onboardingView() passes its
 * inputs to Texts::view(), which words the header, has one function fill each card, then derives
 * footer, close text and default button from both statuses together. Both card functions go
 * through setStatus(), so a status has the same wording and tone on either card.
 */
#include "onboarding/onboarding_view.h"

#include <QCoreApplication>

namespace glimso {

namespace {

// The window's texts, in one translation context.
class Texts {
    // Gives this plain class a tr() whose translations are looked up under glimso::OnboardingView;
    // changing that name here detaches the texts from their existing translations.
    Q_DECLARE_TR_FUNCTIONS(glimso::OnboardingView)
public:
    static void setStatus(PermissionCardView& card, PermissionStatus status);
    static PermissionCardView screenRecordingCard(PermissionStatus status);
    static PermissionCardView accessibilityCard(PermissionStatus status, bool turnOnRefused, bool hidesWindows);
    static OnboardingView view(const OnboardingInputs& in);
};

void Texts::setStatus(PermissionCardView& card, PermissionStatus status)
{
    card.status = status;
    // No default label, so a compiler that checks enum switches can point here when a status is
    // added.
    switch (status) {
    case PermissionStatus::granted:
        card.statusText = tr("Granted");
        card.tone = StatusTone::green;
        break;
    case PermissionStatus::needsRestart:
        card.statusText = tr("Restart needed");
        card.tone = StatusTone::orange;
        break;
    case PermissionStatus::missing:
        card.statusText = tr("Not granted");
        card.tone = StatusTone::secondary;
        break;
    case PermissionStatus::unavailable:
        card.statusText = tr("Unavailable");
        card.tone = StatusTone::secondary;
        break;
    }
}

PermissionCardView Texts::screenRecordingCard(PermissionStatus status)
{
    PermissionCardView card;
    card.heading = tr("1. Screen Recording");
    card.detail = tr("Needed to take the screenshot. Most Linux desktops let every application read the "
                     "screen; where the desktop asks first (GNOME), allow Glimso when it asks. After a "
                     "refusal, Request Access makes the desktop ask again.");
    setStatus(card, status);
    // There is no settings page to open: asking is what a desktop offers.
    if (status == PermissionStatus::missing) card.actionText = tr("Request Access");
    return card;
}

PermissionCardView Texts::accessibilityCard(PermissionStatus status, bool turnOnRefused, bool hidesWindows)
{
    PermissionCardView card;
    card.heading = tr("2. Accessibility");
    // Hidden windows take precedence over a missing accessibility bus, but they change the
    // paragraph alone: the status line and the button below still follow `status`.
    if (hidesWindows) {
        card.detail = tr("Needed to detect popups, dialogs and panels inside windows. Wayland shows Glimso no "
                         "other application's windows or elements, so it picks screens and areas only.");
    } else if (status == PermissionStatus::unavailable) {
        card.detail = tr("Needed to detect popups, dialogs and panels inside windows. This session has no "
                         "accessibility bus (AT-SPI), so Glimso picks windows and areas only.");
    } else {
        card.detail = tr("Needed to detect popups, dialogs and panels inside windows. Turn on the desktop's "
                         "accessibility support so that applications show Glimso their elements. Applications "
                         "started before it was turned on may expose no elements until they restart.");
        // An earlier refusal stops being mentioned once the permission is granted, even if it was
        // switched on outside Glimso.
        if (turnOnRefused && status != PermissionStatus::granted)
            card.detail += QLatin1Char(' ')
                + tr("Glimso could not turn it on: turn on accessibility in your desktop's Settings.");
    }
    setStatus(card, status);
    if (status == PermissionStatus::missing) card.actionText = tr("Turn On");
    return card;
}

OnboardingView Texts::view(const OnboardingInputs& in)
{
    OnboardingView view;
    view.title = tr("Set up Glimso");
    // Without a shortcut of ours the command is what the user binds (Wayland).
    const QString command = QStringLiteral("glimso open glimso://capture");
    view.header = in.shortcut.isEmpty()
        ? tr("Two permissions and you're ready. Run %1 (set a shortcut for it in your desktop's keyboard "
             "settings), drag over an area, release to save.").arg(command)
        : tr("Two permissions and you're ready. Press %1, hover a window or popup, click to save.").arg(in.shortcut);
    view.screenRecording = screenRecordingCard(in.screenRecording);
    view.accessibility = accessibilityCard(in.accessibility, in.turnOnRefused, in.desktopHidesWindows);

    const bool allGranted =
        in.screenRecording == PermissionStatus::granted && in.accessibility == PermissionStatus::granted;
    // One permission waiting for a restart is enough, even while the other is missing. Granted
    // plus unavailable satisfies neither flag, so that pair ends in the waiting footer with
    // "Later".
    const bool needsRestart = in.screenRecording == PermissionStatus::needsRestart
        || in.accessibility == PermissionStatus::needsRestart;
    if (allGranted) {
        view.footer = OnboardingView::Footer::allSet;
        view.footerText = in.shortcut.isEmpty() ? tr("All set. Run %1 to capture.").arg(command)
                                                : tr("All set. Press %1 to capture.").arg(in.shortcut);
        view.footerTone = StatusTone::green;
    } else if (needsRestart) {
        view.footer = OnboardingView::Footer::restart;
        view.footerText = tr("Permission granted. Restart Glimso to activate it.");
        view.footerTone = StatusTone::orange;
    } else {
        view.footer = OnboardingView::Footer::waiting;
        view.footerText = tr("Status updates automatically.");
        view.footerTone = StatusTone::secondary;
    }
    view.closeText = allGranted ? tr("Done") : tr("Later");
    // Follows the same order as the footer, so the button Return presses matches the message
    // beside it; while waiting, Return has no button to press.
    view.defaultButton = allGranted ? OnboardingView::DefaultButton::close
        : needsRestart              ? OnboardingView::DefaultButton::restart
                                    : OnboardingView::DefaultButton::none;
    return view;
}

} // namespace

OnboardingView onboardingView(const OnboardingInputs& inputs) { return Texts::view(inputs); }

} // namespace glimso

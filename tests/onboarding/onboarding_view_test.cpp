// What the onboarding window shows for each state of the two permissions: card statuses
// and buttons, the footer's message, and the button Return presses.
#include "onboarding/onboarding_view.h"

#include <gtest/gtest.h>

using namespace glimso;

// Checks the texts, tones and default button that onboardingView() derives from a plain set of
// inputs, without creating a window. The inputs are positional: screen status, accessibility
// status, shortcut text, then a flag for a refused turn-on and one for Wayland, both of which may
// be left out. The first test walks a table of status pairs; the other two look at card tones, at
// fragments of the card details and at the Wayland wording. The tests share no state, so each can
// run alone.
TEST(OnboardingView, EveryStateOfThePermissions)
{
    using S = PermissionStatus;
    using F = OnboardingView::Footer;
    using D = OnboardingView::DefaultButton;
    // The initialisers are positional, so a field moved here has to move in every row. The action
    // text is empty wherever there is nothing to ask for: granted, needsRestart and unavailable. A
    // needed restart outranks a missing permission in the footer, as the needsRestart and missing
    // pair expects F::restart and not F::waiting.
    const struct {
        S screen, accessibility;
        const char *screenStatus, *accessibilityStatus;
        const char *screenAction, *accessibilityAction;
        F footer;
        const char* footerText;
        StatusTone footerTone;
        const char* closeText;
        D defaultButton;
    } rows[] = {
        {S::missing, S::missing, "Not granted", "Not granted", "Request Access", "Turn On", F::waiting,
         "Status updates automatically.", StatusTone::secondary, "Later", D::none},
        {S::granted, S::missing, "Granted", "Not granted", "", "Turn On", F::waiting,
         "Status updates automatically.", StatusTone::secondary, "Later", D::none},
        {S::needsRestart, S::missing, "Restart needed", "Not granted", "", "Turn On", F::restart,
         "Permission granted. Restart Glimso to activate it.", StatusTone::orange, "Later", D::restart},
        {S::needsRestart, S::granted, "Restart needed", "Granted", "", "", F::restart,
         "Permission granted. Restart Glimso to activate it.", StatusTone::orange, "Later", D::restart},
        {S::granted, S::granted, "Granted", "Granted", "", "", F::allSet, "All set. Press Ctrl+Alt+P to capture.",
         StatusTone::green, "Done", D::close},
        {S::granted, S::unavailable, "Granted", "Unavailable", "", "", F::waiting, "Status updates automatically.",
         StatusTone::secondary, "Later", D::none},
    };
    for (const auto& row : rows) {
        // The shortcut has to match the one written out in the "All set" row and in the header
        // below, since the view builds both from it.
        const OnboardingView view = onboardingView({row.screen, row.accessibility, "Ctrl+Alt+P", false});
        // This gives the row's index only because row is a reference into the array; with a copy
        // the subtraction would be meaningless. A failure that prints 3 means the needsRestart and
        // granted pair.
        const int line = int(&row - rows);
        EXPECT_EQ(view.screenRecording.statusText, row.screenStatus) << line;
        EXPECT_EQ(view.accessibility.statusText, row.accessibilityStatus) << line;
        EXPECT_EQ(view.screenRecording.actionText, row.screenAction) << line;
        EXPECT_EQ(view.accessibility.actionText, row.accessibilityAction) << line;
        EXPECT_EQ(view.footer, row.footer) << line;
        EXPECT_EQ(view.footerText, row.footerText) << line;
        EXPECT_EQ(view.footerTone, row.footerTone) << line;
        EXPECT_EQ(view.closeText, row.closeText) << line;
        EXPECT_EQ(view.defaultButton, row.defaultButton) << line;
        // Headings and header stay the same for every pair of statuses, so they are compared with
        // literals and have no column.
        EXPECT_EQ(view.screenRecording.heading, "1. Screen Recording") << line;
        EXPECT_EQ(view.accessibility.heading, "2. Accessibility") << line;
        EXPECT_EQ(view.header, "Two permissions and you're ready. Press Ctrl+Alt+P, hover a window or popup, "
                               "click to save.")
            << line;
    }
}

TEST(OnboardingView, CardsColourTheirStatusAndExplainWhatToDo)
{
    // The refusal flag is left out and must then count as no refusal, which the last check on this
    // view's detail relies on.
    const OnboardingView off = onboardingView({PermissionStatus::granted, PermissionStatus::missing, "Ctrl+Alt+P"});
    EXPECT_EQ(off.screenRecording.tone, StatusTone::green);
    EXPECT_EQ(off.accessibility.tone, StatusTone::secondary);
    EXPECT_TRUE(off.accessibility.detail.contains("until they restart"));
    EXPECT_FALSE(off.accessibility.detail.contains("could not turn it on"));
    EXPECT_EQ(onboardingView({PermissionStatus::needsRestart, PermissionStatus::granted, ""}).screenRecording.tone,
              StatusTone::orange);

    // A refusal is said on the card while accessibility stays off, and not once it is on.
    EXPECT_TRUE(onboardingView({PermissionStatus::granted, PermissionStatus::missing, "", true})
                    .accessibility.detail.contains("could not turn it on"));
    // The refusal flag is still true here, so the granted status has to win over it; callers need
    // not clear the flag first.
    EXPECT_FALSE(onboardingView({PermissionStatus::granted, PermissionStatus::granted, "", true})
                     .accessibility.detail.contains("could not turn it on"));
    // Without the Wayland flag an unavailable status is put down to the missing bus. The Wayland
    // test below expects the same status to be explained differently.
    EXPECT_TRUE(onboardingView({PermissionStatus::granted, PermissionStatus::unavailable, ""})
                    .accessibility.detail.contains("no accessibility bus"));
}

// On Wayland there is no shortcut of Glimso's to press and no window to hover: the header
// and footer name the command to bind, and the accessibility card says why it does not
// matter there.
TEST(OnboardingView, WaylandNamesTheCommandAndWhyElementsAreAbsent)
{
    OnboardingInputs in{PermissionStatus::granted, PermissionStatus::unavailable, "", false, true};
    const OnboardingView waiting = onboardingView(in);
    EXPECT_TRUE(waiting.header.contains("glimso open glimso://capture")) << waiting.header.toStdString();
    EXPECT_FALSE(waiting.header.contains("hover a window"));
    EXPECT_TRUE(waiting.accessibility.detail.contains("Wayland"));
    EXPECT_FALSE(waiting.accessibility.detail.contains("no accessibility bus"));
    // Screen access is already granted, so this one change makes both granted and moves the footer
    // to "All set", with the command in place of a shortcut.
    in.accessibility = PermissionStatus::granted;
    EXPECT_EQ(onboardingView(in).footerText, "All set. Run glimso open glimso://capture to capture.");
}

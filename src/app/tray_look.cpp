#include "app/tray_look.h"

namespace glimso {

TrayLook TrayLook::of(const State& state)
{
    TrayLook look;
    // The countdown first: it ends in a capture the user is about to make; a recording
    // goes on underneath and shows again once the rest is over.
    if (state.countdown > 0) {
        look.badge = Badge::countdown;
        look.number = state.countdown;
        look.toolTip = QStringLiteral(" %1").arg(state.countdown);
    } else if (state.scrollFrames > 0) {
        look.badge = Badge::scrolling;
        look.toolTip = tr("Scrolling… %n frames, Esc stops", nullptr, state.scrollFrames);
    } else if (state.recognizing) {
        look.badge = Badge::busy;
        look.toolTip = tr("Glimso is recognizing text…");
    } else if (state.steps) {
        look.badge = Badge::recording;
        look.toolTip = tr("Glimso is recording steps (%n so far)", nullptr, *state.steps);
    } else {
        look.toolTip = QStringLiteral("Glimso");
    }
    return look;
}

} // namespace glimso

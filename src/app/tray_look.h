#pragma once

#include <QCoreApplication>
#include <QString>
#include <optional>

namespace glimso {

// What the tray icon says about the work under way: a delayed capture's countdown, a
// scrolling capture, text recognition or a step recording, each drawn on the icon and
// told in its tooltip. Only one shows at a time, the one the user waits for most.
class TrayLook {
    Q_DECLARE_TR_FUNCTIONS(glimso::TrayLook)
public:
    struct State {
        int countdown = 0;           // seconds left of a delayed capture; 0 for none
        int scrollFrames = 0;        // frames of a running scrolling capture; 0 for none
        bool recognizing = false;    // text recognition has run for a while
        std::optional<int> steps;    // a step recording is under way, with its steps so far
    };

    enum class Badge {
        none,
        countdown, // the remaining seconds on a badge
        scrolling, // an arrow down on the badge
        busy,      // three dots on the badge
        recording, // a red dot in the corner
    };

    Badge badge = Badge::none;
    int number = 0; // the countdown's seconds
    QString toolTip;

    static TrayLook of(const State& state);

    friend bool operator==(const TrayLook&, const TrayLook&) = default;
};

} // namespace glimso

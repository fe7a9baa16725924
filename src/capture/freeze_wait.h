#pragma once

#include "platform/screen_service.h"

#include <optional>

namespace glimso {

// Where a freeze of the displays stands while it may wait on the desktop, and what each
// turn asks of whoever carries it out. A value with no thread or event of its own:
// PendingGrab carries the steps out, the tests drive it directly.
class FreezeWait {
public:
    enum class Stage {
        idle,       // nothing asked yet
        grabbing,   // asked; the desktop answers in its own time (or at once)
        askingUser, // asked; the desktop asks the user first, who may take minutes
        arrived,    // the images (or the failure) came and were handed on
        abandoned,  // given up before they came: what comes later is thrown away
    };

    // What to do after a turn.
    struct Step {
        bool runAside = false;        // grab on a thread of its own, not here
        bool deliver = false;         // hand the images (or the failure) on
        bool stopWaiting = false;     // the screen service is to end its wait
        std::optional<bool> tellUser; // say (true) or stop saying (false) that Glimso waits for the user
        friend bool operator==(const Step&, const Step&) = default;
    };

    // The grab is asked for; `wait` is how the screen service says it may have to wait.
    Step ask(CaptureWait wait);
    // The images, or why there are none, came back.
    Step arrive();
    // The capture is given up: cancelled, or Glimso quits.
    Step abandon();

    Stage stage() const { return m_stage; }
    // Asked for and not come yet.
    bool pending() const { return m_stage == Stage::grabbing || m_stage == Stage::askingUser; }
    // Whether the desktop asked the user on the way (the screen has changed since the ask).
    bool userWasAsked() const { return m_userAsked; }

private:
    Stage m_stage = Stage::idle;
    bool m_aside = false;
    bool m_userAsked = false;
};

} // namespace glimso

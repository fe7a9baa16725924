#pragma once

// Whether a capture asked for now starts. One capture runs at a time: a command of the
// user's (the menu, a shortcut, a glimso:// URL, the end of a countdown) is refused,
// silently, while one runs (the user sees the overlay, or the capture's end is near; a
// queued pick that opened later, unasked, would be the surprise); a scripted
// `glimso capture` waits its turn, since its command waits for the file.
namespace glimso::CaptureAdmission {

enum class Requester { user, script };
enum class Decision { start, wait, refuse };

Decision decide(Requester requester, bool sessionRunning, bool quitting);

} // namespace glimso::CaptureAdmission

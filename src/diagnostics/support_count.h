#pragma once

#include <QString>

namespace glimso {

// How many captures have been counted for the support prompt, and whether it has been
// shown (or is due). Kept in a small state file, outside the settings.
struct SupportState {
    int captureCount = 0;
    bool promptShown = false;

    friend bool operator==(const SupportState&, const SupportState&) = default;
};

namespace SupportCount {

// The prompt asks once, at this many successful captures.
inline constexpr int kPromptAt = 50;

struct Outcome {
    SupportState state; // to store
    bool showPrompt = false;
};

// A capture has finished: a successful one is counted, and the count reaching kPromptAt
// marks the prompt shown and shows it, unless it was shown before.
Outcome captureFinished(const SupportState& state, bool success);

// `$XDG_STATE_HOME/Glimso/support.json`, or under `~/.local/state` when that is not set.
QString statePath();
// The same from the given values of XDG_STATE_HOME (empty when unset) and the home folder.
QString statePath(const QString& xdgStateHome, const QString& home);
// A missing or unreadable file reads as nothing counted yet.
SupportState load(const QString& path);
// Written atomically (a temporary file, then a rename); false when it could not be.
bool store(const QString& path, const SupportState& state);

} // namespace SupportCount
} // namespace glimso

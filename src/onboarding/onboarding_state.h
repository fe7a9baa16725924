#pragma once

#include <QString>

namespace glimso::OnboardingState {

// `$XDG_STATE_HOME/Glimso/onboarding.json` (`~/.local/state` when that is not set).
QString statePath();
// Whether the user has finished the onboarding once ("Done" or "Later"). A missing or
// unreadable file reads as not yet.
bool completed(const QString& path);
// Written atomically; false when it could not be.
bool storeCompleted(const QString& path);

} // namespace glimso::OnboardingState

#pragma once

namespace glimso {

// The state of one permission Glimso needs.
enum class PermissionStatus {
    granted,      // in effect for this process
    needsRestart, // granted, but this process only gets it after a restart (screen access)
    missing,      // not granted
    unavailable,  // the desktop has nothing to grant it with (no accessibility bus)
};

} // namespace glimso

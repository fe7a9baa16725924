#pragma once

namespace glimso::GnomeAccessibilityKey {

// Sets `toolkit-accessibility` of `org.gnome.desktop.interface` to true through GSettings.
// False, touching nothing, when that schema or key is not installed. The write goes to the
// settings back end without waiting for it.
bool turnOn();

} // namespace glimso::GnomeAccessibilityKey

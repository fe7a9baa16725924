#pragma once

#include <QString>
#include <cstdint>
#include <optional>

namespace glimso {

// The X keysym for a stored shortcut key code (the settings keep the classic virtual key
// codes of the ANSI layout: 35 is P, 96 is F5). Nothing for codes without a key here
// (modifier keys, Escape, Caps Lock, media keys).
std::optional<uint32_t> keySymForKeyCode(uint32_t keyCode);
// The keysym's name for the same codes ("p", "F5", "Return"), as the XDG shortcut triggers
// and desktops' keyboard settings write keys.
std::optional<QString> keySymNameForKeyCode(uint32_t keyCode);

} // namespace glimso

#pragma once

#include <QString>
#include <cstdint>
#include <optional>

// Labels of the keys whose characters do not name them well, keyed by the stored virtual
// key code. The codes are those of the settings file format, not X keycodes.
namespace glimso::KeyLabels {

inline constexpr uint32_t escapeKeyCode = 53;

// "F1" … "F19"; these keys may be shortcuts without a modifier.
std::optional<QString> functionKey(uint32_t keyCode);

// Space, Return, Tab, the two deletes, the arrows, Home, End, Page Up and Page Down.
std::optional<QString> specialKey(uint32_t keyCode);

} // namespace glimso::KeyLabels

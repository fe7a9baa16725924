#pragma once

#include <cstdint>

namespace glimso {

// Modifier bits of a stored shortcut. They keep the classic keyboard-event values of the
// settings file format; on Linux Control is Ctrl, Option is Alt, Command is Super.
namespace ModifierBits {
inline constexpr uint32_t command = 256;
inline constexpr uint32_t shift = 512;
inline constexpr uint32_t option = 2048;
inline constexpr uint32_t control = 4096;
}

} // namespace glimso

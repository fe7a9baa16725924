#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace glimso {

// Which X modifier bits the keyboard map gives Alt, Super and Num Lock. The defaults are
// those of every common layout (Mod1, Mod4, Mod2).
struct ModifierMasks {
    static constexpr uint16_t shift = 1 << 0;
    static constexpr uint16_t lock = 1 << 1;
    static constexpr uint16_t control = 1 << 2;

    uint16_t alt = 1 << 3;
    uint16_t super = 1 << 6;
    uint16_t numLock = 1 << 4;

    // From the keysyms bound to each of the eight modifiers, in X's order: Shift, Lock,
    // Control, Mod1 to Mod5. A key missing from the map keeps its default.
    static ModifierMasks fromModifierMap(const std::array<std::vector<uint32_t>, 8>& keySyms);

    // The X modifiers for stored modifier bits: Control is Ctrl, Option is Alt, Command is
    // Super, Shift is Shift; other bits are ignored.
    uint16_t forStoredModifiers(uint32_t storedModifiers) const;
    // The variants a grab must cover so that Caps Lock and Num Lock do not matter.
    std::vector<uint16_t> lockVariants() const;
    // A key event's modifier state with the lock bits and mouse buttons removed.
    uint16_t significant(uint16_t state) const;
};

} // namespace glimso

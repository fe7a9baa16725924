/*
 * Ties stored modifier bits to the X modifier bits of the current keyboard map. fromModifierMap()
 * finds the bits that carry Alt, Super and Num Lock, and the other methods work from those masks:
 * forStoredModifiers() builds a shortcut's mask, lockVariants() gives the lock states to combine
 * with it, and significant() strips an event's state so that it can be compared with that mask.
 */
#include "platform/x11/modifier_masks.h"

#include "core/modifier_bits.h"

#include <X11/keysym.h>

#include <algorithm>
#include <initializer_list>
#include <optional>

namespace glimso {
namespace {

// The lowest matching index wins: Num_Lock at index 4 gives 1 << 4, or 0x10.
std::optional<uint16_t> maskHolding(const std::array<std::vector<uint32_t>, 8>& keySyms,
                                    std::initializer_list<uint32_t> wanted)
{
    // Only Mod1 to Mod5 can stand for Alt, Super or Num Lock.
    for (int index = 3; index < 8; ++index)
        for (uint32_t sym : keySyms[index])
            if (std::find(wanted.begin(), wanted.end(), sym) != wanted.end())
                return static_cast<uint16_t>(1 << index);
    return std::nullopt;
}

} // namespace

ModifierMasks ModifierMasks::fromModifierMap(const std::array<std::vector<uint32_t>, 8>& keySyms)
{
    ModifierMasks masks;
    masks.alt = maskHolding(keySyms, {XK_Alt_L, XK_Alt_R, XK_Meta_L, XK_Meta_R}).value_or(masks.alt);
    masks.super = maskHolding(keySyms, {XK_Super_L, XK_Super_R}).value_or(masks.super);
    masks.numLock = maskHolding(keySyms, {XK_Num_Lock}).value_or(masks.numLock);
    return masks;
}

uint16_t ModifierMasks::forStoredModifiers(uint32_t storedModifiers) const
{
    uint16_t x = 0;
    if (storedModifiers & ModifierBits::control) x |= control;
    if (storedModifiers & ModifierBits::option) x |= alt;
    if (storedModifiers & ModifierBits::command) x |= super;
    if (storedModifiers & ModifierBits::shift) x |= shift;
    return x;
}

std::vector<uint16_t> ModifierMasks::lockVariants() const
{
    std::vector<uint16_t> variants{0, lock};
    // With the default masks the list is 0, 0x02, 0x10 and 0x12.
    if (numLock != lock) {
        variants.push_back(numLock);
        variants.push_back(static_cast<uint16_t>(numLock | lock));
    }
    return variants;
}

uint16_t ModifierMasks::significant(uint16_t state) const
{
    // Control with Num Lock and the first mouse button is 0x114, which leaves 0x04.
    constexpr uint16_t allModifiers = 0xff; // Shift, Lock, Control, Mod1..Mod5
    return static_cast<uint16_t>(state & allModifiers & ~lock & ~numLock);
}

} // namespace glimso

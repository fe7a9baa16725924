/*
 * Checks the two translations a stored hotkey needs before it can be grabbed under X11: its key
 * code to a keysym, and its modifier bits to X modifier masks. Both are plain lookups on values,
 * so no X server is needed.
 */
#include "platform/key_symbols.h"
#include "platform/x11/modifier_masks.h"
#include "settings/hotkey_combo.h"
#include "settings/key_labels.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <set>

using namespace glimso;

TEST(KeySymbols, StoredKeyCodesMapToTheirKeys)
{
    // Code 0 is a real key here, XK_a, so a zero code must not be taken to mean that no key is
    // set.
    const struct {
        uint32_t keyCode;
        uint32_t keySym;
    } cases[] = {
        {35, XK_p}, {0, XK_a}, {6, XK_z}, {29, XK_0}, {21, XK_4}, {25, XK_9},
        {122, XK_F1}, {96, XK_F5}, {111, XK_F12}, {80, XK_F19}, {49, XK_space},
        {36, XK_Return}, {48, XK_Tab}, {51, XK_BackSpace}, {117, XK_Delete},
        {123, XK_Left}, {126, XK_Up}, {115, XK_Home}, {121, XK_Page_Down},
        {27, XK_minus}, {44, XK_slash}, {50, XK_grave}, {82, XK_KP_0}, {76, XK_KP_Enter},
    };
    for (const auto& c : cases) EXPECT_EQ(keySymForKeyCode(c.keyCode), c.keySym) << c.keyCode;
}

TEST(KeySymbols, EveryLabelledKeyCanBeGrabbedAndNoKeySymIsUsedTwice)
{
    std::set<uint32_t> seen;
    for (uint32_t code = 0; code < 128; ++code) {
        if (KeyLabels::functionKey(code) || KeyLabels::specialKey(code))
            EXPECT_TRUE(keySymForKeyCode(code)) << code;
        // insert reports false when the keysym is already in the set, which would mean that two
        // codes grab the same key.
        if (const auto sym = keySymForKeyCode(code)) EXPECT_TRUE(seen.insert(*sym).second) << code;
    }
    // The sum is 98, the exact number of mapped codes below 128, so adding or removing a mapping
    // means changing it too.
    EXPECT_EQ(seen.size(), 26u + 10 + 12 + 19 + 14 + 17);
}

TEST(KeySymbols, KeysWithoutAGrabbableSymbolAreRefused)
{
    for (uint32_t code : {53u /* Escape */, 57u /* Caps Lock */, 55u /* Command */, 200u})
        EXPECT_FALSE(keySymForKeyCode(code)) << code;
}

TEST(ModifierMasks, StoredBitsBecomeXModifiers)
{
    // Built without a keyboard map, the masks have alt at bit 3 and super at bit 6.
    const ModifierMasks masks;
    EXPECT_EQ(masks.forStoredModifiers(HotKeyCombo::defaultCapture().carbonModifiers),
              ModifierMasks::control | masks.alt);
    EXPECT_EQ(masks.forStoredModifiers(HotKeyCombo::defaultRecapture().carbonModifiers),
              ModifierMasks::control | masks.alt | masks.super);
    // Command becomes super, and the extra bit 1, which is no known modifier, is dropped instead
    // of reaching the X mask.
    EXPECT_EQ(masks.forStoredModifiers(ModifierBits::shift | ModifierBits::command | 1),
              ModifierMasks::shift | masks.super);
    EXPECT_EQ(masks.alt, 1 << 3);
    EXPECT_EQ(masks.super, 1 << 6);
}

TEST(ModifierMasks, TheKeyboardMapDecidesWhereAltSuperAndNumLockSit)
{
    // The index in the map is the bit number of the modifier, so keys listed at index 3 give the
    // mask 1 << 3.
    std::array<std::vector<uint32_t>, 8> map;
    map[3] = {XK_Super_L};             // Mod1
    map[5] = {XK_Num_Lock};            // Mod3
    // No left Alt is in the map, so alt has to be found through the other keys.
    map[7] = {XK_Alt_R, XK_Meta_L};    // Mod5
    const ModifierMasks masks = ModifierMasks::fromModifierMap(map);
    EXPECT_EQ(masks.super, 1 << 3);
    EXPECT_EQ(masks.numLock, 1 << 5);
    EXPECT_EQ(masks.alt, 1 << 7);
    // Missing keys keep the usual places.
    EXPECT_EQ(ModifierMasks::fromModifierMap({}).numLock, 1 << 4);
}

TEST(ModifierMasks, LockVariantsAndTheSignificantState)
{
    const ModifierMasks masks;
    // X matches the modifiers of a grab exactly, so a hotkey needs one grab for each state of the
    // two locks, or it would stop working while Caps Lock or Num Lock is on. The comparison also
    // fixes their order.
    const std::vector<uint16_t> expected{0, ModifierMasks::lock, masks.numLock,
                                         uint16_t(ModifierMasks::lock | masks.numLock)};
    EXPECT_EQ(masks.lockVariants(), expected);
    // The state in an X event carries pointer buttons above the eight modifier bits; significant()
    // has to remove them along with the locks, leaving only control.
    const uint16_t button1 = 1 << 8;
    EXPECT_EQ(masks.significant(ModifierMasks::control | ModifierMasks::lock | masks.numLock | button1),
              ModifierMasks::control);
}

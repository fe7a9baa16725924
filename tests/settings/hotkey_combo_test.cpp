/*
 * Checks how a shortcut is built from a key press, named for the user and compared. A raw press
 * goes through fromEvent, which either refuses it or returns a combination whose key name comes
 * from label; display then puts the modifier names in front of that key name. The tests share one
 * helper that builds presses from a modifier mask, and otherwise run on tables of input and
 * expected result without any shared state.
 */
#include "settings/hotkey_combo.h"

#include <gtest/gtest.h>

using namespace glimso;

namespace {

constexpr uint32_t ctrl = ModifierBits::control;
constexpr uint32_t alt = ModifierBits::option;
constexpr uint32_t shift = ModifierBits::shift;
constexpr uint32_t super = ModifierBits::command;

// Turns a modifier mask into the four separate flags of a press, so the tables can use the same
// mask for the input and for the expected combination.
KeyPress key(uint32_t keyCode, const char* characters, uint32_t modifiers = 0)
{
    KeyPress press;
    press.keyCode = keyCode;
    press.charactersIgnoringModifiers = QString::fromUtf8(characters);
    // Each masked value is converted to bool, so any nonzero bit counts as pressed, whatever its
    // position.
    press.command = modifiers & super;
    press.option = modifiers & alt;
    press.control = modifiers & ctrl;
    press.shift = modifiers & shift;
    return press;
}

} // namespace

TEST(HotKeyComboTest, DefaultsAreCtrlAltPAndCtrlAltSuperP)
{
    EXPECT_EQ(HotKeyCombo::defaultCapture(), (HotKeyCombo{35, 6144, "P"}));
    // Control and option together make 6144; command adds 256, which gives 6400 on the same key.
    EXPECT_EQ(HotKeyCombo::defaultRecapture(), (HotKeyCombo{35, 6400, "P"}));
    EXPECT_EQ(HotKeyCombo{}, HotKeyCombo::defaultCapture());
}

TEST(HotKeyComboTest, DisplayFollowsTheDesktopConvention)
{
    struct Case {
        HotKeyCombo combo;
        const char* expected;
    };
    // The order of the names is fixed and does not follow the order in which the mask was written:
    // super | shift still reads Shift+Super.
    const Case cases[] = {
        {HotKeyCombo::defaultCapture(), "Ctrl+Alt+P"},
        {HotKeyCombo::defaultRecapture(), "Ctrl+Alt+Super+P"},
        {{21, ctrl | alt, "4"}, "Ctrl+Alt+4"},
        {{96, super | shift, "F5"}, "Shift+Super+F5"},
        {{96, 0, "F5"}, "F5"},
        {{49, ctrl | alt | shift | super, "Space"}, "Ctrl+Alt+Shift+Super+Space"},
        // Caps Lock (1024) and other stray bits are not modifiers of the shortcut.
        {{35, ctrl | 1024 | 0x20000, "P"}, "Ctrl+P"},
        {{35, ctrl, ""}, "Ctrl"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.combo.display(), QString::fromUtf8(c.expected)) << c.expected;
}

TEST(HotKeyComboTest, LabelUsesTheKeyTablesThenTheCharacters)
{
    struct Case {
        uint32_t keyCode;
        const char* characters;
        const char* expected;
    };
    // The key code decides first, so F5 gets its name although its characters are empty. Code 53
    // gives an empty label even with a character present, and code 35 without characters has
    // nothing to fall back on.
    const Case cases[] = {
        {122, "", "F1"},     {96, "", "F5"},      {111, "", "F12"},     {80, "", "F19"},
        {64, "", "F17"},     {49, " ", "Space"},  {36, "\r", "↩"},      {48, "\t", "⇥"},
        {51, "", "⌫"},       {117, "", "⌦"},      {123, "", "←"},       {124, "", "→"},
        {126, "", "↑"},      {125, "", "↓"},      {115, "", "↖"},       {119, "", "↘"},
        {116, "", "⇞"},      {121, "", "⇟"},      {53, "\x1b", ""},     {35, "p", "P"},
        {21, "4", "4"},      {41, "ş", "Ş"},      {35, "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HotKeyCombo::label(c.keyCode, key(c.keyCode, c.characters)),
                  QString::fromUtf8(c.expected))
            << c.keyCode;
    }
}

TEST(HotKeyComboTest, FromEventAcceptsOnlyUsableShortcuts)
{
    struct Case {
        KeyPress press;
        std::optional<HotKeyCombo> expected;
    };
    // F5 is accepted bare, while P and Space need control, option or command; shift alone does not
    // count for P. Code 53 is refused even with Ctrl+Alt, and 99999 is refused because neither its
    // code nor its empty text gives a label.
    const Case cases[] = {
        {key(35, "p", ctrl | alt), HotKeyCombo{35, ctrl | alt, "P"}},
        {key(35, "p", super), HotKeyCombo{35, super, "P"}},
        {key(96, "", 0), HotKeyCombo{96, 0, "F5"}},
        {key(96, "", shift | super), HotKeyCombo{96, shift | super, "F5"}},
        {key(49, " ", ctrl | shift), HotKeyCombo{49, ctrl | shift, "Space"}},
        {key(53, "\x1b", 0), std::nullopt},
        {key(53, "\x1b", ctrl | alt), std::nullopt},
        {key(35, "p", 0), std::nullopt},
        {key(35, "p", shift), std::nullopt},
        {key(49, " ", 0), std::nullopt},
        {key(99999, "", ctrl), std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HotKeyCombo::fromEvent(c.press), c.expected)
            << c.press.keyCode << " " << c.press.charactersIgnoringModifiers.toStdString();
    }
}

/*
 * Translates a Qt key and its modifiers into the virtual key code kept in the settings, together
 * with the character the key types without Shift. Two constant tables do the work: one for the
 * keypad, tried first when Qt marks the press as coming from there, and one for everything else.
 * keyPress() builds on that lookup and adds the modifier flags; a key in neither table gives
 * nullopt. isModifierKey() stands apart and lets a caller tell a modifier pressed alone from a key
 * that has no code.
 */
#include "settings/qt_key_codes.h"

#include "settings/key_labels.h"

#include <algorithm>
#include <array>

namespace glimso::QtKeyCodes {
namespace {

// Rows are looked up by qtKey, and the first match wins. Several may share a keyCode: Key_1 and
// Key_Exclam both lead to 18, so the tables cannot be read backwards to a single Qt key.
struct Row {
    int qtKey;
    uint32_t keyCode;
    const char16_t* unshifted; // nullptr: the label tables name the key
};

// Shifted punctuation is listed with the key that types it on the ANSI layout, because
// Qt reports Shift+1 as Key_Exclam while the shortcut is still the "1" key.
constexpr auto table = std::to_array<Row>({
    // letters
    {Qt::Key_A, 0, u"a"}, {Qt::Key_B, 11, u"b"}, {Qt::Key_C, 8, u"c"}, {Qt::Key_D, 2, u"d"},
    {Qt::Key_E, 14, u"e"}, {Qt::Key_F, 3, u"f"}, {Qt::Key_G, 5, u"g"}, {Qt::Key_H, 4, u"h"},
    {Qt::Key_I, 34, u"i"}, {Qt::Key_J, 38, u"j"}, {Qt::Key_K, 40, u"k"}, {Qt::Key_L, 37, u"l"},
    {Qt::Key_M, 46, u"m"}, {Qt::Key_N, 45, u"n"}, {Qt::Key_O, 31, u"o"}, {Qt::Key_P, 35, u"p"},
    {Qt::Key_Q, 12, u"q"}, {Qt::Key_R, 15, u"r"}, {Qt::Key_S, 1, u"s"}, {Qt::Key_T, 17, u"t"},
    {Qt::Key_U, 32, u"u"}, {Qt::Key_V, 9, u"v"}, {Qt::Key_W, 13, u"w"}, {Qt::Key_X, 7, u"x"},
    {Qt::Key_Y, 16, u"y"}, {Qt::Key_Z, 6, u"z"},
    // digits, and what Shift makes of them
    {Qt::Key_0, 29, u"0"}, {Qt::Key_1, 18, u"1"}, {Qt::Key_2, 19, u"2"}, {Qt::Key_3, 20, u"3"},
    {Qt::Key_4, 21, u"4"}, {Qt::Key_5, 23, u"5"}, {Qt::Key_6, 22, u"6"}, {Qt::Key_7, 26, u"7"},
    {Qt::Key_8, 28, u"8"}, {Qt::Key_9, 25, u"9"},
    {Qt::Key_ParenRight, 29, u"0"}, {Qt::Key_Exclam, 18, u"1"}, {Qt::Key_At, 19, u"2"},
    {Qt::Key_NumberSign, 20, u"3"}, {Qt::Key_Dollar, 21, u"4"}, {Qt::Key_Percent, 23, u"5"},
    {Qt::Key_AsciiCircum, 22, u"6"}, {Qt::Key_Ampersand, 26, u"7"}, {Qt::Key_Asterisk, 28, u"8"},
    {Qt::Key_ParenLeft, 25, u"9"},
    // punctuation, unshifted and shifted
    {Qt::Key_Minus, 27, u"-"}, {Qt::Key_Underscore, 27, u"-"},
    {Qt::Key_Equal, 24, u"="}, {Qt::Key_Plus, 24, u"="},
    {Qt::Key_BracketLeft, 33, u"["}, {Qt::Key_BraceLeft, 33, u"["},
    {Qt::Key_BracketRight, 30, u"]"}, {Qt::Key_BraceRight, 30, u"]"},
    {Qt::Key_Backslash, 42, u"\\"}, {Qt::Key_Bar, 42, u"\\"},
    {Qt::Key_Semicolon, 41, u";"}, {Qt::Key_Colon, 41, u";"},
    {Qt::Key_Apostrophe, 39, u"'"}, {Qt::Key_QuoteDbl, 39, u"'"},
    {Qt::Key_QuoteLeft, 50, u"`"}, {Qt::Key_AsciiTilde, 50, u"`"},
    {Qt::Key_Comma, 43, u","}, {Qt::Key_Less, 43, u","},
    {Qt::Key_Period, 47, u"."}, {Qt::Key_Greater, 47, u"."},
    {Qt::Key_Slash, 44, u"/"}, {Qt::Key_Question, 44, u"/"},
    // function keys
    {Qt::Key_F1, 122, nullptr}, {Qt::Key_F2, 120, nullptr}, {Qt::Key_F3, 99, nullptr}, {Qt::Key_F4, 118, nullptr},
    {Qt::Key_F5, 96, nullptr}, {Qt::Key_F6, 97, nullptr}, {Qt::Key_F7, 98, nullptr}, {Qt::Key_F8, 100, nullptr},
    {Qt::Key_F9, 101, nullptr}, {Qt::Key_F10, 109, nullptr}, {Qt::Key_F11, 103, nullptr}, {Qt::Key_F12, 111, nullptr},
    {Qt::Key_F13, 105, nullptr}, {Qt::Key_F14, 107, nullptr}, {Qt::Key_F15, 113, nullptr}, {Qt::Key_F16, 106, nullptr},
    {Qt::Key_F17, 64, nullptr}, {Qt::Key_F18, 79, nullptr}, {Qt::Key_F19, 80, nullptr},
    // editing and movement; Shift+Tab arrives as Backtab
    {Qt::Key_Space, 49, nullptr}, {Qt::Key_Return, 36, nullptr}, {Qt::Key_Tab, 48, nullptr}, {Qt::Key_Backtab, 48, nullptr},
    {Qt::Key_Backspace, 51, nullptr}, {Qt::Key_Delete, 117, nullptr},
    {Qt::Key_Left, 123, nullptr}, {Qt::Key_Right, 124, nullptr}, {Qt::Key_Up, 126, nullptr}, {Qt::Key_Down, 125, nullptr},
    {Qt::Key_Home, 115, nullptr}, {Qt::Key_End, 119, nullptr}, {Qt::Key_PageUp, 116, nullptr}, {Qt::Key_PageDown, 121, nullptr},
    {Qt::Key_Escape, KeyLabels::escapeKeyCode, nullptr},
    {Qt::Key_Enter, 76, u"Enter"}, // only the keypad has it
});

// The same Qt keys typed on the keypad (Qt adds KeypadModifier) are keys of their own.
constexpr auto keypad = std::to_array<Row>({
    {Qt::Key_0, 82, u"0"}, {Qt::Key_1, 83, u"1"}, {Qt::Key_2, 84, u"2"}, {Qt::Key_3, 85, u"3"},
    {Qt::Key_4, 86, u"4"}, {Qt::Key_5, 87, u"5"}, {Qt::Key_6, 88, u"6"}, {Qt::Key_7, 89, u"7"},
    {Qt::Key_8, 91, u"8"}, {Qt::Key_9, 92, u"9"}, {Qt::Key_Period, 65, u"."},
    {Qt::Key_Asterisk, 67, u"*"}, {Qt::Key_Plus, 69, u"+"}, {Qt::Key_Slash, 75, u"/"},
    {Qt::Key_Minus, 78, u"-"}, {Qt::Key_Equal, 81, u"="}, {Qt::Key_Enter, 76, u"Enter"},
});

template <size_t N>
std::optional<StoredKey> find(const std::array<Row, N>& rows, int qtKey)
{
    const auto it = std::find_if(rows.begin(), rows.end(),
                                 [qtKey](const Row& row) { return row.qtKey == qtKey; });
    if (it == rows.end()) return std::nullopt;
    // A null unshifted becomes an empty string, not a failed lookup: Key_F1 gives code 122 with no
    // character, and its name has to come from KeyLabels.
    return StoredKey{it->keyCode, it->unshifted ? QString::fromUtf16(it->unshifted) : QString()};
}

} // namespace

// The keypad modifier decides between keys that Qt reports alike: Key_1 gives 83 with it and 18
// without.
std::optional<StoredKey> storedKey(int qtKey, Qt::KeyboardModifiers modifiers)
{
    // A miss in the keypad table falls through to the main one. An arrow on the keypad, for
    // example, arrives as Key_Left with the modifier set and still gets the ordinary arrow's code,
    // 123.
    if (modifiers.testFlag(Qt::KeypadModifier))
        if (auto key = find(keypad, qtKey)) return key;
    return find(table, qtKey);
}

// None of these keys has a row in the tables, so storedKey() gives nullopt for them just as for an
// unknown key; this test is what separates the two cases.
bool isModifierKey(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Shift: case Qt::Key_Control: case Qt::Key_Meta: case Qt::Key_Alt:
    case Qt::Key_AltGr: case Qt::Key_Super_L: case Qt::Key_Super_R: case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R: case Qt::Key_CapsLock: case Qt::Key_NumLock: case Qt::Key_ScrollLock:
    case Qt::Key_Mode_switch:
        return true;
    default:
        return false;
    }
}

// For Shift+1 Qt reports Key_Exclam with ShiftModifier. The result has code 18, shift set and the
// character "1", so the shortcut is recorded by its key and not by the "!" it types.
std::optional<KeyPress> keyPress(int qtKey, Qt::KeyboardModifiers modifiers)
{
    const auto key = storedKey(qtKey, modifiers);
    if (!key) return std::nullopt;
    KeyPress press;
    press.keyCode = key->keyCode;
    // Each Qt modifier sets one flag: Control sets control, Alt option, Meta command and Shift
    // shift. KeypadModifier has no flag of its own, as it already shows in the key code.
    press.control = modifiers.testFlag(Qt::ControlModifier);
    press.option = modifiers.testFlag(Qt::AltModifier);
    press.command = modifiers.testFlag(Qt::MetaModifier);
    press.shift = modifiers.testFlag(Qt::ShiftModifier);
    // Empty for keys that the label tables name, such as F1 or Space.
    press.charactersIgnoringModifiers = key->unshifted;
    return press;
}

} // namespace glimso::QtKeyCodes

#pragma once

#include "settings/hotkey_combo.h"

#include <QString>
#include <Qt>
#include <cstdint>
#include <optional>

// Qt's key events in the stored terms of a shortcut: the virtual key codes of the ANSI
// layout that the settings file keeps (35 is P, 96 is F5, 53 is Escape) and the four
// modifier flags (Ctrl is Control, Alt is Option, Super is Command).
namespace glimso::QtKeyCodes {

// A key of the table: its stored code and what it types without Shift ("p", "1", "-";
// empty for keys the label tables name, and for Escape).
struct StoredKey {
    uint32_t keyCode;
    QString unshifted;
};

// The stored key for a Qt key, or nothing for keys without a stored code. Shifted
// punctuation ("!", "?") maps to the key that types it on the ANSI layout; with
// Qt::KeypadModifier digits and operators are the keypad's keys.
std::optional<StoredKey> storedKey(int qtKey, Qt::KeyboardModifiers modifiers = {});

// Ctrl, Alt, Shift, Super and the lock keys: pressed alone they make no shortcut yet.
bool isModifierKey(int qtKey);

// A key press in stored terms, or nothing when the key has no stored code.
std::optional<KeyPress> keyPress(int qtKey, Qt::KeyboardModifiers modifiers);

} // namespace glimso::QtKeyCodes

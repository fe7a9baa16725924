#pragma once

#include "core/modifier_bits.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace glimso {

// A key-down as the shortcut recorder sees it, already translated into stored terms.
struct KeyPress {
    uint32_t keyCode = 0; // virtual key code of the stored format (35 is P)
    bool command = false;
    bool option = false;
    bool control = false;
    bool shift = false;
    QString charactersIgnoringModifiers; // what the key types without modifiers
};

// One global shortcut: key code, modifier bits and the label shown for the key.
struct HotKeyCombo {
    uint32_t keyCode = 35;
    uint32_t carbonModifiers = ModifierBits::control | ModifierBits::option;
    QString keyLabel = QStringLiteral("P");

    static HotKeyCombo defaultCapture();   // Ctrl+Alt+P
    static HotKeyCombo defaultRecapture(); // Ctrl+Alt+Super+P

    // The shortcut as the desktop writes it: "Ctrl+Alt+P", "Shift+Super+F5".
    QString display() const;

    // The combination for a recorded key press, or nothing when the press cannot be a
    // shortcut (Escape, an ordinary key without Ctrl, Alt or Super).
    static std::optional<HotKeyCombo> fromEvent(const KeyPress& event);

    // The label for a key: the function-key table, the special-key table, "" for Escape,
    // else the characters the key types, upper-cased.
    static QString label(uint32_t keyCode, const KeyPress& event);

    friend bool operator==(const HotKeyCombo&, const HotKeyCombo&) = default;
};

// The two shortcut slots; the raw value is the identifier the shortcut is registered under.
enum class HotKeySlot : uint32_t { capture = 1, recapture = 2 };

} // namespace glimso

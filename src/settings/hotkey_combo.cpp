#include "settings/hotkey_combo.h"

#include "settings/key_labels.h"

#include <QStringList>

namespace glimso {

HotKeyCombo HotKeyCombo::defaultCapture()
{
    return {35, ModifierBits::control | ModifierBits::option, QStringLiteral("P")};
}

HotKeyCombo HotKeyCombo::defaultRecapture()
{
    return {35, ModifierBits::control | ModifierBits::option | ModifierBits::command,
            QStringLiteral("P")};
}

// Desktop order and names; bits outside the four modifiers are ignored.
QString HotKeyCombo::display() const
{
    QStringList parts;
    if (carbonModifiers & ModifierBits::control)
        parts << QStringLiteral("Ctrl");
    if (carbonModifiers & ModifierBits::option)
        parts << QStringLiteral("Alt");
    if (carbonModifiers & ModifierBits::shift)
        parts << QStringLiteral("Shift");
    if (carbonModifiers & ModifierBits::command)
        parts << QStringLiteral("Super");
    // A hand-edited settings file may hold no label; avoid a dangling "+".
    if (!keyLabel.isEmpty())
        parts << keyLabel;
    return parts.join(QLatin1Char('+'));
}

QString HotKeyCombo::label(uint32_t keyCode, const KeyPress& event)
{
    if (auto name = KeyLabels::functionKey(keyCode))
        return *name;
    if (auto name = KeyLabels::specialKey(keyCode))
        return *name;
    // Escape cancels recording, so it can never become a shortcut.
    if (keyCode == KeyLabels::escapeKeyCode)
        return {};
    return event.charactersIgnoringModifiers.toUpper();
}

std::optional<HotKeyCombo> HotKeyCombo::fromEvent(const KeyPress& event)
{
    uint32_t modifiers = 0;
    if (event.command)
        modifiers |= ModifierBits::command;
    if (event.option)
        modifiers |= ModifierBits::option;
    if (event.control)
        modifiers |= ModifierBits::control;
    if (event.shift)
        modifiers |= ModifierBits::shift;

    const QString keyLabel = label(event.keyCode, event);
    if (keyLabel.isEmpty())
        return std::nullopt;
    // An ordinary key with only Shift, or none, would swallow normal typing everywhere.
    const bool isFunctionKey = KeyLabels::functionKey(event.keyCode).has_value();
    if (!isFunctionKey && !event.command && !event.option && !event.control)
        return std::nullopt;
    return HotKeyCombo{event.keyCode, modifiers, keyLabel};
}

} // namespace glimso

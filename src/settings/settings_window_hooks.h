#pragma once

#include "settings/hotkey_combo.h"

#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace glimso {

class HotKeyManager;

// The login item of the application shell, as the "Launch at login" switch needs it.
struct LoginItemAccess {
    std::function<bool()> isEnabled;
    std::function<void(bool on)> setEnabled;
    std::function<std::optional<QString>()> lastError;
    // Reads the state again (it may have been changed outside Glimso).
    std::function<void()> refresh;
};

// What the settings window takes from the rest of Glimso. Any of them may be empty: the
// window then leaves that part out or does nothing.
struct SettingsWindowHooks {
    std::function<QWidget*(HotKeySlot slot, QWidget* parent)> makeShortcutRecorder;
    std::function<QWidget*(QWidget* parent)> makeStyleTab;
    std::function<void()> showPermissions;
    std::function<void()> relaunch;
    // Refreshes the tray menu after the shortcuts changed.
    std::function<void()> updateMenu;
    std::function<void()> openSaveFolder;
    // Asks for a folder, starting at `start`; an empty answer is a cancel.
    std::function<QString(QWidget* parent, const QString& start)> chooseFolder;
    // The reset lets go of the shortcuts and registers the defaults with it.
    HotKeyManager* hotKeys = nullptr;
    LoginItemAccess loginItem;
};

} // namespace glimso

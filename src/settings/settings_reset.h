#pragma once

#include <functional>

namespace glimso {

class AppSettings;
class HotKeyManager;

namespace SettingsReset {

// "Reset All Settings…" once confirmed: both shortcuts are let go, every preference but
// the saved style presets goes back to its default, the default shortcuts are registered
// (capture first) and the tray menu is refreshed so its titles and warnings follow.
void resetAll(AppSettings& settings, HotKeyManager* hotKeys, const std::function<void()>& updateMenu);

} // namespace SettingsReset
} // namespace glimso

/*
 * Resets the store between letting go of the shortcuts and registering them again, so the new
 * registrations take their values from the store after the reset.
 */
#include "settings/settings_reset.h"

#include "settings/app_settings.h"
#include "settings/hotkey_manager.h"

namespace glimso::SettingsReset {

void resetAll(AppSettings& settings, HotKeyManager* hotKeys, const std::function<void()>& updateMenu)
{
    // A null manager only skips the shortcut steps.
    if (hotKeys) {
        hotKeys->unregister(HotKeySlot::capture);
        hotKeys->unregister(HotKeySlot::recapture);
    }
    settings.resetAll();
    if (hotKeys) {
        hotKeys->registerHotKey(settings.hotKey(), HotKeySlot::capture);
        hotKeys->registerHotKey(settings.recaptureHotKey(), HotKeySlot::recapture);
    }
    if (updateMenu) updateMenu();
}

} // namespace glimso::SettingsReset

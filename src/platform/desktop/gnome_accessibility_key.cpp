#include "platform/desktop/gnome_accessibility_key.h"

#include <gio/gio.h>

namespace glimso::GnomeAccessibilityKey {

bool turnOn()
{
    // g_settings_new() aborts the process on a schema that is not installed: look first.
    GSettingsSchemaSource* source = g_settings_schema_source_get_default(); // not owned
    if (!source) return false;
    GSettingsSchema* schema = g_settings_schema_source_lookup(source, "org.gnome.desktop.interface", TRUE);
    if (!schema) return false;
    bool written = false;
    if (g_settings_schema_has_key(schema, "toolkit-accessibility")) {
        GSettings* settings = g_settings_new_full(schema, nullptr, nullptr);
        written = g_settings_set_boolean(settings, "toolkit-accessibility", TRUE);
        g_object_unref(settings);
    }
    g_settings_schema_unref(schema);
    return written;
}

} // namespace glimso::GnomeAccessibilityKey

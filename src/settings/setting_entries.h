#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace glimso {

class AppSettings;

// One stored key as the command line sees it: its current value in stored form, and a
// typed setter that refuses text that does not fit the key.
struct SettingEntry {
    QString key;
    QString typeName; // shown in errors: "true or false", "a whole number", ...
    std::function<QString(const AppSettings&)> get;
    // Writes the value and returns true, or returns false (nothing written) when the
    // text does not fit the key's type.
    std::function<bool(AppSettings&, const QString&)> set;
};

namespace SettingEntries {
// Every key of the settings domain that Glimso knows, in a stable order.
const std::vector<SettingEntry>& all();
const SettingEntry* find(const QString& key);
}

} // namespace glimso

#pragma once

#include <QString>
#include <QVariant>
#include <functional>
#include <optional>
#include <vector>

namespace glimso {

class AppSettings;

// One stored key as the command line sees it: its current value in stored form, a typed
// setter that refuses text outside the key's type and range, and how the key's stored
// value is recognised in a settings file.
struct SettingEntry {
    QString key;
    // What the key takes, shown when a value is refused: "a number from 0.1 to 1".
    QString accepts;
    std::function<QString(const AppSettings&)> get;
    // Writes the value and returns true, or returns false (nothing written) when the
    // text is not one the key takes.
    std::function<bool(AppSettings&, const QString&)> set;
    // Whether a value as the settings file gives it back parses to the key's type.
    std::function<bool(const QVariant&)> reads;
    // For a value `set` refused: what in it is wrong, when there is more to say than what
    // the key takes ("its id is not a UUID"); empty otherwise.
    std::function<QString(const QString&)> refusal = {};
};

namespace SettingEntries {

// Ranges of the command line beyond the settings window's controls: what any real use
// stays within.
inline constexpr qint64 kMaxNextFileID = 999'999'999'999'999'999; // 18 digits
inline constexpr qint64 kMaxFileIDDigits = 19; // the digits of the largest identifier
inline constexpr qint64 kMaxMaxWidth = 100'000;

// Every key of the settings domain that Glimso knows, in a stable order.
const std::vector<SettingEntry>& all();
const SettingEntry* find(const QString& key);

// Whether Glimso reads `value` under `key`: a key of all() or another key of the domain
// (SettingsKeys), holding a value of its type.
bool readsStoredValue(const QString& key, const QVariant& value);

} // namespace SettingEntries
} // namespace glimso

#pragma once

#include "settings/style_preset.h"

#include <QList>
#include <QString>
#include <QUuid>

namespace glimso {

class AppSettings;

// What the buttons of the style settings do to the current look and the saved presets,
// as functions of values; the store-facing forms write the result at once.
namespace PresetActions {

// The saved preset as the current look: every value and the name, but the current id.
StylePreset applied(const StylePreset& saved, const StylePreset& current);

// The list without every preset bearing `id`.
QList<StylePreset> deleted(const QList<StylePreset>& presets, const QUuid& id);

// The typed name without leading and trailing spaces and tabs, or "Preset N" where N is
// one more than the number of presets saved so far. Names need not be unique.
QString nameForNewPreset(const QString& typedName, qsizetype savedCount);

// The list with a copy of the current look appended under a fresh id and that name.
QList<StylePreset> savedCurrent(const StylePreset& current, const QString& typedName,
                                const QList<StylePreset>& presets);

// The built-in default look under the current id.
StylePreset defaultLook(const StylePreset& current);

void apply(AppSettings& settings, const StylePreset& saved);
void remove(AppSettings& settings, const QUuid& id);
void saveCurrent(AppSettings& settings, const QString& typedName);
void resetToDefaultLook(AppSettings& settings);

} // namespace PresetActions
} // namespace glimso

/*
 * Computes the effect of the style settings' buttons on plain values, then offers store-facing
 * versions that read the settings, run the matching computation and write back the whole style or
 * preset list. Identity lies in the id, not the name: the current look keeps its own id whatever
 * is applied to it.
 */
#include "settings/preset_actions.h"

#include "settings/app_settings.h"

#include <QCoreApplication>

namespace glimso::PresetActions {
namespace {

// Spaces of any width and tabs; a line edit holds no line breaks.
bool isBlank(QChar c) { return c == u'\t' || c.category() == QChar::Separator_Space; }

QString trimmedName(const QString& text)
{
    qsizetype begin = 0, end = text.size();
    while (begin < end && isBlank(text[begin])) ++begin;
    while (end > begin && isBlank(text[end - 1])) --end;
    // Text of blanks alone makes begin meet end and gives an empty string, which
    // nameForNewPreset() treats as no name.
    return text.mid(begin, end - begin);
}

} // namespace

StylePreset applied(const StylePreset& saved, const StylePreset& current)
{
    // Copying everything and then putting the id back means a field added to StylePreset is
    // carried over without a change here.
    StylePreset look = saved;
    look.id = current.id;
    return look;
}

QList<StylePreset> deleted(const QList<StylePreset>& presets, const QUuid& id)
{
    QList<StylePreset> kept;
    for (const StylePreset& p : presets)
        if (p.id != id) kept.append(p);
    return kept;
}

QString nameForNewPreset(const QString& typedName, qsizetype savedCount)
{
    const QString name = trimmedName(typedName);
    if (!name.isEmpty()) return name;
    // With two presets saved the name is "Preset 3". The context is spelled out because a free
    // function has no tr(); translations are looked up under exactly this string.
    return QCoreApplication::translate("glimso::StyleSettingsView", "Preset %1").arg(savedCount + 1);
}

QList<StylePreset> savedCurrent(const StylePreset& current, const QString& typedName,
                                const QList<StylePreset>& presets)
{
    StylePreset copy = current;
    // A fresh id lets deleted() remove this copy without touching others of the same name.
    copy.id = QUuid::createUuid();
    copy.name = nameForNewPreset(typedName, presets.size());
    QList<StylePreset> list = presets;
    list.append(copy);
    return list;
}

StylePreset defaultLook(const StylePreset& current) { return applied(StylePreset::standard(), current); }

void apply(AppSettings& settings, const StylePreset& saved)
{
    settings.setStyle(applied(saved, settings.style()));
}

void remove(AppSettings& settings, const QUuid& id)
{
    settings.setStylePresets(deleted(settings.stylePresets(), id));
}

void saveCurrent(AppSettings& settings, const QString& typedName)
{
    settings.setStylePresets(savedCurrent(settings.style(), typedName, settings.stylePresets()));
}

void resetToDefaultLook(AppSettings& settings) { settings.setStyle(defaultLook(settings.style())); }

} // namespace glimso::PresetActions

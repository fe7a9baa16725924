#include "settings/setting_entries.h"

#include "settings/last_region.h"
#include "settings/app_settings.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <cmath>
#include <limits>

namespace glimso {

namespace {

// Strict parsers for command-line text.
std::optional<bool> parseBool(const QString& s)
{
    if (s == u"true" || s == u"1") return true;
    if (s == u"false" || s == u"0") return false;
    return std::nullopt;
}

std::optional<qint64> parseInteger(const QString& s)
{
    bool ok = false;
    const qint64 n = s.toLongLong(&ok, 10);
    if (!ok || s.trimmed() != s) return std::nullopt;
    return n;
}

std::optional<uint32_t> parseUInt32(const QString& s)
{
    const auto n = parseInteger(s);
    if (!n || *n < 0 || *n > qint64(std::numeric_limits<uint32_t>::max())) return std::nullopt;
    return uint32_t(*n);
}

std::optional<double> parseDouble(const QString& s)
{
    bool ok = false;
    const double d = s.toDouble(&ok);
    if (!ok || !std::isfinite(d) || s.trimmed() != s) return std::nullopt;
    return d;
}

std::optional<QStringList> parseStringArray(const QString& s)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(s.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isArray()) return std::nullopt;
    QStringList out;
    for (const QJsonValue& v : doc.array()) {
        if (!v.isString()) return std::nullopt;
        out << v.toString();
    }
    return out;
}

QString boolText(bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); }
QString numberText(double d) { return QString::number(d, 'g', QLocale::FloatingPointShortest); }

using Getter = std::function<QString(const AppSettings&)>;
using Setter = std::function<bool(AppSettings&, const QString&)>;

template <typename T, typename Parse, typename Apply>
Setter setter(Parse parse, Apply apply)
{
    return [parse, apply](AppSettings& s, const QString& text) {
        const std::optional<T> v = parse(text);
        if (!v) return false;
        apply(s, *v);
        return true;
    };
}

SettingEntry boolEntry(const char* key, bool (AppSettings::*get)() const,
                       void (AppSettings::*set)(bool))
{
    return {key, "true or false", [get](const AppSettings& s) { return boolText((s.*get)()); },
            setter<bool>(parseBool, [set](AppSettings& s, bool v) { (s.*set)(v); })};
}

SettingEntry integerEntry(const char* key, qint64 (AppSettings::*get)() const,
                          void (AppSettings::*set)(qint64))
{
    return {key, "a whole number",
            [get](const AppSettings& s) { return QString::number((s.*get)()); },
            setter<qint64>(parseInteger, [set](AppSettings& s, qint64 v) { (s.*set)(v); })};
}

SettingEntry doubleEntry(const char* key, double (AppSettings::*get)() const,
                         void (AppSettings::*set)(double))
{
    return {key, "a number", [get](const AppSettings& s) { return numberText((s.*get)()); },
            setter<double>(parseDouble, [set](AppSettings& s, double v) { (s.*set)(v); })};
}

SettingEntry stringEntry(const char* key, QString (AppSettings::*get)() const,
                         void (AppSettings::*set)(const QString&))
{
    return {key, "a text", [get](const AppSettings& s) { return (s.*get)(); },
            [set](AppSettings& s, const QString& v) { (s.*set)(v); return true; }};
}

template <typename E>
SettingEntry enumEntry(const char* key, E (AppSettings::*get)() const, void (AppSettings::*set)(E))
{
    return {key, "one of " + allRawValues<E>().join(", "),
            [get](const AppSettings& s) { return rawValue((s.*get)()); },
            setter<E>([](const QString& t) { return enumFromRaw<E>(t); },
                      [set](AppSettings& s, E v) { (s.*set)(v); })};
}

// The three stored parts of a shortcut, each settable on its own.
std::vector<SettingEntry> hotKeyEntries(const char* codeKey, const char* modifiersKey,
                                        const char* labelKey,
                                        HotKeyCombo (AppSettings::*get)() const,
                                        void (AppSettings::*set)(const HotKeyCombo&))
{
    const QString number = QStringLiteral("a whole number from 0 to 4294967295");
    return {
        {codeKey, number, [get](const AppSettings& s) { return QString::number((s.*get)().keyCode); },
         setter<uint32_t>(parseUInt32, [get, set](AppSettings& s, uint32_t v) {
             HotKeyCombo c = (s.*get)();
             c.keyCode = v;
             (s.*set)(c);
         })},
        {modifiersKey, number,
         [get](const AppSettings& s) { return QString::number((s.*get)().carbonModifiers); },
         setter<uint32_t>(parseUInt32, [get, set](AppSettings& s, uint32_t v) {
             HotKeyCombo c = (s.*get)();
             c.carbonModifiers = v;
             (s.*set)(c);
         })},
        {labelKey, "a text", [get](const AppSettings& s) { return (s.*get)().keyLabel; },
         [get, set](AppSettings& s, const QString& v) {
             HotKeyCombo c = (s.*get)();
             c.keyLabel = v;
             (s.*set)(c);
             return true;
         }},
    };
}

std::vector<SettingEntry> makeEntries()
{
    std::vector<SettingEntry> e;
    e.push_back(stringEntry("saveFolder", &AppSettings::saveFolderPath, &AppSettings::setSaveFolderPath));
    e.push_back(stringEntry("fileNameTemplate", &AppSettings::fileNameTemplate,
                            &AppSettings::setFileNameTemplate));
    e.push_back(enumEntry("format", &AppSettings::format, &AppSettings::setFormat));
    e.push_back(boolEntry("copyToClipboard", &AppSettings::copyToClipboard, &AppSettings::setCopyToClipboard));
    e.push_back(boolEntry("saveToFile", &AppSettings::saveToFile, &AppSettings::setSaveToFile));
    e.push_back(boolEntry("playSound", &AppSettings::playSound, &AppSettings::setPlaySound));
    e.push_back(integerEntry("nextFileID", &AppSettings::nextID, &AppSettings::setNextID));
    e.push_back(integerEntry("fileIDDigits", &AppSettings::idDigits, &AppSettings::setIdDigits));
    for (auto& h : hotKeyEntries("hotKeyCode", "hotKeyModifiers", "hotKeyLabel",
                                 &AppSettings::hotKey, &AppSettings::setHotKey))
        e.push_back(std::move(h));
    for (auto& h : hotKeyEntries("recaptureKeyCode", "recaptureModifiers", "recaptureLabel",
                                 &AppSettings::recaptureHotKey, &AppSettings::setRecaptureHotKey))
        e.push_back(std::move(h));
    e.push_back(boolEntry("styleEnabled", &AppSettings::styleEnabled, &AppSettings::setStyleEnabled));
    e.push_back({"style", "the JSON of one style preset",
                 [](const AppSettings& s) { return QString::fromUtf8(StylePresetJson::encode(s.style())); },
                 setter<StylePreset>([](const QString& t) { return StylePresetJson::decode(t.toUtf8()); },
                                     [](AppSettings& s, const StylePreset& p) { s.setStyle(p); })});
    e.push_back({"stylePresets", "a JSON array of style presets",
                 [](const AppSettings& s) {
                     return QString::fromUtf8(StylePresetJson::encodeList(s.stylePresets()));
                 },
                 setter<QList<StylePreset>>(
                     [](const QString& t) { return StylePresetJson::decodeList(t.toUtf8()); },
                     [](AppSettings& s, const QList<StylePreset>& p) { s.setStylePresets(p); })});
    e.push_back(enumEntry("outputScale", &AppSettings::outputScale, &AppSettings::setOutputScale));
    e.push_back(integerEntry("maxWidth", &AppSettings::maxWidth, &AppSettings::setMaxWidth));
    e.push_back(doubleEntry("lossyQuality", &AppSettings::lossyQuality, &AppSettings::setLossyQuality));
    e.push_back(enumEntry("sizeLock", &AppSettings::sizeLock, &AppSettings::setSizeLock));
    e.push_back(enumEntry("spotlight", &AppSettings::spotlight, &AppSettings::setSpotlight));
    e.push_back(doubleEntry("spotlightAmount", &AppSettings::spotlightAmount,
                            &AppSettings::setSpotlightAmount));
    e.push_back(boolEntry("keepHistory", &AppSettings::keepHistory, &AppSettings::setKeepHistory));
    e.push_back(boolEntry("showPreview", &AppSettings::showPreview, &AppSettings::setShowPreview));
    e.push_back(boolEntry("snapToEdges", &AppSettings::snapToEdges, &AppSettings::setSnapToEdges));
    e.push_back(boolEntry("openEditor", &AppSettings::openEditor, &AppSettings::setOpenEditor));
    e.push_back(enumEntry("autoHighlight", &AppSettings::autoHighlight, &AppSettings::setAutoHighlight));
    e.push_back(boolEntry("autoRedact", &AppSettings::autoRedact, &AppSettings::setAutoRedact));
    e.push_back(enumEntry("deviceFrame", &AppSettings::deviceFrame, &AppSettings::setDeviceFrame));
    // The language list is shown and written as stored; an empty list removes the key.
    e.push_back({SettingsKeys::language, "a JSON array of language codes, such as [\"tr\"]",
                 [](const AppSettings& s) {
                     const QStringList list = s.d()
                                                  .stringArrayValue(SettingsKeys::language)
                                                  .value_or(QStringList{});
                     return QString::fromUtf8(
                         QJsonDocument(QJsonArray::fromStringList(list)).toJson(QJsonDocument::Compact));
                 },
                 setter<QStringList>(parseStringArray, [](AppSettings& s, const QStringList& list) {
                     if (list.isEmpty())
                         s.d().remove(SettingsKeys::language);
                     else
                         s.d().setStringArray(SettingsKeys::language, list);
                 })});
    e.push_back({SettingsKeys::lastRegion, "the JSON of a last region",
                 [](const AppSettings& s) {
                     const auto region = LastRegion::load(s);
                     return region ? QString::fromUtf8(region->toJson()) : QString();
                 },
                 setter<LastRegion>([](const QString& t) { return LastRegion::fromJson(t.toUtf8()); },
                                    [](AppSettings& s, const LastRegion& r) { r.store(s); })});
    return e;
}

} // namespace

namespace SettingEntries {

const std::vector<SettingEntry>& all()
{
    static const std::vector<SettingEntry> entries = makeEntries();
    return entries;
}

const SettingEntry* find(const QString& key)
{
    for (const SettingEntry& e : all())
        if (e.key == key) return &e;
    return nullptr;
}

} // namespace SettingEntries
} // namespace glimso

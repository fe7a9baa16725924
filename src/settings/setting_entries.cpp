/*
 * Holds the table of settings that can be read and written as text. An entry joins a key, a
 * description of the accepted values, a function that prints the current value, one that parses
 * and applies a text, and a test for values found in a settings file; the two style entries add a
 * function that explains a refusal. Factories build the boolean, number, enum and shortcut
 * entries, and makeEntries() assembles the table behind all() and find(). Text must pass its
 * parser before a setter runs, so refused text leaves the settings as they were.
 */
#include "settings/setting_entries.h"

#include "settings/last_region.h"
#include "settings/app_settings.h"
#include "settings/save_folder.h"
#include "settings/text_languages.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QDir>
#include <algorithm>
#include <cmath>
#include <limits>

namespace glimso {

namespace {

// Strict parsers for command-line text.
std::optional<bool> parseBool(const QString& s)
{
    // The match is exact: "True", "yes" and " 1" are all refused.
    if (s == u"true" || s == u"1") return true;
    if (s == u"false" || s == u"0") return false;
    return std::nullopt;
}

std::optional<qint64> parseInteger(const QString& s)
{
    // toLongLong() tolerates blanks around the number, so " 5" is caught by comparing with the
    // trimmed text. Base 10 refuses "0x10", and a number too large for 64 bits clears ok.
    bool ok = false;
    const qint64 n = s.toLongLong(&ok, 10);
    if (!ok || s.trimmed() != s) return std::nullopt;
    return n;
}

std::optional<double> parseDouble(const QString& s)
{
    bool ok = false;
    const double d = s.toDouble(&ok);
    if (!ok || !std::isfinite(d) || s.trimmed() != s) return std::nullopt;
    return d;
}

// Line feeds, tabs, escapes (C0, DEL and C1) have no place in a name or a label, and would
// break the KEY=VALUE lines of `settings list`.
std::optional<QString> parsePlainText(const QString& s)
{
    if (std::any_of(s.begin(), s.end(), [](QChar c) { return c.category() == QChar::Other_Control; }))
        return std::nullopt;
    return s;
}

// A blank template would name every capture by its extension alone.
std::optional<QString> parseTemplate(const QString& s)
{
    // Trimming serves only this test; blanks at the ends of an accepted template are kept.
    if (s.trimmed().isEmpty()) return std::nullopt;
    return parsePlainText(s);
}

template <typename T>
std::function<std::optional<T>(const QString&)> within(std::optional<T> (*parse)(const QString&),
                                                       T min, T max)
{
    // Both bounds are included, and a value outside them is refused, not moved to the nearest
    // bound: with 0.1 to 1, the text "0.05" changes nothing.
    return [parse, min, max](const QString& s) -> std::optional<T> {
        const auto v = parse(s);
        if (!v || *v < min || *v > max) return std::nullopt;
        return v;
    };
}

QString boolText(bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); }
// The shortest form that reads back as the same double: 0.1 prints as "0.1", without a tail of
// digits.
QString numberText(double d) { return QString::number(d, 'g', QLocale::FloatingPointShortest); }

// Readers of the values a settings file gives back.
template <typename R> std::function<bool(const QVariant&)> readsAs(R (*parse)(const QVariant&))
{
    // Asks only whether the stored value converts. The entry's range is not applied, so a number
    // in the file can read well here although the same number typed as text would be refused.
    return [parse](const QVariant& v) { return parse(v).has_value(); };
}
template <typename T>
std::function<bool(const QVariant&)> readsDataAs(std::optional<T> (*decode)(const QByteArray&))
{
    // Two steps must succeed: the stored value has to yield bytes, and the bytes have to decode.
    return [decode](const QVariant& v) {
        const auto data = StoredValue::toData(v);
        return data && decode(*data).has_value();
    };
}

using Setter = std::function<bool(AppSettings&, const QString&)>;

template <typename T, typename Parse, typename Apply>
Setter setter(Parse parse, Apply apply)
{
    // T is named by the caller, because it cannot be deduced from two lambdas. A false result
    // means that apply was not called.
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
            setter<bool>(parseBool, [set](AppSettings& s, bool v) { (s.*set)(v); }),
            readsAs(StoredValue::toBool)};
}

// The same min and max go into the description and the parser, so the text shown to the user
// cannot drift from the check.
SettingEntry integerEntry(const char* key, qint64 (AppSettings::*get)() const,
                          void (AppSettings::*set)(qint64), qint64 min, qint64 max)
{
    return {key, QStringLiteral("a whole number from %1 to %2").arg(min).arg(max),
            [get](const AppSettings& s) { return QString::number((s.*get)()); },
            setter<qint64>(within(parseInteger, min, max), [set](AppSettings& s, qint64 v) { (s.*set)(v); }),
            readsAs(StoredValue::toInteger)};
}

SettingEntry doubleEntry(const char* key, double (AppSettings::*get)() const,
                         void (AppSettings::*set)(double), double min, double max)
{
    return {key, QStringLiteral("a number from %1 to %2").arg(numberText(min), numberText(max)),
            [get](const AppSettings& s) { return numberText((s.*get)()); },
            setter<double>(within(parseDouble, min, max), [set](AppSettings& s, double v) { (s.*set)(v); }),
            readsAs(StoredValue::toDouble)};
}

// Description, parser and file test all draw on the enum's raw values, so a new case needs no
// change here.
template <typename E>
SettingEntry enumEntry(const char* key, E (AppSettings::*get)() const, void (AppSettings::*set)(E))
{
    return {key, "one of " + allRawValues<E>().join(", "),
            [get](const AppSettings& s) { return rawValue((s.*get)()); },
            setter<E>([](const QString& t) { return enumFromRaw<E>(t); },
                      [set](AppSettings& s, E v) { (s.*set)(v); }),
            [](const QVariant& v) {
                const auto text = StoredValue::toString(v);
                return text && enumFromRaw<E>(*text).has_value();
            }};
}

// The three stored parts of a shortcut, each settable on its own.
std::vector<SettingEntry> hotKeyEntries(const char* codeKey, const char* modifiersKey,
                                        const char* labelKey,
                                        HotKeyCombo (AppSettings::*get)() const,
                                        void (AppSettings::*set)(const HotKeyCombo&))
{
    // Typed as qint64 because within() deduces one T from the parser and both bounds; mixed
    // integer types would not compile.
    constexpr qint64 uint32Max = std::numeric_limits<uint32_t>::max();
    const QString number = QStringLiteral("a whole number from 0 to %1").arg(uint32Max);
    const auto parseUInt32 = within(parseInteger, qint64(0), uint32Max);
    return {
        {codeKey, number, [get](const AppSettings& s) { return QString::number((s.*get)().keyCode); },
         setter<qint64>(parseUInt32, [get, set](AppSettings& s, qint64 v) {
             // The setter takes a whole shortcut, so one part is replaced in a copy of the current
             // one and the other two are passed on as they were. Writing 35 to the key code of an
             // F5 shortcut therefore passes on the label "F5"; the label has to be written
             // separately.
             HotKeyCombo c = (s.*get)();
             c.keyCode = uint32_t(v);
             (s.*set)(c);
         }),
         readsAs(StoredValue::toInteger)},
        {modifiersKey, number,
         [get](const AppSettings& s) { return QString::number((s.*get)().carbonModifiers); },
         setter<qint64>(parseUInt32, [get, set](AppSettings& s, qint64 v) {
             HotKeyCombo c = (s.*get)();
             // The parser has already limited v to 0 through 4294967295, so the cast loses
             // nothing.
             c.carbonModifiers = uint32_t(v);
             (s.*set)(c);
         }),
         readsAs(StoredValue::toInteger)},
        {labelKey, "a text without control characters",
         [get](const AppSettings& s) { return (s.*get)().keyLabel; },
         setter<QString>(parsePlainText, [get, set](AppSettings& s, const QString& v) {
             HotKeyCombo c = (s.*get)();
             c.keyLabel = v;
             (s.*set)(c);
         }),
         readsAs(StoredValue::toString)},
    };
}

std::optional<StylePreset> parseStyle(const QString& text)
{
    // Decoding comes first because the range check needs a preset to look at; failure in either
    // gives the same empty result, and styleRefusal() finds out which it was.
    const auto preset = StylePresetJson::decode(text.toUtf8());
    if (!preset || !StyleRanges::contains(*preset)) return std::nullopt;
    return preset;
}

std::optional<QList<StylePreset>> parseStyleList(const QString& text)
{
    // One preset outside the ranges refuses the whole list, so a typed list is never applied in
    // part. An empty list passes the range check.
    const auto list = StylePresetJson::decodeList(text.toUtf8());
    if (!list || !std::all_of(list->begin(), list->end(), [](const StylePreset& p) { return StyleRanges::contains(p); }))
        return std::nullopt;
    return list;
}

// What in a style's text keeps it out, for the refusal.
QString styleRefusal(const QString& text)
{
    // Each check relies on the ones before it: the text must parse, then be an object, then be
    // readable as a preset. The final dereference of fromJson() rests on whyUnreadable() having
    // found nothing. An empty result means that no reason was found.
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError) return QStringLiteral("it is not JSON: ") + error.errorString();
    if (!doc.isObject()) return QStringLiteral("it is not a JSON object");
    if (QString why = StylePresetJson::whyUnreadable(doc.object()); !why.isEmpty()) return why;
    return StyleRanges::firstOutside(*StylePresetJson::fromJson(doc.object()));
}

QString styleListRefusal(const QString& text)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError) return QStringLiteral("it is not JSON: ") + error.errorString();
    if (!doc.isArray()) return QStringLiteral("it is not a JSON array");
    const QJsonArray array = doc.array();
    // Each object is turned back into text so that styleRefusal() can judge it like a single
    // style. The first fault ends the search, and numbering starts at 1: a fault at index 2 is
    // reported as "preset 3".
    for (qsizetype i = 0; i < array.size(); ++i) {
        const QString why = array.at(i).isObject()
                                ? styleRefusal(QString::fromUtf8(QJsonDocument(array.at(i).toObject()).toJson()))
                                : QStringLiteral("it is not a JSON object");
        if (!why.isEmpty()) return QStringLiteral("preset %1: %2").arg(i + 1).arg(why);
    }
    return {};
}

std::vector<SettingEntry> makeEntries()
{
    std::vector<SettingEntry> e;
    // A relative folder is taken in the home folder, never in the current folder of
    // whoever typed the command.
    e.push_back({"saveFolder", "a folder: an absolute path, or one taken in the home folder (~/Shots)",
                 [](const AppSettings& s) { return s.saveFolderPath(); },
                 setter<QString>([](const QString& t) { return SaveFolder::fromUserText(t, QDir::homePath()); },
                                 [](AppSettings& s, const QString& v) { s.setSaveFolderPath(v); }),
                 readsAs(StoredValue::toString)});
    // The blank and control character rules hold for typed text only; for a value from the file it
    // is enough that it reads as a string.
    e.push_back({"fileNameTemplate", "a text that is not blank, without control characters",
                 [](const AppSettings& s) { return s.fileNameTemplate(); },
                 setter<QString>(parseTemplate,
                                 [](AppSettings& s, const QString& v) { s.setFileNameTemplate(v); }),
                 readsAs(StoredValue::toString)});
    e.push_back(enumEntry("format", &AppSettings::format, &AppSettings::setFormat));
    e.push_back(boolEntry("copyToClipboard", &AppSettings::copyToClipboard, &AppSettings::setCopyToClipboard));
    e.push_back(boolEntry("saveToFile", &AppSettings::saveToFile, &AppSettings::setSaveToFile));
    e.push_back(boolEntry("playSound", &AppSettings::playSound, &AppSettings::setPlaySound));
    e.push_back(integerEntry("nextFileID", &AppSettings::nextID, &AppSettings::setNextID, 0,
                             SettingEntries::kMaxNextFileID));
    // Text may set 0 here, while the Output tab's picker starts at 1 and then shows no selection.
    e.push_back(integerEntry("fileIDDigits", &AppSettings::idDigits, &AppSettings::setIdDigits, 0,
                             SettingEntries::kMaxFileIDDigits));
    for (auto& h : hotKeyEntries("hotKeyCode", "hotKeyModifiers", "hotKeyLabel",
                                 &AppSettings::hotKey, &AppSettings::setHotKey))
        e.push_back(std::move(h));
    for (auto& h : hotKeyEntries("recaptureKeyCode", "recaptureModifiers", "recaptureLabel",
                                 &AppSettings::recaptureHotKey, &AppSettings::setRecaptureHotKey))
        e.push_back(std::move(h));
    e.push_back(boolEntry("styleEnabled", &AppSettings::styleEnabled, &AppSettings::setStyleEnabled));
    // StyleRanges is asked for typed text but not by the file test, which only requires that the
    // stored bytes decode. The last member supplies the reason when the parser refuses.
    e.push_back({"style", "the JSON of one style preset, with " + StyleRanges::describe(),
                 [](const AppSettings& s) { return QString::fromUtf8(StylePresetJson::encode(s.style())); },
                 setter<StylePreset>(parseStyle, [](AppSettings& s, const StylePreset& p) { s.setStyle(p); }),
                 readsDataAs(StylePresetJson::decode), styleRefusal});
    e.push_back({"stylePresets", "a JSON array of style presets, each with " + StyleRanges::describe(),
                 [](const AppSettings& s) {
                     return QString::fromUtf8(StylePresetJson::encodeList(s.stylePresets()));
                 },
                 setter<QList<StylePreset>>(
                     parseStyleList, [](AppSettings& s, const QList<StylePreset>& p) { s.setStylePresets(p); }),
                 // As the store reads it: the presets that read are kept.
                 [](const QVariant& v) {
                     // The list counts as readable when at least one preset was read or none
                     // failed. Two good presets and one bad one pass, and so does an empty list;
                     // three bad ones do not, nor does a value that yields no bytes.
                     const auto data = StoredValue::toData(v);
                     const auto list = data ? StylePresetJson::decodeReadable(*data) : std::nullopt;
                     return list && (!list->presets.isEmpty() || list->unreadable == 0);
                 },
                 styleListRefusal});
    e.push_back(enumEntry("outputScale", &AppSettings::outputScale, &AppSettings::setOutputScale));
    e.push_back(integerEntry("maxWidth", &AppSettings::maxWidth, &AppSettings::setMaxWidth, 0,
                             SettingEntries::kMaxMaxWidth));
    // The settings window's sliders run from 0.1 to 1.
    e.push_back(doubleEntry("lossyQuality", &AppSettings::lossyQuality, &AppSettings::setLossyQuality, 0.1, 1));
    e.push_back(enumEntry("sizeLock", &AppSettings::sizeLock, &AppSettings::setSizeLock));
    e.push_back(enumEntry("spotlight", &AppSettings::spotlight, &AppSettings::setSpotlight));
    e.push_back(doubleEntry("spotlightAmount", &AppSettings::spotlightAmount,
                            &AppSettings::setSpotlightAmount, 0.1, 1));
    e.push_back(boolEntry("keepHistory", &AppSettings::keepHistory, &AppSettings::setKeepHistory));
    e.push_back(boolEntry("showPreview", &AppSettings::showPreview, &AppSettings::setShowPreview));
    e.push_back(boolEntry("showNotification", &AppSettings::showNotification, &AppSettings::setShowNotification));
    e.push_back(boolEntry("snapToEdges", &AppSettings::snapToEdges, &AppSettings::setSnapToEdges));
    e.push_back(boolEntry("openEditor", &AppSettings::openEditor, &AppSettings::setOpenEditor));
    e.push_back(enumEntry("autoHighlight", &AppSettings::autoHighlight, &AppSettings::setAutoHighlight));
    e.push_back(boolEntry("autoRedact", &AppSettings::autoRedact, &AppSettings::setAutoRedact));
    e.push_back({"textLanguages",
                 "auto (your language, where its Tesseract data is installed, and English), or Tesseract "
                 "language codes joined by +, such as eng or tur+eng",
                 [](const AppSettings& s) { return s.textLanguages(); },
                 setter<QString>(
                     [](const QString& t) {
                         // isValid() only answers yes or no, so the text is wrapped in the
                         // optional that setter() expects and is applied as typed.
                         return TextLanguages::isValid(t) ? std::optional<QString>(t) : std::nullopt;
                     },
                     [](AppSettings& s, const QString& v) { s.setTextLanguages(v); }),
                 [](const QVariant& v) {
                     const auto text = StoredValue::toString(v);
                     return text && TextLanguages::isValid(*text);
                 }});
    e.push_back(enumEntry("deviceFrame", &AppSettings::deviceFrame, &AppSettings::setDeviceFrame));
    e.push_back(enumEntry(SettingsKeys::language, &AppSettings::language, &AppSettings::setLanguage));
    e.push_back({SettingsKeys::lastRegion, "the JSON of a last region",
                 [](const AppSettings& s) {
                     // With no region stored the printed value is an empty text, not an error.
                     const auto region = LastRegion::load(s);
                     return region ? QString::fromUtf8(region->toJson()) : QString();
                 },
                 setter<LastRegion>([](const QString& t) { return LastRegion::fromJson(t.toUtf8()); },
                                    [](AppSettings& s, const LastRegion& r) { r.store(s); }),
                 readsDataAs(LastRegion::fromJson)});
    return e;
}

// The keys of the domain that other parts of Glimso own, and how their values read. The
// onboarding, crash-check and support-prompt keys live in small state files under
// $XDG_STATE_HOME/Glimso; a settings file that holds them anyway (copied from another
// computer, say) is still a readable one.
bool readsOtherKey(const QString& key, const QVariant& v)
{
    // These keys have no entry in the table, so they can be recognised in a file but not set as
    // text.
    if (key == QLatin1String(SettingsKeys::onboardingCompleted)
        || key == QLatin1String(SettingsKeys::supportPromptShown))
        return StoredValue::toBool(v).has_value();
    if (key == QLatin1String(SettingsKeys::supportCaptureCount)) return StoredValue::toInteger(v).has_value();
    if (key == QLatin1String(SettingsKeys::crashReportHandled)) return StoredValue::toString(v).has_value();
    // The time may come back as a real date and time value or as ISO text, and either form is
    // accepted.
    if (key == QLatin1String(SettingsKeys::crashCheckLastLaunch))
        return v.typeId() == QMetaType::QDateTime
            || QDateTime::fromString(StoredValue::toString(v).value_or(QString()), Qt::ISODate).isValid();
    // A key that neither the table nor this function knows counts as unreadable, whatever its
    // value.
    return false;
}

} // namespace

namespace SettingEntries {

const std::vector<SettingEntry>& all()
{
    // Built on the first call and constant afterwards. The vector never grows again, so the
    // pointers that find() hands out stay valid for the rest of the program.
    static const std::vector<SettingEntry> entries = makeEntries();
    return entries;
}

const SettingEntry* find(const QString& key)
{
    // Comparison is exact, including case. The result points into the shared table, so the caller
    // must not delete it and has to expect null for an unknown key.
    for (const SettingEntry& e : all())
        if (e.key == key) return &e;
    return nullptr;
}

bool readsStoredValue(const QString& key, const QVariant& value)
{
    // The table decides first; only a key without an entry falls through to the list of other
    // keys.
    if (const SettingEntry* entry = find(key)) return entry->reads(value);
    return readsOtherKey(key, value);
}

} // namespace SettingEntries
} // namespace glimso

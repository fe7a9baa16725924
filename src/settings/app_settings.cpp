/*
 * Holds the user's preferences as fields in memory over a UserDefaults store that keeps them in a
 * file. Construction registers fallbacks, then readStoredValues fills the fields from the stored
 * keys. From then on a setter changes its field, stores the value under a key and emits changed,
 * mostly through the write helpers. Changes made by another process come the other way: reload has
 * the file read again, runs the same readStoredValues with a list that collects the properties
 * that differ, and announces those. Getters answer from the fields, so an edit in the file is not
 * seen before reload.
 */
#include "settings/app_settings.h"

#include "core/file_naming.h"
#include "diagnostics/app_log.h"
#include "settings/save_folder.h"
#include "settings/setting_entries.h"

#include <QCoreApplication>
#include <limits>

namespace glimso {

// Sets `field` to `value`, noting the property when that changes it.
template <typename T> void take(T& field, const T& value, const char* property, QStringList* changes)
{
    // A null `changes` means nobody asks what differed, and the value is just stored. The
    // comparison has to come before the assignment, which would make both sides equal. T needs an
    // operator== even for calls that pass null, as the template compiles the comparison either
    // way.
    if (changes && !(field == value)) *changes << QLatin1String(property);
    field = value;
}

QString AppSettings::downloadsFolderPath()
{
    return SaveFolder::defaultPath(SaveFolder::currentSources());
}

std::unique_ptr<UserDefaults> AppSettings::openDomain(const QString& filePath)
{
    return std::make_unique<UserDefaults>(filePath, SettingEntries::readsStoredValue);
}

AppSettings& AppSettings::shared()
{
    // Built once, by the first caller, and not deleted, so code that runs late during process exit
    // can still reach it.
    static AppSettings* instance = new AppSettings(openDomain(UserDefaults::standardFilePath()));
    return *instance;
}

AppSettings::AppSettings(std::unique_ptr<UserDefaults> defaults, QObject* parent)
    : QObject(parent), d_(std::move(defaults))
{
    // Hooked up before the first read, so no later write can fail unreported. The callback
    // captures `this`, which is fine as long as this object stays the owner of the store.
    d_->onWriteFailure = [this](const QString& reason) { emit writeFailed(reason); };
    // These values appear again as the fallbacks in readStoredValues and as the arguments in
    // resetAll. A default changed here has to change in those places too, or a fresh start and a
    // reset would give different preferences.
    d_->registerDefaults({
        {"copyToClipboard", true},
        {"saveToFile", true},
        {"playSound", true},
        {"nextFileID", qint64(1)},
        {"fileIDDigits", qint64(1)},
        {"maxWidth", qint64(0)},
        {"lossyQuality", 0.9},
        {"spotlightAmount", 0.5},
    });
    // Null, because nothing can be connected to the signals yet: the first load fills the fields
    // and announces nothing.
    readStoredValues(nullptr);
    // Has to follow the read, which sets language_. Neither setLanguage nor reload touches this
    // copy, so it keeps the startup language after the user picks another one.
    launchLanguage_ = language_;
}

// Each preference is read under its key, replaced by a fallback when nothing usable is stored, and
// handed to take. The name noted is the property's, which can differ from the key: the value under
// "nextFileID" is announced as "nextID". `changes` also tells the two callers apart: null is the
// first load, which logs unreadable styles; with a list, on reload, those messages are left out.
void AppSettings::readStoredValues(QStringList* changes)
{
    const UserDefaults& d = *d_;
    take(saveFolderPath_, d.stringValue("saveFolder").value_or(downloadsFolderPath()), "saveFolderPath", changes);
    // Nothing stored is the interface language's default, whichever language that is later.
    take(fileNameTemplate_, d.stringValue("fileNameTemplate").value_or(QString()), "fileNameTemplate", changes);
    take(format_, enumFromRawOrFirst<ImageFormat>(d.stringValue("format")), "format", changes);
    take(copyToClipboard_, d.boolValue("copyToClipboard").value_or(true), "copyToClipboard", changes);
    take(saveToFile_, d.boolValue("saveToFile").value_or(true), "saveToFile", changes);
    take(playSound_, d.boolValue("playSound").value_or(true), "playSound", changes);
    take(nextID_, d.integerValue("nextFileID").value_or(1), "nextID", changes);
    take(idDigits_, d.integerValue("fileIDDigits").value_or(1), "idDigits", changes);
    // Three keys make up one shortcut, so they are read together and compared as one value: a
    // change in any of them is noted once, as "hotKey".
    take(hotKey_, storedHotKey("hotKeyCode", "hotKeyModifiers", "hotKeyLabel", HotKeyCombo::defaultCapture()),
         "hotKey", changes);
    take(recaptureHotKey_,
         storedHotKey("recaptureKeyCode", "recaptureModifiers", "recaptureLabel", HotKeyCombo::defaultRecapture()),
         "recaptureHotKey", changes);
    take(styleEnabled_, d.boolValue("styleEnabled").value_or(false), "styleEnabled", changes);
    // Starts as the standard look, which therefore stands both when no style is stored and when
    // the stored one does not decode.
    StylePreset style = StylePreset::standard();
    if (auto data = load("style")) {
        if (auto preset = StylePresetJson::decode(*data)) {
            // A value written by hand beyond the sliders' ranges (a padding of 1e9) would
            // make an image no renderer can hold: it is read held to them, the file kept.
            style = StyleRanges::clamped(*preset);
            // Logs on the first load, and on reload only if the clamped style differs from the one
            // held. With a padding of 1e9 left in the file, the first read logs it; a later reload
            // clamps to the same style and stays quiet. This relies on style_ still holding the
            // old value, so the check must stay ahead of the take below.
            if (style != *preset && (!changes || style != style_))
                AppLog::info(QStringLiteral("app"), QStringLiteral("stored style out of range (") + StyleRanges::firstOutside(*preset)
                                                        + QStringLiteral("), held to the style's ranges"));
        } else if (!changes) {
            AppLog::info(QStringLiteral("app"), QStringLiteral("stored style unreadable, the default look is used"));
        }
    }
    take(style_, style, "style", changes);
    // Presets that do not read are left out; the others stay. The stored text keeps them
    // all until the list is next written.
    QList<StylePreset> presets;
    if (auto data = load("stylePresets")) {
        if (auto list = StylePresetJson::decodeReadable(*data)) {
            for (const StylePreset& p : list->presets) presets.append(StyleRanges::clamped(p));
            // The total is counted from both parts, since the decoded list holds only the readable
            // ones: 3 read and 2 unreadable give "2 of 5".
            if (list->unreadable > 0 && !changes)
                AppLog::info(QStringLiteral("app"), QStringLiteral("%1 of %2 saved style presets unreadable, left out")
                                                        .arg(list->unreadable)
                                                        .arg(list->unreadable + list->presets.size()));
        } else if (!changes) {
            AppLog::info(QStringLiteral("app"), QStringLiteral("saved style presets unreadable, none are shown"));
        }
    }
    take(stylePresets_, presets, "stylePresets", changes);
    take(outputScale_, enumFromRawOrFirst<OutputScale>(d.stringValue("outputScale")), "outputScale", changes);
    take(maxWidth_, d.integerValue("maxWidth").value_or(0), "maxWidth", changes);
    take(lossyQuality_, d.doubleValue("lossyQuality").value_or(0.9), "lossyQuality", changes);
    take(sizeLock_, enumFromRawOrFirst<SizeLock>(d.stringValue("sizeLock")), "sizeLock", changes);
    take(spotlight_, enumFromRawOrFirst<SpotlightMode>(d.stringValue("spotlight")), "spotlight", changes);
    take(spotlightAmount_, d.doubleValue("spotlightAmount").value_or(0.5), "spotlightAmount", changes);
    take(keepHistory_, d.boolValue("keepHistory").value_or(false), "keepHistory", changes);
    take(showPreview_, d.boolValue("showPreview").value_or(false), "showPreview", changes);
    take(showNotification_, d.boolValue("showNotification").value_or(false), "showNotification", changes);
    take(snapToEdges_, d.boolValue("snapToEdges").value_or(false), "snapToEdges", changes);
    take(openEditor_, d.boolValue("openEditor").value_or(false), "openEditor", changes);
    take(autoHighlight_, enumFromRawOrFirst<AutoHighlightMode>(d.stringValue("autoHighlight")), "autoHighlight",
         changes);
    take(autoRedact_, d.boolValue("autoRedact").value_or(false), "autoRedact", changes);
    take(textLanguages_, d.stringValue("textLanguages").value_or(QStringLiteral("auto")), "textLanguages", changes);
    take(deviceFrame_, enumFromRawOrFirst<DeviceFrameKind>(d.stringValue("deviceFrame")), "deviceFrame", changes);
    take(language_, storedLanguage(), "language", changes);
}

void AppSettings::reload()
{
    // Leaves before any field is touched, so the preferences in use stay as they are when the
    // store has nothing new to offer.
    if (!d_->reload()) return;
    QStringList changes;
    readStoredValues(&changes);
    // Signals go out only after all fields are updated. A slot that reads a second preference
    // while handling the first then sees the new value of both.
    for (const QString& property : changes) {
        emit changed(property);
        emit changedElsewhere(property);
    }
}

AppSettings::~AppSettings() = default;

AppLanguage AppSettings::storedLanguage() const
{
    return enumFromRawOrFirst<AppLanguage>(d_->stringValue(SettingsKeys::language));
}

// The label decides whether a shortcut is stored at all: without it the two numbers are ignored.
// The result is either wholly the stored shortcut or wholly the fallback, never a mix of the two.
HotKeyCombo AppSettings::storedHotKey(const char* codeKey, const char* modifiersKey,
                                      const char* labelKey, const HotKeyCombo& fallback) const
{
    const auto label = d_->stringValue(labelKey);
    if (!label) return fallback;
    // An absent number reads as 0; one that is unreadable or does not fit 32 bits
    // means the stored shortcut is not one we can register: use the default.
    auto number = [&](const char* key) -> std::optional<uint32_t> {
        // Asked separately because integerValue alone would not tell an absent key, which counts
        // as 0, from one whose value is no number, which rejects the shortcut.
        if (!d_->contains(key)) return 0u;
        const auto n = d_->integerValue(key);
        // 4294967295 is the largest number let through; 4294967296 or -1 rejects the shortcut.
        // Without the check the cast below would wrap 4294967296 to 0 and yield a different key.
        if (!n || *n < 0 || *n > qint64(std::numeric_limits<uint32_t>::max())) return std::nullopt;
        return uint32_t(*n);
    };
    const auto code = number(codeKey);
    const auto modifiers = number(modifiersKey);
    if (!code || !modifiers) return fallback;
    return HotKeyCombo{*code, *modifiers, *label};
}

// Each writer updates the property, writes its stored form at once, then announces it.
void AppSettings::writeBool(bool& field, bool v, const char* property, const char* key)
{
    // Set before the write and the signal: a slot that calls the getter must find the new value,
    // and the value holds in this process even if the write fails. There is no test for equality,
    // so setting the same value again still writes and announces it.
    field = v;
    d_->setBool(key, v);
    emit changed(QLatin1String(property));
}
void AppSettings::writeInteger(qint64& field, qint64 v, const char* property, const char* key)
{
    field = v;
    d_->setInteger(key, v);
    emit changed(QLatin1String(property));
}
void AppSettings::writeDouble(double& field, double v, const char* property, const char* key)
{
    field = v;
    d_->setDouble(key, v);
    emit changed(QLatin1String(property));
}
void AppSettings::writeString(QString& field, const QString& v, const char* property, const char* key)
{
    field = v;
    d_->setString(key, v);
    emit changed(QLatin1String(property));
}
// The property name doubles as the storage key, so the name a setter passes must match the key
// readStoredValues looks up. Renaming one alone would lose the stored choice.
template <typename E> void AppSettings::writeEnum(E& field, E v, const char* property)
{
    field = v;
    d_->setString(QLatin1String(property), rawValue(v)); // enum keys equal their property names
    emit changed(QLatin1String(property));
}
void AppSettings::writeHotKey(HotKeyCombo& field, const HotKeyCombo& v, const char* property,
                              const char* codeKey, const char* modifiersKey, const char* labelKey)
{
    field = v;
    // Three writes, one announcement at the end, so a listener does not see a new key code with
    // old modifiers. The label goes last: where none was stored before, storedHotKey keeps using
    // the fallback until it is there.
    d_->setInteger(codeKey, v.keyCode);
    d_->setInteger(modifiersKey, v.carbonModifiers);
    d_->setString(labelKey, v.keyLabel);
    emit changed(QLatin1String(property));
}

void AppSettings::setSaveFolderPath(const QString& v) { writeString(saveFolderPath_, v, "saveFolderPath", "saveFolder"); }
void AppSettings::setFileNameTemplate(const QString& v) { writeString(fileNameTemplate_, v, "fileNameTemplate", "fileNameTemplate"); }

QString AppSettings::fileNameTemplate() const
{
    // Trimming serves only the test for blank. A template of spaces counts as none, while one with
    // spaces around other text is returned with them.
    return fileNameTemplate_.trimmed().isEmpty() ? defaultFileNameTemplate() : fileNameTemplate_;
}

QString AppSettings::defaultFileNameTemplate() const
{
    if (!defaultFileNameTemplate_.isEmpty()) return defaultFileNameTemplate_;
    // Looked up on each call, so a translation installed later takes effect. Qt returns the source
    // text itself when no translation is found.
    return QCoreApplication::translate(FileNaming::kDefaultTemplateContext, FileNaming::kDefaultTemplate);
}

void AppSettings::setDefaultFileNameTemplate(const QString& v)
{
    defaultFileNameTemplate_ = v;
    // The default is kept in memory only and matters just while the user has no template of their
    // own. With one set, the effective template stays the same and nothing is announced.
    if (fileNameTemplate_.trimmed().isEmpty()) emit changed(QStringLiteral("fileNameTemplate"));
}
void AppSettings::setFormat(ImageFormat v) { writeEnum(format_, v, "format"); }
void AppSettings::setCopyToClipboard(bool v) { writeBool(copyToClipboard_, v, "copyToClipboard", "copyToClipboard"); }
void AppSettings::setSaveToFile(bool v) { writeBool(saveToFile_, v, "saveToFile", "saveToFile"); }
void AppSettings::setPlaySound(bool v) { writeBool(playSound_, v, "playSound", "playSound"); }
void AppSettings::setNextID(qint64 v) { writeInteger(nextID_, v, "nextID", "nextFileID"); }
void AppSettings::setIdDigits(qint64 v) { writeInteger(idDigits_, v, "idDigits", "fileIDDigits"); }
void AppSettings::setHotKey(const HotKeyCombo& v)
{
    writeHotKey(hotKey_, v, "hotKey", "hotKeyCode", "hotKeyModifiers", "hotKeyLabel");
}
void AppSettings::setRecaptureHotKey(const HotKeyCombo& v)
{
    writeHotKey(recaptureHotKey_, v, "recaptureHotKey", "recaptureKeyCode", "recaptureModifiers", "recaptureLabel");
}
void AppSettings::setStyleEnabled(bool v) { writeBool(styleEnabled_, v, "styleEnabled", "styleEnabled"); }
// The style is held and written as given; the ranges are applied when it is read back, in
// readStoredValues.
void AppSettings::setStyle(const StylePreset& v)
{
    style_ = v;
    store("style", StylePresetJson::encode(v));
    emit changed(QStringLiteral("style"));
}
// The list replaces the stored one as a whole, so a caller passes all presets to keep, not just
// the one added or edited.
void AppSettings::setStylePresets(const QList<StylePreset>& v)
{
    stylePresets_ = v;
    store("stylePresets", StylePresetJson::encodeList(v));
    emit changed(QStringLiteral("stylePresets"));
}
void AppSettings::setOutputScale(OutputScale v) { writeEnum(outputScale_, v, "outputScale"); }
void AppSettings::setMaxWidth(qint64 v) { writeInteger(maxWidth_, v, "maxWidth", "maxWidth"); }
void AppSettings::setLossyQuality(double v) { writeDouble(lossyQuality_, v, "lossyQuality", "lossyQuality"); }
void AppSettings::setSizeLock(SizeLock v) { writeEnum(sizeLock_, v, "sizeLock"); }
void AppSettings::setSpotlight(SpotlightMode v) { writeEnum(spotlight_, v, "spotlight"); }
void AppSettings::setSpotlightAmount(double v) { writeDouble(spotlightAmount_, v, "spotlightAmount", "spotlightAmount"); }
void AppSettings::setKeepHistory(bool v) { writeBool(keepHistory_, v, "keepHistory", "keepHistory"); }
void AppSettings::setShowPreview(bool v) { writeBool(showPreview_, v, "showPreview", "showPreview"); }
void AppSettings::setShowNotification(bool v)
{
    writeBool(showNotification_, v, "showNotification", "showNotification");
}
void AppSettings::setSnapToEdges(bool v) { writeBool(snapToEdges_, v, "snapToEdges", "snapToEdges"); }
void AppSettings::setOpenEditor(bool v) { writeBool(openEditor_, v, "openEditor", "openEditor"); }
void AppSettings::setAutoHighlight(AutoHighlightMode v) { writeEnum(autoHighlight_, v, "autoHighlight"); }
void AppSettings::setAutoRedact(bool v) { writeBool(autoRedact_, v, "autoRedact", "autoRedact"); }
void AppSettings::setTextLanguages(const QString& v) { writeString(textLanguages_, v, "textLanguages", "textLanguages"); }
void AppSettings::setDeviceFrame(DeviceFrameKind v) { writeEnum(deviceFrame_, v, "deviceFrame"); }
void AppSettings::setLanguage(AppLanguage v)
{
    // The system's language is the absence of a choice.
    language_ = v;
    if (v == AppLanguage::system)
        d_->remove(SettingsKeys::language);
    else
        d_->setString(SettingsKeys::language, rawValue(v));
    emit changed(QStringLiteral("language"));
}

// Goes through the setters, so each reset preference is written and announced, even one already at
// its default. A new preference has to be added here by hand to take part.
void AppSettings::resetAll()
{
    setSaveFolderPath(downloadsFolderPath());
    // Not written: the default follows the interface language, also after a later change of it.
    fileNameTemplate_.clear();
    d_->remove(QStringLiteral("fileNameTemplate"));
    // Emitted by hand because setFileNameTemplate, which would announce it, would also store a
    // string under the key just removed.
    emit changed(QStringLiteral("fileNameTemplate"));
    setFormat(ImageFormat::png);
    setCopyToClipboard(true);
    setSaveToFile(true);
    setPlaySound(true);
    setNextID(1);
    setIdDigits(1);
    setHotKey(HotKeyCombo::defaultCapture());
    setRecaptureHotKey(HotKeyCombo::defaultRecapture());
    setStyleEnabled(false);
    setStyle(StylePreset::standard());
    setOutputScale(OutputScale::native);
    setMaxWidth(0);
    setLossyQuality(0.9);
    setSizeLock(SizeLock::off);
    setSpotlight(SpotlightMode::off);
    setSpotlightAmount(0.5);
    setKeepHistory(false);
    setShowPreview(false);
    setShowNotification(false);
    setSnapToEdges(false);
    setOpenEditor(false);
    setAutoHighlight(AutoHighlightMode::off);
    setAutoRedact(false);
    setTextLanguages(QStringLiteral("auto"));
    setDeviceFrame(DeviceFrameKind::none);
    // Removes the stored key rather than writing a value, as setLanguage does for the system's
    // language.
    setLanguage(AppLanguage::system);
}

void AppSettings::store(const QString& key, const std::optional<QByteArray>& json)
{
    // Missing and empty data are treated alike: the key goes, so the next read finds nothing and
    // takes the default instead of failing to decode an old or empty value.
    if (json && !json->isEmpty())
        d_->setData(key, *json);
    else
        d_->remove(key); // encoding failed
}

std::optional<QByteArray> AppSettings::load(const QString& key) const
{
    // Nothing stored is told apart here from data that does not decode: callers skip decoding
    // altogether and log no "unreadable" message for a preference that was never set.
    if (!d_->contains(key)) return std::nullopt;
    return d_->dataValue(key);
}

} // namespace glimso

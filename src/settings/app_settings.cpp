#include "settings/app_settings.h"

#include "diagnostics/app_log.h"
#include "settings/save_folder.h"
#include "settings/setting_entries.h"

#include <limits>

namespace glimso {

namespace {

const QString kDefaultTemplate = QStringLiteral("Glimso {date} at {time}");

} // namespace

AppLanguage languageFromList(const QStringList& languages)
{
    if (languages.isEmpty()) return AppLanguage::system;
    const QString first = languages.first().toLower();
    auto is = [&](const char* code) {
        const QString c = QLatin1String(code);
        return first == c || first.startsWith(c + u'-') || first.startsWith(c + u'_');
    };
    if (is("tr")) return AppLanguage::turkish;
    if (is("en")) return AppLanguage::english;
    return AppLanguage::system;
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
    static AppSettings* instance = new AppSettings(openDomain(UserDefaults::standardFilePath()));
    return *instance;
}

AppSettings::AppSettings(std::unique_ptr<UserDefaults> defaults, QObject* parent)
    : QObject(parent), d_(std::move(defaults))
{
    d_->onWriteFailure = [this](const QString& reason) { emit writeFailed(reason); };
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
    const UserDefaults& d = *d_;
    saveFolderPath_ = d.stringValue("saveFolder").value_or(downloadsFolderPath());
    fileNameTemplate_ = d.stringValue("fileNameTemplate").value_or(kDefaultTemplate);
    format_ = enumFromRawOrFirst<ImageFormat>(d.stringValue("format"));
    outputScale_ = enumFromRawOrFirst<OutputScale>(d.stringValue("outputScale"));
    deviceFrame_ = enumFromRawOrFirst<DeviceFrameKind>(d.stringValue("deviceFrame"));
    spotlight_ = enumFromRawOrFirst<SpotlightMode>(d.stringValue("spotlight"));
    autoHighlight_ = enumFromRawOrFirst<AutoHighlightMode>(d.stringValue("autoHighlight"));
    copyToClipboard_ = d.boolValue("copyToClipboard").value_or(true);
    saveToFile_ = d.boolValue("saveToFile").value_or(true);
    playSound_ = d.boolValue("playSound").value_or(true);
    nextID_ = d.integerValue("nextFileID").value_or(1);
    idDigits_ = d.integerValue("fileIDDigits").value_or(1);
    maxWidth_ = d.integerValue("maxWidth").value_or(0);
    lossyQuality_ = d.doubleValue("lossyQuality").value_or(0.9);
    spotlightAmount_ = d.doubleValue("spotlightAmount").value_or(0.5);
    sizeLock_ = enumFromRawOrFirst<SizeLock>(d.stringValue("sizeLock"));
    keepHistory_ = d.boolValue("keepHistory").value_or(false);
    autoRedact_ = d.boolValue("autoRedact").value_or(false);
    openEditor_ = d.boolValue("openEditor").value_or(false);
    snapToEdges_ = d.boolValue("snapToEdges").value_or(false);
    showPreview_ = d.boolValue("showPreview").value_or(false);
    styleEnabled_ = d.boolValue("styleEnabled").value_or(false);
    style_ = StylePreset::standard();
    if (auto data = load("style")) {
        if (auto preset = StylePresetJson::decode(*data))
            style_ = *preset;
        else
            AppLog::info(QStringLiteral("app"), QStringLiteral("stored style unreadable, the default look is used"));
    }
    // Presets that do not read are left out; the others stay. The stored text keeps them
    // all until the list is next written.
    if (auto data = load("stylePresets")) {
        if (auto list = StylePresetJson::decodeReadable(*data)) {
            stylePresets_ = list->presets;
            if (list->unreadable > 0)
                AppLog::info(QStringLiteral("app"), QStringLiteral("%1 of %2 saved style presets unreadable, left out")
                                                        .arg(list->unreadable)
                                                        .arg(list->unreadable + list->presets.size()));
        } else {
            AppLog::info(QStringLiteral("app"), QStringLiteral("saved style presets unreadable, none are shown"));
        }
    }
    language_ = launchLanguage_ = storedLanguage();
    hotKey_ = storedHotKey("hotKeyCode", "hotKeyModifiers", "hotKeyLabel",
                           HotKeyCombo::defaultCapture());
    recaptureHotKey_ = storedHotKey("recaptureKeyCode", "recaptureModifiers", "recaptureLabel",
                                    HotKeyCombo::defaultRecapture());
}

AppSettings::~AppSettings() = default;

AppLanguage AppSettings::storedLanguage() const
{
    return languageFromList(d_->stringArrayValue(SettingsKeys::language).value_or(QStringList{}));
}

HotKeyCombo AppSettings::storedHotKey(const char* codeKey, const char* modifiersKey,
                                      const char* labelKey, const HotKeyCombo& fallback) const
{
    const auto label = d_->stringValue(labelKey);
    if (!label) return fallback;
    // An absent number reads as 0; one that is unreadable or does not fit 32 bits
    // means the stored shortcut is not one we can register: use the default.
    auto number = [&](const char* key) -> std::optional<uint32_t> {
        if (!d_->contains(key)) return 0u;
        const auto n = d_->integerValue(key);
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
    d_->setInteger(codeKey, v.keyCode);
    d_->setInteger(modifiersKey, v.carbonModifiers);
    d_->setString(labelKey, v.keyLabel);
    emit changed(QLatin1String(property));
}

void AppSettings::setSaveFolderPath(const QString& v) { writeString(saveFolderPath_, v, "saveFolderPath", "saveFolder"); }
void AppSettings::setFileNameTemplate(const QString& v) { writeString(fileNameTemplate_, v, "fileNameTemplate", "fileNameTemplate"); }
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
void AppSettings::setStyle(const StylePreset& v)
{
    style_ = v;
    store("style", StylePresetJson::encode(v));
    emit changed(QStringLiteral("style"));
}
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
void AppSettings::setSnapToEdges(bool v) { writeBool(snapToEdges_, v, "snapToEdges", "snapToEdges"); }
void AppSettings::setOpenEditor(bool v) { writeBool(openEditor_, v, "openEditor", "openEditor"); }
void AppSettings::setAutoHighlight(AutoHighlightMode v) { writeEnum(autoHighlight_, v, "autoHighlight"); }
void AppSettings::setAutoRedact(bool v) { writeBool(autoRedact_, v, "autoRedact", "autoRedact"); }
void AppSettings::setDeviceFrame(DeviceFrameKind v) { writeEnum(deviceFrame_, v, "deviceFrame"); }
void AppSettings::setLanguage(AppLanguage v)
{
    language_ = v;
    switch (v) {
    case AppLanguage::english: d_->setStringArray(SettingsKeys::language, {"en"}); break;
    case AppLanguage::turkish: d_->setStringArray(SettingsKeys::language, {"tr"}); break;
    case AppLanguage::system: d_->remove(SettingsKeys::language); break;
    }
    emit changed(QStringLiteral("language"));
}

void AppSettings::resetAll()
{
    setSaveFolderPath(downloadsFolderPath());
    setFileNameTemplate(kDefaultTemplate);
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
    setSnapToEdges(false);
    setOpenEditor(false);
    setAutoHighlight(AutoHighlightMode::off);
    setAutoRedact(false);
    setDeviceFrame(DeviceFrameKind::none);
    setLanguage(AppLanguage::system);
}

void AppSettings::store(const QString& key, const std::optional<QByteArray>& json)
{
    if (json && !json->isEmpty())
        d_->setData(key, *json);
    else
        d_->remove(key); // encoding failed
}

std::optional<QByteArray> AppSettings::load(const QString& key) const
{
    if (!d_->contains(key)) return std::nullopt;
    return d_->dataValue(key);
}

} // namespace glimso

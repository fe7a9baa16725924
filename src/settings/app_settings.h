#pragma once

#include "settings/hotkey_combo.h"
#include "settings/setting_enums.h"
#include "settings/style_preset.h"
#include "settings/user_defaults.h"

#include <QObject>
#include <memory>

namespace glimso {

// The one store of user preferences. Every preference writes itself to the user
// defaults at once and announces the change; readers ask it at the moment they need a
// value and never cache it. Used on the main thread only.
class AppSettings : public QObject {
    Q_OBJECT
public:
    explicit AppSettings(std::unique_ptr<UserDefaults> defaults, QObject* parent = nullptr);
    ~AppSettings() override;

    // The process's store, over ~/.config/Glimso/Glimso.conf, made on first use.
    static AppSettings& shared();
    // The user defaults over `filePath`, knowing the keys Glimso reads, so a file holding
    // none of them is taken for a damaged one and moved aside.
    static std::unique_ptr<UserDefaults> openDomain(const QString& filePath);

    UserDefaults& d() { return *d_; }
    const UserDefaults& d() const { return *d_; }

    // The user's Downloads folder (SaveFolder::defaultPath of this process's environment).
    static QString downloadsFolderPath();

    // Why the settings file could not be read, or empty (UserDefaults::readError).
    QString readError() const { return d_->readError(); }
    // Why the latest write did not reach the settings file, or empty.
    QString lastWriteError() const { return d_->lastWriteError(); }

    QString saveFolderPath() const { return saveFolderPath_; }
    // The user's own template, else the default of the interface's language.
    QString fileNameTemplate() const;
    // The template a user who chose none gets: the one set for this process (the command
    // line sets the interface language's), else the installed translation's, else English.
    QString defaultFileNameTemplate() const;
    void setDefaultFileNameTemplate(const QString& v);
    ImageFormat format() const { return format_; }
    bool copyToClipboard() const { return copyToClipboard_; }
    bool saveToFile() const { return saveToFile_; }
    bool playSound() const { return playSound_; }
    qint64 nextID() const { return nextID_; }
    qint64 idDigits() const { return idDigits_; }
    HotKeyCombo hotKey() const { return hotKey_; }
    HotKeyCombo recaptureHotKey() const { return recaptureHotKey_; }
    bool styleEnabled() const { return styleEnabled_; }
    StylePreset style() const { return style_; }
    QList<StylePreset> stylePresets() const { return stylePresets_; }
    OutputScale outputScale() const { return outputScale_; }
    qint64 maxWidth() const { return maxWidth_; }
    double lossyQuality() const { return lossyQuality_; }
    SizeLock sizeLock() const { return sizeLock_; }
    SpotlightMode spotlight() const { return spotlight_; }
    double spotlightAmount() const { return spotlightAmount_; }
    bool keepHistory() const { return keepHistory_; }
    bool showPreview() const { return showPreview_; }
    bool showNotification() const { return showNotification_; }
    bool snapToEdges() const { return snapToEdges_; }
    bool openEditor() const { return openEditor_; }
    AutoHighlightMode autoHighlight() const { return autoHighlight_; }
    bool autoRedact() const { return autoRedact_; }
    // Tesseract's languages for text recognition: "auto" or codes joined by "+".
    QString textLanguages() const { return textLanguages_; }
    DeviceFrameKind deviceFrame() const { return deviceFrame_; }
    AppLanguage language() const { return language_; }
    // The language in effect when the process started.
    AppLanguage launchLanguage() const { return launchLanguage_; }

    void setSaveFolderPath(const QString& v);
    void setFileNameTemplate(const QString& v);
    void setFormat(ImageFormat v);
    void setCopyToClipboard(bool v);
    void setSaveToFile(bool v);
    void setPlaySound(bool v);
    void setNextID(qint64 v);
    void setIdDigits(qint64 v);
    // Writing a shortcut does not register it; the caller registers afterwards.
    void setHotKey(const HotKeyCombo& v);
    void setRecaptureHotKey(const HotKeyCombo& v);
    void setStyleEnabled(bool v);
    void setStyle(const StylePreset& v);
    void setStylePresets(const QList<StylePreset>& v);
    void setOutputScale(OutputScale v);
    void setMaxWidth(qint64 v);
    void setLossyQuality(double v);
    void setSizeLock(SizeLock v);
    void setSpotlight(SpotlightMode v);
    void setSpotlightAmount(double v);
    void setKeepHistory(bool v);
    void setShowPreview(bool v);
    void setShowNotification(bool v);
    void setSnapToEdges(bool v);
    void setOpenEditor(bool v);
    void setAutoHighlight(AutoHighlightMode v);
    void setAutoRedact(bool v);
    void setTextLanguages(const QString& v);
    void setDeviceFrame(DeviceFrameKind v);
    void setLanguage(AppLanguage v);

    // Restores every preference but the saved presets to its default.
    void resetAll();

    // Reads the settings file again, after another process (`glimso settings set`) wrote
    // it, and announces each preference whose value changed. Values this store wrote
    // itself read back unchanged, so its own writes announce nothing here. Nothing changes
    // while the file cannot be read as a whole (a hand edit half saved).
    void reload();

    // JSON data under a key: written as bytes (an empty value removes the key), read
    // back as bytes or nothing.
    void store(const QString& key, const std::optional<QByteArray>& json);
    std::optional<QByteArray> load(const QString& key) const;

signals:
    // A preference changed; `property` is its name (for example "format").
    void changed(const QString& property);
    // A preference changed in the file by another process, found by reload(); comes right
    // after changed(). A shortcut changed there is registered by nobody else.
    void changedElsewhere(const QString& property);
    // A write did not reach the settings file; the value holds until Glimso quits.
    void writeFailed(const QString& reason);

private:
    // Takes every preference from the user defaults; with `changes`, notes the properties
    // whose value differs from the one held.
    void readStoredValues(QStringList* changes);
    AppLanguage storedLanguage() const;
    HotKeyCombo storedHotKey(const char* codeKey, const char* modifiersKey, const char* labelKey,
                             const HotKeyCombo& fallback) const;
    void writeBool(bool& field, bool v, const char* property, const char* key);
    void writeInteger(qint64& field, qint64 v, const char* property, const char* key);
    void writeDouble(double& field, double v, const char* property, const char* key);
    void writeString(QString& field, const QString& v, const char* property, const char* key);
    template <typename E> void writeEnum(E& field, E v, const char* property);
    void writeHotKey(HotKeyCombo& field, const HotKeyCombo& v, const char* property,
                     const char* codeKey, const char* modifiersKey, const char* labelKey);

    std::unique_ptr<UserDefaults> d_;

    QString saveFolderPath_;
    QString fileNameTemplate_; // as stored; empty when none is
    QString defaultFileNameTemplate_;
    ImageFormat format_{};
    bool copyToClipboard_ = true;
    bool saveToFile_ = true;
    bool playSound_ = true;
    qint64 nextID_ = 1;
    qint64 idDigits_ = 1;
    HotKeyCombo hotKey_;
    HotKeyCombo recaptureHotKey_;
    bool styleEnabled_ = false;
    StylePreset style_;
    QList<StylePreset> stylePresets_;
    OutputScale outputScale_{};
    qint64 maxWidth_ = 0;
    double lossyQuality_ = 0.9;
    SizeLock sizeLock_{};
    SpotlightMode spotlight_{};
    double spotlightAmount_ = 0.5;
    bool keepHistory_ = false;
    bool showPreview_ = false;
    bool showNotification_ = false;
    bool snapToEdges_ = false;
    bool openEditor_ = false;
    AutoHighlightMode autoHighlight_{};
    bool autoRedact_ = false;
    QString textLanguages_;
    DeviceFrameKind deviceFrame_{};
    AppLanguage language_{};
    AppLanguage launchLanguage_{};
};

// Keys of the same domain that belong to other parts of the program.
namespace SettingsKeys {
inline constexpr const char* lastRegion = "lastRegion";
inline constexpr const char* onboardingCompleted = "onboardingCompleted";
inline constexpr const char* crashCheckLastLaunch = "crashCheckLastLaunch";
inline constexpr const char* crashReportHandled = "crashReportHandled";
inline constexpr const char* supportCaptureCount = "supportCaptureCount";
inline constexpr const char* supportPromptShown = "supportPromptShown";
// The interface language: "english" or "turkish"; absent means the system's.
inline constexpr const char* language = "language";
}

} // namespace glimso

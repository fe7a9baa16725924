/*
 * Turns settings into what the settings window shows, and typed text back into settings. The label
 * and form functions hold no state: they take plain values and return translated text, row
 * visibility or a folder's condition, with folderState also asking the file system. Writing goes
 * through SettingsFields::write, which uses the same table of entries as the command line, so both
 * accept the same values. What differs is the message for a refused value, which refusal words for
 * the window.
 */
#include "settings/settings_form.h"

#include "core/file_naming.h"
#include "settings/app_settings.h"
#include "settings/setting_entries.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cmath>
#include <unistd.h>

namespace glimso {


namespace SettingsTabs {

std::optional<SettingsTab> fromName(const QString& name)
{
    // The names are compared through name(), so each spelling is kept in one place. A new tab must
    // be added to this list as well as to the switch, or its name will not be found.
    for (SettingsTab tab : {SettingsTab::general, SettingsTab::output, SettingsTab::style})
        if (SettingsTabs::name(tab) == name) return tab;
    return std::nullopt;
}

QString name(SettingsTab tab)
{
    switch (tab) {
    // The first case breaks out to the return after the switch, which also serves a value outside
    // the enum. With no default label, compilers can warn when a new case is left out. The label
    // functions below follow the same pattern.
    case SettingsTab::general: break;
    case SettingsTab::output: return QStringLiteral("output");
    case SettingsTab::style: return QStringLiteral("style");
    }
    return QStringLiteral("general");
}

} // namespace SettingsTabs

namespace SettingsLabels {

QString label(AppLanguage language)
{
    switch (language) {
    case AppLanguage::system: break;
    case AppLanguage::english: return QStringLiteral("English");
    case AppLanguage::turkish: return QStringLiteral("Türkçe");
    }
    return QCoreApplication::translate("SettingsWindow", "System");
}

QString label(ImageFormat format)
{
    switch (format) {
    case ImageFormat::png: break;
    case ImageFormat::jpeg: return QCoreApplication::translate("SettingsWindow", "JPEG (smaller files)");
    case ImageFormat::heic: return QCoreApplication::translate("SettingsWindow", "HEIC (smallest files)");
    }
    return QCoreApplication::translate("SettingsWindow", "PNG (lossless, transparency)");
}

QString label(SizeLock lock)
{
    switch (lock) {
    case SizeLock::off: break;
    case SizeLock::sameAsLast: return QCoreApplication::translate("SettingsWindow", "Same size as last capture");
    case SizeLock::r16x9: return QStringLiteral("16:9");
    case SizeLock::r4x3: return QStringLiteral("4:3");
    case SizeLock::r1x1: return QStringLiteral("1:1");
    }
    return QCoreApplication::translate("SettingsWindow", "Off");
}

QString label(OutputScale scale)
{
    switch (scale) {
    case OutputScale::native: break;
    case OutputScale::x1: return QCoreApplication::translate("SettingsWindow", "1x (smaller files)");
    case OutputScale::x2: return QCoreApplication::translate("SettingsWindow", "2x at most");
    }
    return QCoreApplication::translate("SettingsWindow", "Native (HiDPI stays 2x)");
}

QString idDigitsLabel(int digits)
{
    // Shows the number 1 padded to the chosen width: 4 gives "0001". Zero and negative counts are
    // raised to 1 first, which gives "1" and keeps the length of the zeros from going below 0.
    return QString(std::max(digits, 1) - 1, u'0') + u'1';
}

} // namespace SettingsLabels

namespace OutputForm {

Rows rows(bool saveToFile, const QString& fileNameTemplate, ImageFormat format)
{
    // The three flags follow the field order of Rows. The last is true for the two formats with a
    // quality setting, so PNG gives false.
    return {saveToFile, fileNameTemplate.contains(QLatin1String(FileNaming::kIdToken)),
            format == ImageFormat::jpeg || format == ImageFormat::heic};
}

QString qualityText(double quality)
{
    // The fraction is cut, not rounded: 0.855 becomes 85.
    const double percent = std::trunc(quality * 100);
    // NaN and infinity show as 0. The clamp comes before the cast because converting a double that
    // does not fit in a qint64 is undefined behaviour.
    const qint64 whole = std::isfinite(percent) ? qint64(std::clamp(percent, -1e9, 1e9)) : 0;
    return QCoreApplication::translate("SettingsWindow", "%1 %").arg(whole);
}

QString maxWidthSuffix(qint64 maxWidth)
{
    return maxWidth < 1 ? QCoreApplication::translate("SettingsWindow", "px (0 = no limit)") : QCoreApplication::translate("SettingsWindow", "px");
}

QString exampleLine(const QString& fileNameTemplate, qint64 nextID, qint64 idDigits, ImageFormat format,
                    const QDateTime& now)
{
    const FileNaming::Template t{fileNameTemplate, nextID, idDigits};
    const QString name = FileNaming::fileName(t, QStringLiteral("Safari"), QSize(1280, 800), std::nullopt, now);
    // The extension comes from fileExtension, not from the raw value, so the jpeg format shows as
    // ".jpg".
    return QCoreApplication::translate("SettingsWindow", "Example: ") + name + u'.' + fileExtension(format);
}

QString displayedPath(const QString& path, const QString& home)
{
    const QString cleanHome = QDir::cleanPath(home);
    // With an empty home the prefix tested below would be just "/", and every absolute path would
    // wrongly gain a tilde.
    if (cleanHome.isEmpty() || cleanHome == u"/") return path;
    const QString clean = QDir::cleanPath(path);
    if (clean == cleanHome) return QStringLiteral("~");
    // The added slash makes the match end at a folder boundary: with home "/home/u",
    // "/home/u/Shots" becomes "~/Shots" while "/home/u2" stays as it is.
    if (clean.startsWith(cleanHome + u'/')) return u'~' + clean.mid(cleanHome.size());
    return path;
}

FolderState folderState(const QString& path)
{
    const QFileInfo info(path);
    if (info.exists()) {
        if (!info.isDir()) return FolderState::notAFolder;
        // Making a file in a folder needs both write and search permission, so both are asked for
        // at once.
        return ::access(QFile::encodeName(info.absoluteFilePath()).constData(), W_OK | X_OK) == 0
            ? FolderState::usable
            : FolderState::readOnly;
    }
    // The nearest folder above that exists decides whether the save can make it.
    QString above = info.absoluteFilePath();
    // The path itself is known to be missing, so the climb starts with its parent. For "/a/b/c"
    // where only "/a" exists, it tries "/a/b" and stops at "/a". The test for "/" guarantees an
    // end.
    do {
        above = QFileInfo(above).absolutePath();
    } while (!QFileInfo::exists(above) && above != u"/");
    const QFileInfo parent(above);
    // The nearest thing that exists may be a plain file, in which no folder can be made, so isDir
    // is tested before the permissions.
    const bool makeable = parent.isDir()
        && ::access(QFile::encodeName(parent.absoluteFilePath()).constData(), W_OK | X_OK) == 0;
    return makeable ? FolderState::madeAtNextSave : FolderState::missing;
}

QString folderStateText(FolderState state)
{
    switch (state) {
    case FolderState::usable: break;
    case FolderState::madeAtNextSave: return QCoreApplication::translate("SettingsWindow", "Folder missing; made at the next capture");
    case FolderState::missing: return QCoreApplication::translate("SettingsWindow", "Folder missing");
    case FolderState::notAFolder: return QCoreApplication::translate("SettingsWindow", "Not a folder");
    case FolderState::readOnly: return QCoreApplication::translate("SettingsWindow", "Folder is read-only");
    }
    // A usable folder needs no remark, so its text is empty.
    return {};
}

} // namespace OutputForm

namespace GeneralForm {
// Going back to the language of the launch makes this false again.
bool showsRelaunch(AppLanguage language, AppLanguage launchLanguage) { return language != launchLanguage; }
} // namespace GeneralForm

namespace SettingsFields {

std::optional<QString> write(AppSettings& settings, const QString& key, const QString& text)
{
    // The result is the reverse of the entry's own setter: nothing means the value was written,
    // and a text is the message to show. An unknown key gets the general message at the end of
    // refusal.
    const SettingEntry* entry = SettingEntries::find(key);
    if (!entry) return refusal(key);
    if (entry->set(settings, text)) return std::nullopt;
    return refusal(key);
}

QString refusal(const QString& key)
{
    if (key == u"fileNameTemplate") return QCoreApplication::translate("SettingsWindow", "Enter a file name, without line breaks or tabs.");
    if (key == u"nextFileID")
        return QCoreApplication::translate("SettingsWindow", "Enter a whole number from 0 to %1.").arg(SettingEntries::kMaxNextFileID);
    if (key == u"maxWidth") return QCoreApplication::translate("SettingsWindow", "Enter a whole number from 0 to %1.").arg(SettingEntries::kMaxMaxWidth);
    // These percentages are the 0.1 and 1 of the lossyQuality entry written out by hand, so a
    // change to that range must be made here too. The number messages above take their limits from
    // shared constants.
    if (key == u"lossyQuality") return QCoreApplication::translate("SettingsWindow", "Choose a quality from 10 % to 100 %.");
    return QCoreApplication::translate("SettingsWindow", "This value cannot be used.");
}

} // namespace SettingsFields

} // namespace glimso

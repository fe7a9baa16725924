#pragma once

#include "settings/setting_enums.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace glimso {

class AppSettings;

// The tabs of the settings window, and their names on the command line.
enum class SettingsTab { general, output, style };

namespace SettingsTabs {
// "general", "output" or "style"; nothing for any other text.
std::optional<SettingsTab> fromName(const QString& name);
QString name(SettingsTab tab);
} // namespace SettingsTabs

// What the pickers of the settings window show for each case, in case order.
namespace SettingsLabels {
QString label(AppLanguage language); // "English" and "Türkçe" are never translated
QString label(ImageFormat format);
QString label(SizeLock lock);
QString label(OutputScale scale);
// The identifier-width choices "1", "01", "001", "0001" for 1 to 4 digits.
QString idDigitsLabel(int digits);
} // namespace SettingsLabels

// The rules of the Output tab, apart from its widgets.
namespace OutputForm {

inline constexpr int kMaxOfferedIdDigits = 4;

struct Rows {
    // Folder, format, file name, next identifier and quality: only with file saving on.
    bool fileRowsEnabled = true;
    // "Next {id}": only while the template uses an identifier.
    bool nextIdVisible = false;
    // "Quality": only for the lossy formats.
    bool qualityVisible = false;
    friend bool operator==(const Rows&, const Rows&) = default;
};
Rows rows(bool saveToFile, const QString& fileNameTemplate, ImageFormat format);

// "85 %": the quality as a whole percentage, truncated.
QString qualityText(double quality);
// What follows the max-width field: "px (0 = no limit)" below 1, else "px".
QString maxWidthSuffix(qint64 maxWidth);
// "Example: " and the template expanded for a 1280 × 800 capture of "Safari" at `now`,
// with the next identifier, then the format's extension.
QString exampleLine(const QString& fileNameTemplate, qint64 nextID, qint64 idDigits, ImageFormat format,
                    const QDateTime& now);
// The path with the home folder shown as "~".
QString displayedPath(const QString& path, const QString& home);

// Whether captures can go into the save folder as it is now. A folder that does not exist
// is made at the next save, when the nearest folder above it that exists allows it.
enum class FolderState { usable, madeAtNextSave, missing, notAFolder, readOnly };
FolderState folderState(const QString& path);
// What is said next to the path: empty for a usable folder.
QString folderStateText(FolderState state);

} // namespace OutputForm

namespace GeneralForm {
// The relaunch row shows while the chosen language is not the one Glimso started in.
bool showsRelaunch(AppLanguage language, AppLanguage launchLanguage);
} // namespace GeneralForm

// The text fields of the settings window write as `glimso settings set` does: a value the
// command line refuses is refused here too, with a message for beside the field.
namespace SettingsFields {
// Writes `text` under the stored key (a key of SettingEntries) and returns nothing, or
// returns why it was refused, nothing written.
std::optional<QString> write(AppSettings& settings, const QString& key, const QString& text);
// The message shown beside a field whose text `key` refuses.
QString refusal(const QString& key);
} // namespace SettingsFields

} // namespace glimso

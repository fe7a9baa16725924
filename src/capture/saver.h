#pragma once

#include "core/file_naming.h"
#include "settings/setting_enums.h"

#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QString>
#include <functional>
#include <optional>
#include <utility>
#include <variant>

namespace glimso {

class AppSettings;
class Clipboard;

// Turns a finished capture into its outputs: a file in the save folder and a copy on
// the clipboard. Never resizes; nothing is thrown but a failed allocation, on which the
// job that called ends ("Not enough memory to ...").
namespace Saver {

class SaveError {
public:
    enum class Kind { folder, write, clipboard };

    // The save folder cannot be created or written to; the path is kept with the home
    // directory shown as "~".
    static SaveError folder(const QString& folderPath);
    // Encoding or writing the image failed.
    static SaveError write();
    // The clipboard did not take the copy, and there was no file to fall back on.
    static SaveError clipboard();

    Kind kind() const { return kind_; }
    QString path() const { return path_; } // the abbreviated folder, for `folder`
    // The user-facing message, in the current language.
    QString description() const;

    friend bool operator==(const SaveError&, const SaveError&) = default;

private:
    SaveError(Kind kind, QString path) : kind_(kind), path_(std::move(path)) {}
    Kind kind_;
    QString path_;
};

// A value or the SaveError that prevented it.
template <typename T> class Result {
public:
    Result(T value) : v_(std::move(value)) {}
    Result(SaveError error) : v_(std::move(error)) {}
    bool ok() const { return v_.index() == 0; }
    const T& value() const { return std::get<0>(v_); }
    const SaveError& error() const { return std::get<1>(v_); }

private:
    std::variant<T, SaveError> v_;
};

// The written file's path, or nothing when saving to a file is off.
using SaveResult = Result<std::optional<QString>>;

// Everything one file write reads from the settings, taken on the main thread so the
// write itself can run anywhere.
struct FileJob {
    QString folder;
    FileNaming::Template naming;
    ImageFormat format = ImageFormat::png;
    double lossyQuality = 0.9;
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };

    static FileJob fromSettings(const AppSettings& settings);
};

struct WrittenFile {
    QString path;
    std::optional<qint64> usedID; // when the template numbers its files
    QByteArray png; // the file's bytes when it is a PNG, for the clipboard
};

// Encodes and writes the image file: the folder is created when missing, the name is
// the first free one (numbered templates count up, others get " (2)", " (3)"…), and the
// file appears whole or not at all, never over another. Any thread.
Result<WrittenFile> writeFile(const QImage& image, const std::optional<QString>& app,
                              const FileJob& job);

// Encodes and writes the image to exactly this path (a script's choice), replacing a file
// already there only once the new one is complete, with that file's permissions; through
// a symbolic link, the file it leads to. The folder is created when missing. Any thread.
Result<WrittenFile> writeFileAt(const QImage& image, const QString& path, ImageFormat format,
                                double lossyQuality);

// The main-thread end of a save whose file was written elsewhere: advances nextID past a
// numbered name, then copies the image when copyToClipboard is on (as the file's bytes
// when it is a PNG). False when the copy was wanted and did not land.
bool afterWrite(const QImage& image, const std::optional<WrittenFile>& written,
                AppSettings& settings, Clipboard& clipboard);

// The whole save of one capture: the file when saveToFile is on (advancing nextID for a
// numbered template), then the clipboard copy of the image as given, transparency and
// all, when copyToClipboard is on. An error leaves the clipboard untouched. A copy that
// did not land fails the save only when no file was written: a written file is the
// capture, and is not reported lost over its copy (which is logged instead). The file
// part is writeFile; the rest needs the main thread.
SaveResult save(const QImage& image, const std::optional<QString>& app, AppSettings& settings,
                Clipboard& clipboard);

// The image flattened onto a solid colour; an image without alpha channel as it is.
QImage opaque(const QImage& image, const QColor& background);

// The path with the user's home directory written "~".
QString abbreviatingHome(const QString& path, const QString& home);

} // namespace Saver
} // namespace glimso

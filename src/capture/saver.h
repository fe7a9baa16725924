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
    enum class Kind { folder, target, write, clipboard };

    // The save folder cannot be created or written to; the path is kept with the home
    // directory `home` shown as "~". `cause` says why ("Read-only file system").
    static SaveError folder(const QString& folderPath, const QString& home, const QString& cause = {});
    // The folder of a file asked for by its path (a script's -o) cannot be created or
    // written to: nothing the settings could change.
    static SaveError target(const QString& folderPath, const QString& cause = {});
    // Encoding or writing the image failed; `cause` says why ("No space left on device").
    static SaveError write(const QString& cause = {});
    // The clipboard did not take the copy, and there was no file to fall back on.
    static SaveError clipboard();

    Kind kind() const { return kind_; }
    QString path() const { return path_; } // the abbreviated folder, for `folder` and `target`
    QString cause() const { return cause_; }
    // The user-facing message, in the current language: the fixed text, then the cause.
    QString description() const;

    friend bool operator==(const SaveError&, const SaveError&) = default;

private:
    SaveError(Kind kind, QString path, QString cause = {})
        : kind_(kind), path_(std::move(path)), cause_(std::move(cause))
    {
    }
    Kind kind_;
    QString path_;
    QString cause_;
};

// Why a file could not be made, in words: the system's text for the error, or Glimso's
// own where that text would mislead ("The folder no longer exists" for ENOENT).
QString causeOf(int error);
// Why the folder cannot be made or written to, found by trying: a file in its way, the
// system's text for the error of making its first missing part, or of writing in it.
QString folderCause(const QString& folder);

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
    QString home; // the user's home folder, which a folder error shows as "~"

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

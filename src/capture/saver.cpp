/*
 * Turns an image into an encoded file, a clipboard copy, or both, and reports failures as a
 * SaveError. In save, the settings are copied into a FileJob, writeFile produces a WrittenFile,
 * and afterWrite uses that result to advance the file number and fill the clipboard. writeFile
 * looks for a free name, while writeFileAt replaces one given path; both encode first, stage the
 * bytes through FilePublisher and only then give the file its final name. When a folder refuses,
 * folderCause finds the reason by trying, and description later puts it into the message.
 */
#include "capture/saver.h"

#include "core/file_publisher.h"
#include "capture/image_encoders.h"
#include "diagnostics/app_log.h"
#include "platform/clipboard.h"
#include "settings/app_settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QColorSpace>
#include <QPainter>
#include <cerrno>
#include <cstring>
#include <limits>
#include <unistd.h>
#include <sys/stat.h>

namespace glimso::Saver {

namespace {

// A folder holding this many files of one name is a fault, not a reason to spin.
constexpr int kMaxCandidates = 10000;

// The last number a file can carry. Both the search for a free name and the advance of the stored
// counter compare with it before adding one, since signed overflow is undefined.
constexpr qint64 kMaxID = std::numeric_limits<qint64>::max();

// A script's file that is a symbolic link stays one: the file it leads to is replaced.
// The chain is followed as far as it goes, even to a file that does not exist yet.
QString followingLinks(const QString& path)
{
    QFileInfo file(path);
    // The limit of 40 steps ends a chain of links that leads back to itself; the path then comes
    // back as it was given.
    for (int depth = 0; depth < 40 && file.isSymLink(); ++depth) file.setFile(file.symLinkTarget());
    return file.isSymLink() ? path : file.filePath();
}

QString encodingCause(ImageFormat format)
{
    return QCoreApplication::translate("Saver", "The image could not be encoded as %1")
        .arg(ImageEncoders::extension(format).toUpper());
}

} // namespace

SaveError SaveError::folder(const QString& folderPath, const QString& home, const QString& cause)
{
    return {Kind::folder, abbreviatingHome(folderPath, home), cause};
}

SaveError SaveError::target(const QString& folderPath, const QString& cause)
{
    return {Kind::target, abbreviatingHome(folderPath, QDir::homePath()), cause};
}

SaveError SaveError::write(const QString& cause)
{
    return {Kind::write, {}, cause};
}

SaveError SaveError::clipboard()
{
    return {Kind::clipboard, {}};
}

QString SaveError::description() const
{
    QString text;
    switch (kind_) {
    case Kind::folder:
        text = QCoreApplication::translate(
                   "Saver", "Can't write to the save folder “%1”. Pick another one in Settings.")
                   .arg(path_);
        break;
    case Kind::target:
        text = QCoreApplication::translate("Saver", "Can't write to the folder “%1”.").arg(path_);
        break;
    case Kind::clipboard:
        // Returns at once, so a clipboard error never gets a cause appended.
        return QCoreApplication::translate("Saver", "The screenshot could not be copied to the clipboard.");
    case Kind::write: text = QCoreApplication::translate("Saver", "Could not write the image file."); break;
    }
    // The fixed text leads; what happened follows as a sentence of its own.
    if (!cause_.isEmpty()) text += u' ' + cause_ + (cause_.endsWith(u'.') ? QString() : QStringLiteral("."));
    return text;
}

QString causeOf(int error)
{
    // No error gives an empty cause, which makes description show its fixed text alone.
    if (error == 0) return {};
    if (error == ENOENT) return QCoreApplication::translate("Saver", "The folder no longer exists");
    if (error == EEXIST)
        return QCoreApplication::translate("Saver", "No free name for a temporary file was found in the folder");
    return QString::fromLocal8Bit(std::strerror(error));
}

QString folderCause(const QString& folder)
{
    // Absolute and cleaned, so that each step of the loop removes exactly one component and the
    // walk ends at "/" at the latest.
    QString existing = QDir::cleanPath(QDir(folder).absolutePath());
    QString firstMissing;
    while (!QFileInfo::exists(existing) && existing != u"/") {
        // Ends up as the topmost missing part. For /home/ann/a/b where only /home/ann exists,
        // firstMissing is /home/ann/a and existing is /home/ann.
        firstMissing = existing;
        existing = QFileInfo(existing).absolutePath();
    }
    if (!QFileInfo(existing).isDir())
        return firstMissing.isEmpty()
                   ? QCoreApplication::translate("Saver", "It is a file, not a folder")
                   : QCoreApplication::translate("Saver", "A file stands where one of its folders should be");
    const QByteArray native = QFile::encodeName(firstMissing.isEmpty() ? existing : firstMissing);
    if (firstMissing.isEmpty()) {
        // It exists: can a file be made in it?
        const QByteArray probe = native + "/.glimso-probe-XXXXXX";
        QByteArray name = probe;
        // mkstemp writes the name it chose over the X's, so it needs a writable buffer, and that
        // same buffer is what unlink must be given. It also creates the file, hence the close and
        // unlink after success.
        const int fd = ::mkstemp(name.data());
        if (fd < 0) return causeOf(errno);
        ::close(fd);
        ::unlink(name.constData());
        return {};
    }
    // Only the first missing part is tried, and it is removed again. If the trial succeeds the
    // cause stays empty, as nothing was found to blame.
    if (::mkdir(native.constData(), 0700) != 0) return causeOf(errno);
    ::rmdir(native.constData());
    return {};
}

QString abbreviatingHome(const QString& path, const QString& home)
{
    // With an empty home every absolute path would match the prefix test below, turning /tmp into
    // ~/tmp.
    if (home.isEmpty() || home == u"/") return path;
    if (path == home) return QStringLiteral("~");
    // The added slash keeps /home/anna from matching the home /home/ann; /home/ann/Pics becomes
    // ~/Pics.
    if (path.startsWith(home + u'/')) return u'~' + path.mid(home.size());
    return path;
}

FileJob FileJob::fromSettings(const AppSettings& settings)
{
    FileJob job;
    job.folder = settings.saveFolderPath();
    job.naming = {settings.fileNameTemplate(), settings.nextID(), settings.idDigits()};
    job.format = settings.format();
    job.lossyQuality = settings.lossyQuality();
    job.home = QDir::homePath();
    return job;
}

QImage opaque(const QImage& image, const QColor& background)
{
    if (!image.hasAlphaChannel()) return image;
    QImage flat(image.size(), QImage::Format_RGB32);
    // When the flat image cannot be allocated, the original is returned with its alpha channel.
    if (flat.isNull()) return image;
    // Must match the source before painting: at ratio 2, a 200 pixel wide image drawn onto a ratio
    // 1 target would cover only 100 pixels.
    flat.setDevicePixelRatio(image.devicePixelRatio());
    flat.setColorSpace(image.colorSpace());
    flat.fill(background);
    QPainter painter(&flat);
    painter.drawImage(0, 0, image);
    return flat;
}

Result<WrittenFile> writeFile(const QImage& image, const std::optional<QString>& app,
                              const FileJob& job)
{
    if (!QDir().mkpath(job.folder) || !QFileInfo(job.folder).isDir())
        return SaveError::folder(job.folder, job.home, folderCause(job.folder));

    // Encoded before any file exists, so a failed encode leaves nothing behind.
    const QImage pixels = job.format == ImageFormat::png ? image : opaque(image, Qt::white);
    const auto bytes = ImageEncoders::encode(pixels, job.format, job.lossyQuality);
    if (!bytes) return SaveError::write(encodingCause(job.format));

    // Staged once, before the search for a name, so a taken name costs only another publish and
    // not another encode.
    FilePublisher::Staged staged = FilePublisher::stage(job.folder, *bytes);
    if (staged.outcome == FilePublisher::Outcome::cannotCreate)
        return SaveError::folder(job.folder, job.home, causeOf(FilePublisher::lastError()));
    if (staged.outcome != FilePublisher::Outcome::done) return SaveError::write(causeOf(FilePublisher::lastError()));

    const QDir folder(job.folder);
    const QString extension = u'.' + ImageEncoders::extension(job.format);
    const bool numbered = job.naming.text.contains(QLatin1String(FileNaming::kIdToken));
    qint64 id = job.naming.nextID;
    // Without an identifier the name is made once and only the counter changes.
    const QString plain =
        numbered ? QString()
                 : FileNaming::fileName(job.naming, app, image.size(), std::nullopt, job.now());
    // Captures id by reference, so the increment in the loop below reaches the next name. A
    // numbered template ignores the candidate count.
    const auto candidateName = [&](int candidate) {
        if (numbered) {
            const QString name = FileNaming::fileName(job.naming, app, image.size(), id, job.now());
            const QString fitted = FileNaming::fittedName(name, extension);
            // A template longer than the file system allows loses its end, and the number
            // with it: every name would be the same. The number then goes into the tail.
            if (fitted == name + extension) return fitted;
            return FileNaming::fittedName(name, u' ' + FileNaming::formattedID(id, job.naming.idDigits) + extension);
        }
        const QString counter = candidate == 1 ? QString() : QStringLiteral(" (%1)").arg(candidate);
        // The counter belongs to the tail, which fittedName never cuts, so a long name is
        // shortened before " (2)" and the candidates stay distinct.
        return FileNaming::fittedName(plain, counter + extension);
    };
    for (int candidate = 1; candidate <= kMaxCandidates; ++candidate) {
        const QString name = candidateName(candidate);
        const QString path = folder.filePath(name);
        switch (FilePublisher::publish(staged.file, path)) {
        case FilePublisher::Outcome::done:
            return WrittenFile{path, numbered ? std::optional(id) : std::nullopt,
                               job.format == ImageFormat::png ? *bytes : QByteArray()};
        // Leaves only the switch; the loop goes on to the next candidate.
        case FilePublisher::Outcome::exists: break;
        case FilePublisher::Outcome::cannotCreate:
        case FilePublisher::Outcome::failed: return SaveError::write(causeOf(FilePublisher::lastError()));
        }
        if (numbered) {
            if (id == kMaxID) break;
            ++id;
        }
    }
    return SaveError::write(
        numbered && id == kMaxID
            ? QCoreApplication::translate("Saver", "The file number cannot go higher")
            : QCoreApplication::translate("Saver", "%1 files of that name are in the folder already").arg(kMaxCandidates));
}

Result<WrittenFile> writeFileAt(const QImage& image, const QString& path, ImageFormat format,
                                double lossyQuality)
{
    const QString folder = QFileInfo(path).absolutePath();
    // The path is the caller's choice, not the save folder: no pointing at Settings.
    if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir()) return SaveError::target(folder, folderCause(folder));
    const QImage pixels = format == ImageFormat::png ? image : opaque(image, Qt::white);
    const auto bytes = ImageEncoders::encode(pixels, format, lossyQuality);
    if (!bytes) return SaveError::write(encodingCause(format));
    // The target may lie in another folder than the link, so staging and its error use the
    // target's folder, while the result still reports the path asked for.
    const QString target = followingLinks(path);
    FilePublisher::Staged staged = FilePublisher::stage(QFileInfo(target).absolutePath(), *bytes);
    if (staged.outcome == FilePublisher::Outcome::cannotCreate)
        return SaveError::target(QFileInfo(target).absolutePath(), causeOf(FilePublisher::lastError()));
    // replace runs only after staging succeeded, so lastError belongs to whichever step failed.
    if (staged.outcome != FilePublisher::Outcome::done
        || FilePublisher::replace(staged.file, target) != FilePublisher::Outcome::done)
        return SaveError::write(causeOf(FilePublisher::lastError()));
    return WrittenFile{path, std::nullopt, format == ImageFormat::png ? *bytes : QByteArray()};
}

bool afterWrite(const QImage& image, const std::optional<WrittenFile>& written,
                AppSettings& settings, Clipboard& clipboard)
{
    // Counts on from the number really used, not from the stored one: with 7 and 8 taken, the file
    // gets 9 and the next is 10. This happens before the copy, so a failed copy does not hold the
    // counter back.
    if (written && written->usedID)
        settings.setNextID(*written->usedID == kMaxID ? *written->usedID : *written->usedID + 1);
    // No copy was wanted, so nothing failed.
    if (!settings.copyToClipboard()) return true;
    // The bytes are empty for other formats and when no file was written; the clipboard then gets
    // the image itself, not the version flattened onto white.
    if (written && !written->png.isEmpty()) return clipboard.setPngImage(written->png, image);
    return clipboard.setImage(image);
}

SaveResult save(const QImage& image, const std::optional<QString>& app, AppSettings& settings,
                Clipboard& clipboard)
{
    std::optional<WrittenFile> file;
    if (settings.saveToFile()) {
        Result<WrittenFile> written = writeFile(image, app, FileJob::fromSettings(settings));
        // Leaves before afterWrite, so a failed write changes neither the counter nor the
        // clipboard.
        if (!written.ok()) return written.error();
        file = written.value();
    }
    if (!afterWrite(image, file, settings, clipboard)) {
        if (!file) return SaveError::clipboard();
        AppLog::info(QStringLiteral("clipboard"), QStringLiteral("the copy failed; the file was saved"));
    }
    return file ? std::optional(file->path) : std::nullopt;
}

} // namespace glimso::Saver

#include "steps/capture_history.h"

#include "core/file_publisher.h"
#include "capture/image_encoders.h"
#include "capture/saver.h"
#include "diagnostics/app_log.h"
#include "core/regular_file.h"
#include "platform/clipboard.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QStandardPaths>
#include <QTimeZone>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <sys/stat.h>

namespace glimso::CaptureHistory {

namespace {

constexpr int kMaxNameAttempts = 1000;
const QString thumbnailFolderName = QStringLiteral(".thumbnails");
constexpr double thumbnailScale = 2; // pixels per point, for HiDPI screens

QString thumbnailPath(const QString& entry)
{
    const QFileInfo info(entry);
    return info.absolutePath() + u'/' + thumbnailFolderName + u'/' + info.fileName();
}

// The image in a file; a null image when it is not a regular file or not an image.
QImage readImage(const QString& path)
{
    const RegularFile::Opened file = RegularFile::open(path);
    return file ? QImageReader(file.file.get()).read() : QImage();
}

QImage makeThumbnail(const QImage& image)
{
    if (image.isNull()) return {};
    const QSizeF points = HistoryPolicy::thumbnailSize(QSizeF(image.size()));
    // A 1600 by 800 capture gives 72 by 36 points, so 144 by 72 pixels; a 4000 by 400 one hits the
    // 120-point limit and is squeezed to 240 by 72.
    const QSize pixels = (points * thumbnailScale).toSize();
    // Squeezed rather than cropped: the whole capture shows.
    QImage scaled = image.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    scaled.setDevicePixelRatio(thumbnailScale);
    return scaled;
}

void saveThumbnail(const QString& entry, const QImage& thumbnail)
{
    if (thumbnail.isNull()) return;
    const QString path = thumbnailPath(entry);
    QDir().mkpath(QFileInfo(path).absolutePath());
    thumbnail.save(path, "PNG"); // only a cache: a failure costs a slower menu
}

void log(const QString& line) { AppLog::info(QStringLiteral("history"), line); }

QString systemText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// Every entry the menu lists goes, whatever it holds: unlinked, never opened, so that a
// link goes without what it points at and nothing under an entry's name is read.
void removeEntry(const QString& path)
{
    if (::unlink(QFile::encodeName(path).constData()) != 0) {
        log(QStringLiteral("an entry could not be deleted: ") + systemText(errno));
        return;
    }
    QFile::remove(thumbnailPath(path));
}

// The menu's thumbnails, made again when needed: the folder and what Glimso put in it.
void removeThumbnails(const QString& folder)
{
    const QString cache = QDir(folder).filePath(thumbnailFolderName);
    const QFileInfo info(cache);
    if (info.isSymLink()) {
        QFile::remove(cache); // the link, not where it points
        return;
    }
    if (!info.isDir()) return;
    const QFileInfoList items =
        QDir(cache).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& item : items)
        if (item.isSymLink() || !item.isDir()) ::unlink(QFile::encodeName(item.absoluteFilePath()).constData());
    QDir().rmdir(cache); // stays only when something else was put in it
}

// Why no entry could be written to the folder.
QString addFailure(const QString& folder, bool encoded, bool folderMade, FilePublisher::Outcome outcome)
{
    if (folder.isEmpty()) return QStringLiteral("there is no data folder");
    if (!encoded) return QStringLiteral("the image could not be encoded as PNG");
    if (!folderMade) return QStringLiteral("the history folder cannot be made: ") + Saver::folderCause(folder);
    if (outcome == FilePublisher::Outcome::exists) return QStringLiteral("no free name was found");
    return Saver::causeOf(FilePublisher::lastError());
}

} // namespace

QString folder()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return data.isEmpty() ? QString() : data + QStringLiteral("/Glimso/History");
}

std::optional<QString> add(const QString& folder, const QImage& image, const QByteArray& png, const QDateTime& now,
                           QString* why)
{
    std::optional<QString> written;
    QByteArray bytes = png;
    if (bytes.isEmpty()) bytes = ImageEncoders::png(image).value_or(QByteArray());
    const bool folderMade = !folder.isEmpty() && !bytes.isEmpty() && QDir().mkpath(folder);
    FilePublisher::Outcome outcome = FilePublisher::Outcome::failed;
    if (folderMade) {
        FilePublisher::Staged staged = FilePublisher::stage(folder, bytes);
        outcome = staged.outcome;
        // Two captures within a millisecond: the later one takes the next free one.
        for (qint64 attempt = 0; staged.outcome == FilePublisher::Outcome::done && attempt < kMaxNameAttempts; ++attempt) {
            const QString path = QDir(folder).filePath(HistoryPolicy::fileName(now.addMSecs(attempt)));
            outcome = FilePublisher::publish(staged.file, path);
            if (outcome == FilePublisher::Outcome::exists) continue;
            if (outcome == FilePublisher::Outcome::done) written = path;
            break;
        }
    }
    if (!written) {
        // The capture itself stands; only its copy here is missing, and that is said.
        const QString reason = addFailure(folder, !bytes.isEmpty(), folderMade, outcome);
        log(QStringLiteral("the capture was not kept in the history: ") + reason);
        if (why) *why = reason;
    }
    if (written) saveThumbnail(*written, makeThumbnail(image));
    prune(folder);
    return written;
}

bool isReadable(const QString& path)
{
    const RegularFile::Opened opened = RegularFile::open(path);
    if (!opened) return false;
    QFile& file = *opened;
    static const QByteArray signature("\x89PNG\r\n\x1a\n", 8);
    static const QByteArray end("\0\0\0\0IEND\xae\x42\x60\x82", 12);
    if (file.read(8) != signature || file.size() < 8 + 25 + 12 || !file.seek(file.size() - 12)
        || file.read(12) != end || !file.seek(0))
        return false;
    QImageReader reader(&file, "png");
    return reader.size().isValid();
}

std::optional<QDateTime> entryDate(const QString& path)
{
    struct statx st {};
    const QByteArray native = QFile::encodeName(path);
    if (::statx(AT_FDCWD, native.constData(), 0, STATX_BTIME | STATX_MTIME, &st) != 0) return std::nullopt;
    const auto toDate = [](const struct statx_timestamp& t) {
        return QDateTime::fromMSecsSinceEpoch(t.tv_sec * 1000 + t.tv_nsec / 1000000, Qt::UTC);
    };
    // statx can succeed without a birth time on file systems that keep none, so the mask decides
    // which field holds a value.
    if (st.stx_mask & STATX_BTIME) return toDate(st.stx_btime);
    if (st.stx_mask & STATX_MTIME) return toDate(st.stx_mtime);
    return std::nullopt;
}

QList<HistoryPolicy::DatedFile> entries(const QString& folder)
{
    if (folder.isEmpty()) return {};
    QList<HistoryPolicy::DatedFile> files;
    // Hidden files are left out by the filter; the name rule leaves them out again.
    const QFileInfoList items = QDir(folder).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QFileInfo& item : items)
        if (HistoryPolicy::isEntryName(item.fileName()))
            files.append({item.absoluteFilePath(), entryDate(item.absoluteFilePath())});
    return HistoryPolicy::sorted(std::move(files));
}

void prune(const QString& folder)
{
    const auto all = entries(folder);
    // With 23 entries this tries indexes 20, 21 and 22. Undated files sort last and so are the
    // first to fall beyond the limit. Entries that removeEntry refuses still count, so more than
    // kLimit files can remain.
    for (qsizetype i = HistoryPolicy::kLimit; i < all.size(); ++i) removeEntry(all[i].path);
}

void clear(const QString& folder)
{
    for (const auto& entry : entries(folder)) removeEntry(entry.path);
    if (!folder.isEmpty()) removeThumbnails(folder);
}

bool copyToClipboard(const QString& file, Clipboard& clipboard)
{
    const RegularFile::Read read = RegularFile::read(file);
    if (!read) {
        log(QStringLiteral("an entry could not be opened, nothing was copied: ") + read.error);
        return false;
    }
    const QByteArray& bytes = *read.bytes;
    QImage image;
    if (!image.loadFromData(bytes)) {
        log(QStringLiteral("an entry does not read as an image, nothing was copied"));
        return false;
    }
    // A PNG's bytes go as they are; anything else the clipboard encodes from the pixels.
    QBuffer buffer;
    buffer.setData(bytes);
    const bool isPng = QImageReader(&buffer).format() == "png";
    return clipboard.setImageFile(isPng ? bytes : QByteArray(), image, QFileInfo(file).absoluteFilePath());
}

QImage thumbnail(const QString& entry)
{
    const QFileInfo entryInfo(entry);
    const QFileInfo cached(thumbnailPath(entry));
    if (cached.exists() && cached.lastModified() >= entryInfo.lastModified()) {
        QImage image = readImage(cached.absoluteFilePath());
        image.setDevicePixelRatio(thumbnailScale);
        if (!image.isNull()) return image;
    }
    const QImage image = readImage(entry);
    if (image.isNull()) return {};
    const QImage made = makeThumbnail(image);
    saveThumbnail(entry, made);
    return made;
}

} // namespace glimso::CaptureHistory

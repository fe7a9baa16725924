#include "steps/capture_history.h"

#include "core/file_publisher.h"
#include "capture/image_encoders.h"
#include "platform/clipboard.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QStandardPaths>
#include <QTimeZone>

#include <fcntl.h>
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

QImage makeThumbnail(const QImage& image)
{
    if (image.isNull()) return {};
    const QSizeF points = HistoryPolicy::thumbnailSize(QSizeF(image.size()));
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

// Only Glimso's own captures go: a PNG the user put in the folder, or one that no longer
// reads as a PNG (a capture damaged, or something else under its name), stays.
void removeEntry(const QString& path)
{
    if (!HistoryPolicy::isOwnName(QFileInfo(path).fileName())) return;
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    if (reader.format() != "png" || !reader.size().isValid()) return;
    if (QFile::remove(path)) QFile::remove(thumbnailPath(path));
}

} // namespace

QString folder()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return data.isEmpty() ? QString() : data + QStringLiteral("/Glimso/History");
}

std::optional<QString> add(const QString& folder, const QImage& image, const QByteArray& png, const QDateTime& now)
{
    std::optional<QString> written;
    QByteArray bytes = png;
    if (bytes.isEmpty()) bytes = ImageEncoders::png(image).value_or(QByteArray());
    if (!folder.isEmpty() && !bytes.isEmpty() && QDir().mkpath(folder)) {
        FilePublisher::Staged staged = FilePublisher::stage(folder, bytes);
        // Two captures within a millisecond: the later one takes the next free one.
        for (qint64 attempt = 0; staged.outcome == FilePublisher::Outcome::done && attempt < kMaxNameAttempts; ++attempt) {
            const QString path = QDir(folder).filePath(HistoryPolicy::fileName(now.addMSecs(attempt)));
            const auto outcome = FilePublisher::publish(staged.file, path);
            if (outcome == FilePublisher::Outcome::exists) continue;
            if (outcome == FilePublisher::Outcome::done) written = path;
            break;
        }
    }
    if (written) saveThumbnail(*written, makeThumbnail(image));
    prune(folder);
    return written;
}

std::optional<QDateTime> entryDate(const QString& path)
{
    struct statx st {};
    const QByteArray native = QFile::encodeName(path);
    if (::statx(AT_FDCWD, native.constData(), 0, STATX_BTIME | STATX_MTIME, &st) != 0) return std::nullopt;
    const auto toDate = [](const struct statx_timestamp& t) {
        return QDateTime::fromMSecsSinceEpoch(t.tv_sec * 1000 + t.tv_nsec / 1000000, Qt::UTC);
    };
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
    for (qsizetype i = HistoryPolicy::kLimit; i < all.size(); ++i) removeEntry(all[i].path);
}

void clear(const QString& folder)
{
    for (const auto& entry : entries(folder)) removeEntry(entry.path);
}

bool copyToClipboard(const QString& file, Clipboard& clipboard)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = in.readAll();
    QImage image;
    if (!image.loadFromData(bytes)) return false;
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
        QImage image(cached.absoluteFilePath());
        image.setDevicePixelRatio(thumbnailScale);
        if (!image.isNull()) return image;
    }
    QImage image(entry);
    if (image.isNull()) return {};
    const QImage made = makeThumbnail(image);
    saveThumbnail(entry, made);
    return made;
}

} // namespace glimso::CaptureHistory

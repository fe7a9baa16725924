/*
 * Turns a path or a block of bytes into an image in one pixel format, or into a problem kind with
 * a reason. read() guards opening, file size and memory, then hands the bytes to decode(), which
 * settles the format from the content and picks a decoder. A decoder reports failure by a null
 * image and a text; decode() turns two fixed texts into problem kinds of their own and the rest
 * into damaged.
 */
#include "capture/image_file.h"

#include "core/regular_file.h"

#include "capture/heic_reader.h"
#include "capture/jpeg_reader.h"
#include "capture/png_reader.h"
#include "core/image.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <cmath>

namespace glimso::ImageFile {

namespace {

// Compressed, no image of the limit's size comes near this; a bigger file is refused
// before it is read into memory.
constexpr qint64 kMaxFileBytes = qint64(kMaxPixels) * 4 + (64LL << 20);

// An ISO media file starts with a four-byte box size, then "ftyp", then the major brand, so 12
// bytes are needed to tell. Only the major brand counts here; the compatible brands after it are
// not looked at.
bool isHeif(const QByteArray& head)
{
    if (head.size() < 12 || head.mid(4, 4) != "ftyp") return false;
    const QByteArray brand = head.mid(8, 4);
    for (const char* known : {"heic", "heix", "heim", "heis", "hevc", "hevx", "mif1", "msf1"})
        if (brand == known) return true;
    return false;
}

Read failure(Problem problem, QByteArray format, QString reason)
{
    Read r;
    r.problem = problem;
    r.format = std::move(format);
    r.reason = std::move(reason);
    return r;
}

// Qt's rotation and mirroring for an EXIF orientation, applied in place of the reader.
QImage transformed(QImage image, QImageIOHandler::Transformations t)
{
    // Mirroring comes before the turn because Qt defines its combined values in that order.
    // Rotate270, for instance, is mirror, flip and Rotate90 together: the first two make 180
    // degrees and the turn adds 90.
    const bool mirror = t & QImageIOHandler::TransformationMirror, flip = t & QImageIOHandler::TransformationFlip;
    if (mirror || flip) image = image.mirrored(mirror, flip);
    if (t & QImageIOHandler::TransformationRotate90) image = image.transformed(QTransform().rotate(90));
    return image;
}

// Every other format, through Qt, with its allocation limit raised to ours.
QImage decodeWithQt(QImageReader& reader, bool autoTransform, QString* why)
{
    reader.setAutoTransform(autoTransform);
    // Eight bytes a pixel, rounded up to whole MiB, so that a picture right at the pixel limit
    // still passes.
    const int limitMiB = int(std::ceil(kMaxPixels * 8 / (1024.0 * 1024.0))); // 16-bit formats too
    reader.setAllocationLimit(limitMiB);
    QImage image = reader.read();
    if (image.isNull()) *why = reader.errorString();
    return toImageFormat(image);
}

} // namespace

QString Read::what() const
{
    switch (problem) {
    case Problem::none: return {};
    case Problem::notImage: return QStringLiteral("not an image");
    case Problem::damaged: return QStringLiteral("a damaged image");
    case Problem::tooLarge:
        return QStringLiteral("the image is larger than %1 MB").arg(qint64(kMaxPixels) * 4 / (1024 * 1024));
    case Problem::noMemory: return QStringLiteral("Not enough memory to read the image");
    }
    return {};
}

QString Read::message(const QString& path) const
{
    if (problem == Problem::none) return {};
    const QString why = reason.isEmpty() || problem == Problem::noMemory ? QString() : QStringLiteral(" (") + reason + u')';
    return what() + QStringLiteral(": ") + path + why;
}

QString Read::messageWithoutPath() const
{
    if (problem == Problem::none) return {};
    const QString why = reason.isEmpty() || problem == Problem::noMemory ? QString() : QStringLiteral(" (") + reason + u')';
    return what() + why;
}

Read decode(const QByteArray& bytes, bool autoTransform, double maxPixels)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    // HEIF is recognised before Qt is asked, so it goes to HeicReader whether or not Qt has a
    // plugin for it, and every brand is reported as "heic".
    const bool heif = isHeif(bytes.left(16));
    const QByteArray format = heif ? QByteArray("heic") : reader.format();
    if (format.isEmpty()) return failure(Problem::notImage, {}, reader.errorString());

    QString why;
    QImage image;
    if (heif) {
        image = HeicReader::decode(bytes, &why, maxPixels);
    } else {
        const QSize size = reader.size();
        // Without a header that reads it is no image at all, whatever its first bytes.
        if (!size.isValid()) return failure(Problem::notImage, {}, reader.errorString());
        // Multiplied as doubles, since 65536 x 65536 would already overflow an int.
        if (double(size.width()) * double(size.height()) > maxPixels)
            return failure(Problem::tooLarge, format,
                           QStringLiteral("%1 x %2 pixels").arg(size.width()).arg(size.height()));
        if (format == "png") image = PngReader::decode(bytes, &why, maxPixels);
        else if (format == "jpeg") image = JpegReader::decode(bytes, maxPixels, &why);
        else image = decodeWithQt(reader, autoTransform, &why);
        // Qt's reader has turned its own formats by now; JpegReader does not apply the
        // orientation, so a JPEG is turned here.
        if (!image.isNull() && autoTransform && format == "jpeg") {
            // The orientation comes from the header alone; the pixels were decoded above.
            QBuffer header;
            header.setData(bytes);
            header.open(QIODevice::ReadOnly);
            image = transformed(std::move(image), QImageReader(&header, "jpeg").transformation());
        }
    }
    if (!image.isNull()) {
        Read r;
        r.image = toImageFormat(image);
        r.format = format;
        r.problem = r.image.isNull() ? Problem::noMemory : Problem::none;
        return r;
    }
    // These must match the decoders' texts letter for letter, as JpegReader sets them; a reworded
    // one would come out as damaged.
    if (why == u"not enough memory") return failure(Problem::noMemory, format, {});
    if (why == u"too large") return failure(Problem::tooLarge, format, {});
    return failure(Problem::damaged, format, why);
}

Read read(const QString& path, bool autoTransform, double maxPixels)
{
    // Never waits on a FIFO or a device: only a regular file is read.
    const RegularFile::Opened opened = RegularFile::open(path);
    if (!opened) return failure(Problem::notImage, {}, opened.error);
    QFile& file = *opened;
    if (file.size() > kMaxFileBytes) return failure(Problem::tooLarge, {}, QStringLiteral("the file is too big"));
    QByteArray bytes;
    try {
        bytes = file.readAll();
    } catch (const std::bad_alloc&) {
        return failure(Problem::noMemory, {}, {});
    }
    // readAll() returns what it got before an error, so without this check a failed read could
    // pass for a damaged image.
    if (file.error() != QFileDevice::NoError) return failure(Problem::notImage, {}, file.errorString());
    return decode(bytes, autoTransform, maxPixels);
}

} // namespace glimso::ImageFile

/*
 * Compares a PNG decoder with Qt's own reader and checks the status and reason it gives for files
 * it does not decode. The input is drawn by picture(), encoded by handMadePng() or by Qt, in some
 * cases damaged byte by byte, and then decoded whole or through a source that hands out small
 * pieces. Results are compared pixel by pixel. Where the status is checked, it starts at a value
 * the check would refuse, so a decoder that never sets it fails. The random numbers have a fixed
 * seed, so each run sees the same pictures.
 */
#include "core/png_stream.h"

#include "core/image.h"

#include <QBuffer>
#include <QPainter>
#include <QRandomGenerator>
#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <zlib.h>

using namespace glimso;
using Status = PngStream::Status;

namespace {

constexpr double kMaxPixels = 1e8;

// A source giving `bytes` at most `piece` at a time, as a file still being written does.
PngStream::Source inPieces(const QByteArray& bytes, qsizetype piece)
{
    // The source holds its own copy of the bytes and its own position, so it does not depend on
    // the caller's array.
    return [bytes, piece, at = qsizetype(0)](char* into, qsizetype size) mutable {
        // Ten bytes in pieces of 4 come as 4, 4 and 2; after that the remainder is 0, which tells
        // the decoder the file has ended.
        const qsizetype n = std::min({piece, size, bytes.size() - at});
        std::memcpy(into, bytes.constData() + at, std::size_t(n));
        at += n;
        return n;
    };
}

// Decodes `bytes` whole, or from a source in pieces of `piece` bytes.
QImage decoded(const QByteArray& bytes, qsizetype piece, Status* status, QString* why)
{
    return piece > 0 ? PngStream::decode(inPieces(bytes, piece), kMaxPixels, status, why)
                     : PngStream::decode(bytes, kMaxPixels, status, why);
}

void appendUint32(QByteArray& out, uint32_t v)
{
    // Highest byte first, as PNG stores numbers: 13 becomes 00 00 00 0D.
    for (int shift = 24; shift >= 0; shift -= 8) out.append(char((v >> shift) & 0xFF));
}

void appendChunk(QByteArray& file, const char* type, const QByteArray& data)
{
    appendUint32(file, uint32_t(data.size()));
    // Taken after the length is written, because the CRC covers the type and the data but not the
    // length.
    const qsizetype start = file.size();
    file.append(type, 4).append(data);
    appendUint32(file, uint32_t(crc32(0, reinterpret_cast<const Bytef*>(file.constData() + start), uInt(file.size() - start))));
}

uint8_t paeth(int a, int b, int c)
{
    // The neighbour nearest to a + b - c wins, ties going to a, then b. For a = 50, b = 60, c = 52
    // the estimate is 58, the distances are 8, 2 and 6, and the result is 60. The sums need int,
    // as they can leave the range of a byte.
    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return uint8_t(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

// A PNG of `image`'s pixels (RGB, or RGBA with `alpha`), its rows filtered in turn with
// each of the five filters (row y with filter y % 5, or `filter` for every row), written
// by hand so that every filter is undone at least once.
QByteArray handMadePng(const QImage& image, bool alpha, int filter = -1)
{
    const int bpp = alpha ? 4 : 3;
    const QImage rows = image.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    const int n = rows.width() * bpp;
    QByteArray raw;
    std::vector<uint8_t> zero(std::size_t(n), 0);
    for (int y = 0; y < rows.height(); ++y) {
        const uint8_t* row = rows.constScanLine(y);
        const uint8_t* up = y > 0 ? rows.constScanLine(y - 1) : zero.data();
        const int type = filter >= 0 ? filter : y % 5;
        raw.append(char(type));
        for (int i = 0; i < n; ++i) {
            // The same channel in the pixel to the left, above, and above left; neighbours outside
            // the picture count as 0.
            const int a = i >= bpp ? row[i - bpp] : 0, b = up[i], c = i >= bpp ? up[i - bpp] : 0;
            const int predicted = type == 1 ? a : type == 2 ? b : type == 3 ? (a + b) / 2 : type == 4 ? paeth(a, b, c) : 0;
            // The difference wraps modulo 256, and the decoder's addition wraps back: 5 with a
            // prediction of 10 is stored as 251, and 251 + 10 gives 5 again. A filter number above
            // 4 stores the bytes unchanged, so that only the number itself is wrong.
            raw.append(char(uint8_t(row[i] - (type > 4 ? 0 : predicted))));
        }
    }
    // compressBound gives the worst case, so the buffer cannot be too small. `length` goes in as
    // the capacity and comes back as the size used, to which the array is then cut.
    QByteArray compressed(qsizetype(compressBound(uLong(raw.size()))), Qt::Uninitialized);
    uLongf length = uLongf(compressed.size());
    compress2(reinterpret_cast<Bytef*>(compressed.data()), &length, reinterpret_cast<const Bytef*>(raw.constData()),
              uLong(raw.size()), 6);
    compressed.resize(qsizetype(length));
    QByteArray file("\x89PNG\r\n\x1a\n", 8), header;
    appendUint32(header, uint32_t(image.width()));
    appendUint32(header, uint32_t(image.height()));
    // Eight bits a channel, colour type 6 for RGBA or 2 for RGB, then the standard compression and
    // filter methods and no interlacing.
    header.append(char(8)).append(char(alpha ? 6 : 2)).append(char(0)).append(char(0)).append(char(0));
    appendChunk(file, "IHDR", header);
    appendChunk(file, "tEXt", QByteArray("Software\0test", 13));
    // The data in two chunks, as writers split it.
    appendChunk(file, "IDAT", compressed.left(compressed.size() / 2));
    appendChunk(file, "IDAT", compressed.mid(compressed.size() / 2));
    appendChunk(file, "IEND", {});
    return file;
}

QByteArray qtPng(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A screen-like picture: flat areas, a gradient, noise and see-through parts.
QImage picture(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(QColor(58, 110, 165));
    QPainter p(&image);
    QLinearGradient gradient(0, 0, width, height);
    gradient.setColorAt(0, Qt::white);
    gradient.setColorAt(1, QColor(200, 30, 90));
    p.fillRect(width / 4, height / 4, width / 2, height / 2, gradient);
    QRandomGenerator random(7);
    for (int i = 0; i < width * height / 8; ++i)
        image.setPixel(int(random.bounded(width)), int(random.bounded(height)), random.generate() | 0xFF000000u);
    // Source mode stores the colour with its alpha of 100 instead of blending it over the opaque
    // background. In a 97 by 61 picture this area is 19 by 10, and the one-pixel file is cut from
    // its corner.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(0, 0, width / 5, height / 6, QColor(0, 200, 0, 100));
    return image;
}

void expectSamePixels(const QImage& decoded, const QImage& expected, const char* what)
{
    ASSERT_EQ(decoded.size(), expected.size()) << what;
    ASSERT_EQ(decoded.format(), kImageFormat) << what;
    for (int y = 0; y < decoded.height(); ++y)
        for (int x = 0; x < decoded.width(); ++x)
            ASSERT_EQ(decoded.pixel(x, y), expected.pixel(x, y)) << what << " at " << x << "," << y;
}

} // namespace

// Each layout a screenshot comes in, fed whole and in pieces of every size the file may
// arrive in while its writer is at it, decodes to the pixels Qt reads.
TEST(PngStream, DecodesScreenshotsInAnyPiecesAsQtReadsThem)
{
    // With 61 rows each of the five filters is used at least 12 times.
    const QImage source = picture(97, 61);
    const struct {
        const char* what;
        QByteArray bytes;
    } files[] = {
        {"RGBA, every filter by hand", handMadePng(source, true)},
        {"RGB, every filter by hand", handMadePng(source, false)},
        {"RGBA by Qt", qtPng(source)},
        {"RGB by Qt", qtPng(source.convertToFormat(QImage::Format_RGB32))},
        {"one pixel", handMadePng(source.copy(0, 0, 1, 1), true, 4)},
    };
    for (const auto& f : files) {
        const QImage expected = toImageFormat(QImage::fromData(f.bytes, "PNG"));
        ASSERT_FALSE(expected.isNull()) << f.what;
        // 0: the whole file's bytes at once.
        for (const qsizetype piece : {qsizetype(0), qsizetype(1), qsizetype(7), qsizetype(4096), f.bytes.size()}) {
            Status status = Status::failed;
            QString why;
            const QImage image = decoded(f.bytes, piece, &status, &why);
            ASSERT_EQ(status, Status::done) << f.what << " by " << piece << ": " << why.toStdString();
            expectSamePixels(image, expected, f.what);
        }
    }
}

TEST(PngStream, OtherLayoutsAndFormatsAreLeftToAGeneralDecoder)
{
    const QImage source = picture(20, 10);
    QByteArray withTransparentColour = handMadePng(source, false);
    QByteArray trns;
    // Three 16-bit samples, high byte first: 58, 110, 165, the background colour of picture().
    for (const int c : {0, 58, 0, 110, 0, 165}) trns.append(char(c));
    // A chunk starts with its four length bytes, before the type found here. The new chunk thus
    // lands between the header and the text, ahead of the image data.
    const qsizetype afterHeader = withTransparentColour.indexOf("tEXt") - 4;
    QByteArray chunk;
    appendChunk(chunk, "tRNS", trns);
    withTransparentColour.insert(afterHeader, chunk);
    const struct {
        const char* what;
        QByteArray bytes;
        const char* why;
    } files[] = {
        {"a GIF", QByteArray("GIF89a and more bytes"), "not a PNG file"}, // shorter than a PNG's header
        {"a long text", QByteArray(200, 'x'), "not a PNG file"},
        {"grey", qtPng(source.convertToFormat(QImage::Format_Grayscale8)), "not 8-bit RGB or RGBA"},
        {"a palette", qtPng(source.convertToFormat(QImage::Format_Indexed8)), "not 8-bit RGB or RGBA"},
        {"16-bit", qtPng(source.convertToFormat(QImage::Format_RGBA64)), "not 8-bit RGB or RGBA"},
        {"a transparent colour", withTransparentColour, "a transparency chunk"},
    };
    // Pieces of 5 bytes split the 8-byte signature over two reads.
    for (const auto& f : files)
        for (const qsizetype piece : {qsizetype(0), qsizetype(5)}) {
            Status status = Status::done;
            QString why;
            EXPECT_TRUE(decoded(f.bytes, piece, &status, &why).isNull()) << f.what;
            EXPECT_EQ(status, Status::unsupported) << f.what << " by " << piece;
            EXPECT_TRUE(why.contains(QLatin1String(f.why))) << f.what << ": " << why.toStdString();
        }
}

// Damage fails the picture rather than giving a wrong one; a file whose end has not come is
// not done.
TEST(PngStream, DamagedOrUnfinishedFilesFail)
{
    const QByteArray good = handMadePng(picture(40, 30), true);
    const qsizetype idat = good.indexOf("IDAT");
    const auto flipped = [&](qsizetype at) {
        QByteArray bytes = good;
        // XOR with a value other than 0 changes the byte whatever it was.
        bytes[at] = char(bytes[at] ^ 0x5A);
        return bytes;
    };
    // The zlib stream's own checksum changed, its chunk's CRC made again to match.
    QByteArray zlibChecksum = flipped(good.size() - 12 - 4 - 1);
    const qsizetype lastIdat = zlibChecksum.lastIndexOf("IDAT");
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(zlibChecksum.constData() + lastIdat),
                            uInt(zlibChecksum.size() - 12 - 4 - lastIdat));
    QByteArray crcBytes;
    appendUint32(crcBytes, uint32_t(crc));
    zlibChecksum.replace(zlibChecksum.size() - 12 - 4, 4, crcBytes);
    // The two bytes before the first "IDAT" are the low bytes of its length, so `idat` + 4 +
    // length is the first byte of its CRC: a length of 291 (01 23) gives `idat` + 295. This
    // picture's 4830 raw bytes keep the length well within two bytes. "IHDR" + 6 is the third byte
    // of the width.
    const struct {
        const char* what;
        QByteArray bytes;
        const char* why;
    } cases[] = {
        {"a changed pixel byte", flipped(idat + 40), ""}, // the inflater or the checksum finds it
        {"a changed data checksum", flipped(idat + 4 + qsizetype(uint8_t(good[idat - 1])) + (uint8_t(good[idat - 2]) << 8)),
         "checksum does not match"},
        {"a changed header", flipped(good.indexOf("IHDR") + 6), "checksum does not match"},
        {"a changed zlib checksum", zlibChecksum, "damaged"},
        {"cut before its end", good.left(good.size() - 30), "ends early"},
        {"without its end chunk", good.left(good.size() - 12), "ends early"},
        {"cut inside the data", good.left(idat + 30), "ends early"},
        {"nothing", QByteArray(), "ends early"},
        {"a filter byte PNG does not have", handMadePng(picture(8, 3), false, 7), "a row has an unknown filter"},
    };
    for (const auto& c : cases)
        for (const qsizetype piece : {qsizetype(0), qsizetype(3), qsizetype(4096)}) {
            Status status = Status::done;
            QString why;
            EXPECT_TRUE(decoded(c.bytes, piece, &status, &why).isNull()) << c.what;
            EXPECT_EQ(status, Status::failed) << c.what << " by " << piece;
            EXPECT_TRUE(why.contains(QLatin1String(c.why))) << c.what << " by " << piece << ": " << why.toStdString();
        }

    Status status = Status::done;
    QString why;
    // The picture has 1200 pixels, one more than the limit passed here.
    EXPECT_TRUE(PngStream::decode(good, 40 * 30 - 1, &status, &why).isNull());
    EXPECT_EQ(why, "too large");
    // A negative count from the source is a read error, unlike 0, which is the end of the file.
    EXPECT_TRUE(PngStream::decode([](char*, qsizetype) { return qsizetype(-1); }, kMaxPixels, &status, &why).isNull());
    EXPECT_EQ(why, "the file could not be read");
}

// The picture is done only with its end chunk: the decoder asks for the bytes after what is
// there so far, as the file's writer gives them.
TEST(PngStream, WaitsForTheRestOfAFileBeingWritten)
{
    const QImage source = picture(40, 30);
    const QByteArray file = handMadePng(source, true);
    // Everything except the 12 bytes of the end chunk, so all pixel data is already there.
    const qsizetype written = file.size() - 12;
    bool askedForMore = false;
    Status status = Status::failed;
    QString why;
    const QImage image = PngStream::decode(
        [&, at = qsizetype(0)](char* into, qsizetype size) mutable {
            // Being called at exactly this position means the decoder took all of the first part
            // and still wanted more.
            askedForMore = askedForMore || at == written;
            // No read crosses `written`: up to there a call gets at most what is left of the first
            // part, and the end chunk comes only from a later call.
            const qsizetype n = std::min(size, (at < written ? written : file.size()) - at);
            std::memcpy(into, file.constData() + at, std::size_t(n));
            at += n;
            return n;
        },
        kMaxPixels, &status, &why);
    EXPECT_TRUE(askedForMore);
    ASSERT_EQ(status, Status::done) << why.toStdString();
    expectSamePixels(image, toImageFormat(QImage::fromData(file, "PNG")), "the file written in two goes");
}

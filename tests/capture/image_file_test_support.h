#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QtEndian>
#include <zlib.h>

namespace glimso::test {

// One PNG chunk: length, type, data and CRC.
inline QByteArray pngChunk(const char* type, const QByteArray& data)
{
    QByteArray chunk(4, '\0');
    qToBigEndian<quint32>(quint32(data.size()), chunk.data());
    const QByteArray body = QByteArray(type, 4) + data;
    QByteArray crc(4, '\0');
    qToBigEndian<quint32>(quint32(crc32(0, reinterpret_cast<const Bytef*>(body.constData()), uInt(body.size()))), crc.data());
    return chunk + body + crc;
}

inline QByteArray pngHeader(quint32 width, quint32 height, char colourType = 2)
{
    QByteArray ihdr(13, '\0');
    qToBigEndian<quint32>(width, ihdr.data());
    qToBigEndian<quint32>(height, ihdr.data() + 4);
    ihdr[8] = 8; // bits per channel
    ihdr[9] = colourType; // 2: RGB
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", ihdr);
}

// An RGB PNG of one grey, deflated row by row so that a large one costs little to make.
// Its pixel data holds `rows` rows (all of them when negative): with none its IDAT chunk
// is empty; with fewer than the height the file is whole but its image is not.
inline QByteArray greyPng(quint32 width, quint32 height, qint64 rows = -1)
{
    QByteArray png = pngHeader(width, height);
    if (rows == 0) return png + pngChunk("IDAT", {}) + pngChunk("IEND", {});
    if (rows < 0 || rows > qint64(height)) rows = height;
    z_stream z{};
    deflateInit(&z, 1);
    const QByteArray row = QByteArray(1, '\0') + QByteArray(qsizetype(width) * 3, char(0x80));
    QByteArray idat;
    QByteArray out(1 << 16, '\0');
    for (qint64 y = 0; y < rows; ++y) {
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(row.constData()));
        z.avail_in = uInt(row.size());
        const int flush = y + 1 == rows ? Z_FINISH : Z_NO_FLUSH;
        do {
            z.next_out = reinterpret_cast<Bytef*>(out.data());
            z.avail_out = uInt(out.size());
            deflate(&z, flush);
            idat.append(out.constData(), out.size() - qsizetype(z.avail_out));
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    return png + pngChunk("IDAT", idat) + pngChunk("IEND", {});
}

inline QByteArray encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// A photo-like picture, so that every part of the file carries pixels.
inline QImage noiseImage(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    quint32 seed = 12345;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            seed = seed * 1664525u + 1013904223u;
            image.setPixel(x, y, 0xff000000u | (seed >> 8));
        }
    return image;
}

} // namespace glimso::test

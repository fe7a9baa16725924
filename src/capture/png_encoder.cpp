#include "capture/image_encoders.h"

#include "capture/parallel_deflate.h"
#include "core/image.h"

#include <spng.h>
#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace glimso::ImageEncoders {

namespace {

// Rows converted at a time, so the source is never converted whole.
constexpr int kStripRows = 64;
// The sRGB chunk's rendering intent.
constexpr uint8_t kPerceptualIntent = 0;

bool everyPixelOpaque(const QImage& image)
{
    if (!image.hasAlphaChannel()) return true;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(row[x]) != 255) return false;
    }
    return true;
}

// A view of `rows` rows from `top`, converted (and un-premultiplied) by Qt.
QImage stripOf(const QImage& source, int top, int rows, QImage::Format format)
{
    return QImage(source.constScanLine(top), source.width(), rows, source.bytesPerLine(), source.format())
        .convertToFormat(format);
}

void appendUint32(QByteArray& out, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8) out.append(char((v >> shift) & 0xFF));
}

void appendChunk(QByteArray& file, const char* type, QByteArrayView data)
{
    appendUint32(file, uint32_t(data.size()));
    const qsizetype start = file.size();
    file.append(type, 4).append(data);
    appendUint32(file, uint32_t(crc32_z(0, reinterpret_cast<const Bytef*>(file.constData() + start),
                                        size_t(file.size() - start))));
}

// Rows without filters need no PNG filtering code, so this file is put together here,
// chunk by chunk, around a zlib stream made on every core at once: the single-threaded
// library encoder spent most of a capture's save time in deflate.
std::optional<QByteArray> unfilteredPng(const QImage& source, bool opaque, const PngSettings& settings)
{
    const QImage::Format rowFormat = opaque ? QImage::Format_RGB888 : QImage::Format_RGBA8888;
    const qsizetype rowBytes = qsizetype(source.width()) * (opaque ? 3 : 4);
    QByteArray rows(qsizetype(source.height()) * (rowBytes + 1), Qt::Uninitialized);
    if (rows.isEmpty() && source.height() > 0) return std::nullopt;
    char* out = rows.data();
    for (int top = 0; top < source.height(); top += kStripRows) {
        const int count = std::min(kStripRows, source.height() - top);
        const QImage strip = stripOf(source, top, count, rowFormat);
        if (strip.isNull()) return std::nullopt;
        for (int y = 0; y < count; ++y) {
            *out++ = 0; // filter type: none
            std::memcpy(out, strip.constScanLine(y), size_t(rowBytes));
            out += rowBytes;
        }
    }
    const auto stream = ParallelDeflate::zlibStream(rows, settings.compressionLevel, settings.strategy,
                                                    ParallelDeflate::piecesFor(rows.size()));
    rows = QByteArray();
    if (!stream) return std::nullopt;

    QByteArray file;
    file.reserve(stream->size() + 128);
    file.append("\x89PNG\r\n\x1a\n", 8);
    QByteArray header;
    appendUint32(header, uint32_t(source.width()));
    appendUint32(header, uint32_t(source.height()));
    header.append(char(8)).append(char(opaque ? 2 : 6)).append(char(0)).append(char(0)).append(char(0));
    appendChunk(file, "IHDR", header);
    appendChunk(file, "sRGB", QByteArray(1, char(kPerceptualIntent)));
    constexpr qsizetype kChunk = 1 << 20; // IDAT chunks of 1 MiB, as common writers use
    for (qsizetype at = 0; at < stream->size(); at += kChunk)
        appendChunk(file, "IDAT", QByteArrayView(*stream).sliced(at, std::min(kChunk, stream->size() - at)));
    appendChunk(file, "IEND", {});
    return file;
}

struct SpngFree {
    void operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }
};

} // namespace

PngSettings PngSettings::glimso()
{
    return {6, SPNG_DISABLE_FILTERING, Z_DEFAULT_STRATEGY};
}

PngSettings PngSettings::libraryDefaults()
{
    return {Z_DEFAULT_COMPRESSION, SPNG_FILTER_CHOICE_ALL, Z_FILTERED};
}

std::optional<QByteArray> png(const QImage& image, const PngSettings& settings)
{
    if (image.isNull()) return std::nullopt;
    // Premultiplied pixels have an alpha byte at a known place; other formats get there first.
    const QImage source = image.hasAlphaChannel() ? toImageFormat(image) : image;
    if (source.isNull()) return std::nullopt;
    // Most captures have no transparency at all, and three channels are a smaller and
    // faster file than four.
    const bool opaque = everyPixelOpaque(source);
    if (settings.filterChoice == SPNG_DISABLE_FILTERING) return unfilteredPng(source, opaque, settings);
    const QImage::Format rowFormat = opaque ? QImage::Format_RGB888 : QImage::Format_RGBA8888;
    const size_t rowBytes = size_t(source.width()) * (opaque ? 3 : 4);

    std::unique_ptr<spng_ctx, SpngFree> ctx(spng_ctx_new(SPNG_CTX_ENCODER));
    if (!ctx) return std::nullopt;
    spng_ihdr ihdr{};
    ihdr.width = uint32_t(source.width());
    ihdr.height = uint32_t(source.height());
    ihdr.bit_depth = 8;
    ihdr.color_type = opaque ? SPNG_COLOR_TYPE_TRUECOLOR : SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
    if (spng_set_option(ctx.get(), SPNG_ENCODE_TO_BUFFER, 1) ||
        spng_set_option(ctx.get(), SPNG_IMG_COMPRESSION_LEVEL, settings.compressionLevel) ||
        spng_set_option(ctx.get(), SPNG_FILTER_CHOICE, settings.filterChoice) ||
        spng_set_option(ctx.get(), SPNG_IMG_COMPRESSION_STRATEGY, settings.strategy) ||
        spng_set_ihdr(ctx.get(), &ihdr) || spng_set_srgb(ctx.get(), kPerceptualIntent) ||
        spng_encode_image(ctx.get(), nullptr, 0, SPNG_FMT_PNG,
                          SPNG_ENCODE_PROGRESSIVE | SPNG_ENCODE_FINALIZE))
        return std::nullopt;

    for (int top = 0; top < source.height(); top += kStripRows) {
        const int rows = std::min(kStripRows, source.height() - top);
        const QImage strip = stripOf(source, top, rows, rowFormat);
        if (strip.isNull()) return std::nullopt;
        for (int y = 0; y < rows; ++y) {
            const int r = spng_encode_row(ctx.get(), strip.constScanLine(y), rowBytes);
            if (r != 0 && r != SPNG_EOI) return std::nullopt;
        }
    }

    size_t length = 0;
    int error = 0;
    void* data = spng_get_png_buffer(ctx.get(), &length, &error);
    if (!data || error) {
        std::free(data);
        return std::nullopt;
    }
    QByteArray file(static_cast<const char*>(data), qsizetype(length));
    std::free(data);
    return file;
}

} // namespace glimso::ImageEncoders

#include "capture/image_encoders.h"

#include "capture/parallel_deflate.h"
#include "capture/png_filter.h"
#include "core/image.h"

#include <spng.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace glimso::ImageEncoders {

namespace {

// The sRGB chunk's rendering intent.
constexpr uint8_t kPerceptualIntent = 0;
// Rows go to the cores in pieces of about this size: several per core, so that a band of
// photo, slower to deflate than one of text, does not keep the others waiting.
constexpr qsizetype kPieceBytes = 1 << 20;
// Each piece's compressor is primed with deflate's window of the rows before it.
constexpr qsizetype kWindow = 32 * 1024;

bool everyPixelOpaque(const QImage& image)
{
    if (!image.hasAlphaChannel()) return true;
    const int width = image.width(), height = image.height();
    for (int y = 0; y < height; ++y) {
        // All alpha bytes AND-ed together: no branch in the loop, so it runs as vectors.
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        QRgb all = ~QRgb(0);
        for (int x = 0; x < width; ++x) all &= row[x];
        if (qAlpha(all) != 255) return false;
    }
    return true;
}

// A view of `rows` rows from `top`, converted (and un-premultiplied) by Qt.
QImage stripOf(const QImage& source, int top, int rows, QImage::Format format)
{
    return QImage(source.constScanLine(top), source.width(), rows, source.bytesPerLine(), source.format())
        .convertToFormat(format);
}

struct RowLayout {
    QImage::Format format; // what the rows are converted to: RGB888 or RGBA8888
    int pixelBytes;
    qsizetype rowBytes; // without the filter byte
};

// Rows [first, end) of the source as the file stores them, a filter byte before each, into
// `out`. The rows are converted a strip at a time, no more than Qt converts on the calling
// thread (it hands larger images to its own pool, which the workers would wait on).
// Returns how many rows from `countFrom` on were filtered for small differences rather than
// runs (photo-like rows), or nothing when a row cannot be converted.
std::optional<int> storedRows(const QImage& source, const RowLayout& layout, int first, int end, int countFrom,
                              bool filtered, uint8_t* out)
{
    const int stripRows = std::max(1, (1 << 16) / std::max(1, source.width()));
    const auto rowBytes = std::size_t(layout.rowBytes);
    std::vector<uint8_t> above; // the row above the current strip, for the filters
    int photoRows = 0;
    if (filtered && first > 0) {
        const QImage row = stripOf(source, first - 1, 1, layout.format);
        if (row.isNull()) return std::nullopt;
        above.assign(row.constScanLine(0), row.constScanLine(0) + rowBytes);
    }
    PngFilter::Scratch scratch;
    for (int top = first; top < end; top += stripRows) {
        const int count = std::min(stripRows, end - top);
        const QImage strip = stripOf(source, top, count, layout.format);
        if (strip.isNull()) return std::nullopt;
        for (int y = 0; y < count; ++y, out += rowBytes + 1) {
            const uint8_t* row = strip.constScanLine(y);
            if (!filtered) {
                out[0] = uint8_t(PngFilter::Type::none);
                std::memcpy(out + 1, row, rowBytes);
                continue;
            }
            const uint8_t* previous = y > 0 ? strip.constScanLine(y - 1) : above.empty() ? nullptr : above.data();
            const auto choice = PngFilter::filterRow(row, previous, out, rowBytes, layout.pixelBytes, scratch);
            photoRows += !choice.runs && top + y >= countFrom;
        }
        if (filtered) above.assign(strip.constScanLine(count - 1), strip.constScanLine(count - 1) + rowBytes);
    }
    return photoRows;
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

// The file put together here, chunk by chunk, around a zlib stream whose rows are
// converted, filtered and deflated on every core at once: one thread spent most of a
// capture's save time in deflate.
std::optional<QByteArray> parallelPng(const QImage& source, bool opaque, const PngSettings& settings)
{
    const RowLayout layout{opaque ? QImage::Format_RGB888 : QImage::Format_RGBA8888, opaque ? 3 : 4,
                           qsizetype(source.width()) * (opaque ? 3 : 4)};
    const qsizetype lineBytes = layout.rowBytes + 1;
    const int rowsPerPiece = settings.rowsPerPiece > 0
                                 ? settings.rowsPerPiece
                                 : int(std::clamp<qsizetype>(kPieceBytes / lineBytes, 1, source.height()));
    const int pieces = (source.height() + rowsPerPiece - 1) / rowsPerPiece;
    const int leadRows = int((kWindow + lineBytes - 1) / lineBytes);
    const auto make = [&](int index, ParallelDeflate::Piece& piece) {
        const int top = index * rowsPerPiece, end = std::min(source.height(), top + rowsPerPiece);
        // The rows before the piece are filtered again here: the window that primes it.
        const int first = std::max(0, top - leadRows);
        piece.bytes.resize(qsizetype(end - first) * lineBytes);
        piece.lead = qsizetype(top - first) * lineBytes;
        const auto photoRows = storedRows(source, layout, first, end, top, settings.filtered,
                                          reinterpret_cast<uint8_t*>(piece.bytes.data()));
        piece.fewRepeats = photoRows && 2 * *photoRows > end - top;
        return photoRows.has_value();
    };
    const auto stream = ParallelDeflate::zlibStream(pieces, make, settings.compressionLevel, settings.strategy);
    if (!stream) return std::nullopt;

    QByteArray file;
    file.reserve(stream->size() + stream->size() / (1 << 20) * 12 + 128);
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

std::optional<QByteArray> libraryPng(const QImage& source, bool opaque, const PngSettings& settings)
{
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
        spng_set_option(ctx.get(), SPNG_FILTER_CHOICE,
                        settings.filtered ? SPNG_FILTER_CHOICE_ALL : SPNG_DISABLE_FILTERING) ||
        spng_set_option(ctx.get(), SPNG_IMG_COMPRESSION_STRATEGY, settings.strategy) ||
        spng_set_ihdr(ctx.get(), &ihdr) || spng_set_srgb(ctx.get(), kPerceptualIntent) ||
        spng_encode_image(ctx.get(), nullptr, 0, SPNG_FMT_PNG,
                          SPNG_ENCODE_PROGRESSIVE | SPNG_ENCODE_FINALIZE))
        return std::nullopt;

    constexpr int kStripRows = 64;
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

} // namespace

PngSettings PngSettings::glimso()
{
    return {6, Z_DEFAULT_STRATEGY, true};
}

PngSettings PngSettings::libraryDefaults()
{
    return {Z_DEFAULT_COMPRESSION, Z_FILTERED, true, true};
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
    return settings.library ? libraryPng(source, opaque, settings) : parallelPng(source, opaque, settings);
}

} // namespace glimso::ImageEncoders

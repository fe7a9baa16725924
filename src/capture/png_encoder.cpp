#include "capture/image_encoders.h"

#include "core/image.h"

#include <spng.h>
#include <zlib.h>

#include <cstdlib>
#include <memory>

namespace glimso::ImageEncoders {

namespace {

// Rows converted at a time: the whole image is never copied at once.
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
        // A read-only view of the strip, converted (and un-premultiplied) by Qt.
        const QImage strip = QImage(source.constScanLine(top), source.width(), rows,
                                    source.bytesPerLine(), source.format())
                                 .convertToFormat(rowFormat);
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

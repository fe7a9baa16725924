#include "editor/png_reader.h"

#include "core/image.h"
#include "style/canvas_limits.h"

#include <memory>
#include <spng.h>

namespace glimso::PngReader {

namespace {

struct SpngFree {
    void operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }
};

} // namespace

QImage decode(const QByteArray& bytes)
{
    std::unique_ptr<spng_ctx, SpngFree> ctx(spng_ctx_new(0));
    if (!ctx) return {};
    // Ancillary chunks' CRCs are not worth refusing a screenshot over.
    spng_set_crc_action(ctx.get(), SPNG_CRC_USE, SPNG_CRC_USE);
    if (spng_set_png_buffer(ctx.get(), bytes.constData(), size_t(bytes.size())) != 0) return {};
    spng_ihdr ihdr{};
    if (spng_get_ihdr(ctx.get(), &ihdr) != 0) return {};
    if (!usableCanvasSize(QSizeF(ihdr.width, ihdr.height))) return {};
    QImage image(int(ihdr.width), int(ihdr.height), QImage::Format_RGBA8888);
    if (image.isNull()) return {};
    const size_t size = size_t(image.sizeInBytes());
    if (spng_decode_image(ctx.get(), image.bits(), size, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS) != 0) return {};
    // In place: a huge capture must not be held twice.
    image.convertTo(kImageFormat);
    return image;
}

} // namespace glimso::PngReader

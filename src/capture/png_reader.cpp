#include "capture/png_reader.h"

#include "core/image.h"
#include "core/png_stream.h"

#include <memory>
#include <spng.h>

namespace glimso::PngReader {

namespace {

struct SpngFree {
    void operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }
};

} // namespace

QImage decode(const QByteArray& bytes, QString* why, double maxPixels)
{
    const auto fail = [why](const QString& reason) {
        if (why) *why = reason;
        return QImage();
    };
    // A screenshot's PNG (8-bit RGB or RGBA) row by row straight into Glimso's format, without
    // a whole RGBA copy converted after; anything else, and any fault (for libspng's own words
    // on it), decoded whole.
    PngStream::Status status = PngStream::Status::failed;
    if (QImage fast = PngStream::decode(bytes, maxPixels, &status, nullptr); status == PngStream::Status::done) return fast;
    const auto failWith = [&](int error) { return fail(QString::fromUtf8(spng_strerror(error))); };
    std::unique_ptr<spng_ctx, SpngFree> ctx(spng_ctx_new(0));
    if (!ctx) return fail(QStringLiteral("not enough memory"));
    // Ancillary chunks' CRCs are not worth refusing a screenshot over.
    spng_set_crc_action(ctx.get(), SPNG_CRC_USE, SPNG_CRC_USE);
    if (const int error = spng_set_png_buffer(ctx.get(), bytes.constData(), size_t(bytes.size()))) return failWith(error);
    spng_ihdr ihdr{};
    if (const int error = spng_get_ihdr(ctx.get(), &ihdr)) return failWith(error);
    if (double(ihdr.width) * double(ihdr.height) > maxPixels) return fail(QStringLiteral("too large"));
    QImage image(int(ihdr.width), int(ihdr.height), QImage::Format_RGBA8888);
    if (image.isNull()) return fail(QStringLiteral("not enough memory"));
    const size_t size = size_t(image.sizeInBytes());
    if (const int error = spng_decode_image(ctx.get(), image.bits(), size, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS))
        return failWith(error);
    convertToImageFormatInPlace(image); // a huge image must not be held twice
    return image;
}

} // namespace glimso::PngReader

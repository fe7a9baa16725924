/*
 * Decodes the primary image of a HEIF file held in memory into a QImage, calling libheif through
 * function pointers looked up at run time. decode gets the shared HeifDecoder, parses the bytes,
 * checks the size, decodes to RGBA and copies the rows out. Any step that fails ends in a null
 * image with a short reason.
 */
#include "capture/heic_reader.h"

#include "core/image.h"

#include <cstring>
#include <dlfcn.h>
#include <libheif/heif.h>
#include <memory>

namespace glimso::HeicReader {

namespace {

// Opened on the first HEIC file edited, as the encoder does on the first HEIC save: loading
// libheif at start-up would cost every launch.
struct HeifDecoder {
    // decltype takes each pointer's type from the libheif header without linking to the library;
    // every member must also be bound by name in open.
    decltype(&heif_init) init;
    decltype(&heif_context_alloc) contextAlloc;
    decltype(&heif_context_free) contextFree;
    decltype(&heif_context_read_from_memory_without_copy) read;
    decltype(&heif_context_get_primary_image_handle) primary;
    decltype(&heif_image_handle_get_width) handleWidth;
    decltype(&heif_image_handle_get_height) handleHeight;
    decltype(&heif_image_handle_release) handleRelease;
    decltype(&heif_decode_image) decodeImage;
    decltype(&heif_image_get_plane_readonly) plane;
    decltype(&heif_image_get_width) imageWidth;
    decltype(&heif_image_get_height) imageHeight;
    decltype(&heif_image_release) imageRelease;

    static const HeifDecoder* get()
    {
        // Initialised once, even with several threads calling. A null result is kept as well, so a
        // library missing at the first call is not looked for again in this process.
        static const std::unique_ptr<HeifDecoder> decoder = open();
        return decoder.get();
    }

    static std::unique_ptr<HeifDecoder> open()
    {
        void* handle = dlopen("libheif.so.1", RTLD_NOW | RTLD_LOCAL);
        if (!handle) return nullptr;
        auto d = std::make_unique<HeifDecoder>();
        bool complete = true;
        const auto bind = [&](auto& function, const char* name) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(handle, name));
            // One missing function makes the whole library count as absent, so decode never calls
            // a null pointer.
            complete = complete && function;
        };
        bind(d->init, "heif_init");
        bind(d->contextAlloc, "heif_context_alloc");
        bind(d->contextFree, "heif_context_free");
        bind(d->read, "heif_context_read_from_memory_without_copy");
        bind(d->primary, "heif_context_get_primary_image_handle");
        bind(d->handleWidth, "heif_image_handle_get_width");
        bind(d->handleHeight, "heif_image_handle_get_height");
        bind(d->handleRelease, "heif_image_handle_release");
        bind(d->decodeImage, "heif_decode_image");
        bind(d->plane, "heif_image_get_plane_readonly");
        bind(d->imageWidth, "heif_image_get_width");
        bind(d->imageHeight, "heif_image_get_height");
        bind(d->imageRelease, "heif_image_release");
        if (!complete) return nullptr;
        d->init(nullptr);
        return d;
    }
};

} // namespace

QImage decode(const QByteArray& bytes, QString* why, double maxPixels)
{
    // The reason is written only on failure, so callers should test the returned image, not the
    // text.
    const auto fail = [why](const char* reason) {
        if (why) *why = QString::fromLatin1(reason);
        return QImage();
    };
    const HeifDecoder* d = HeifDecoder::get();
    if (!d) return fail("no HEIC decoder here");
    if (bytes.isEmpty()) return fail("empty");
    const std::unique_ptr<heif_context, decltype(d->contextFree)> context(d->contextAlloc(), d->contextFree);
    // libheif reads straight from the caller's buffer without copying it, so bytes must stay alive
    // and unchanged for as long as context does. It does here, since context ends with this call.
    if (!context || d->read(context.get(), bytes.constData(), size_t(bytes.size()), nullptr).code != heif_error_Ok)
        return fail("not a HEIF file libheif reads");
    heif_image_handle* rawHandle = nullptr;
    if (d->primary(context.get(), &rawHandle).code != heif_error_Ok || !rawHandle) return fail("no primary image");
    // Declared after context so that it is released before it; the decoded image below goes first
    // of all.
    const std::unique_ptr<heif_image_handle, decltype(d->handleRelease)> handle(rawHandle, d->handleRelease);
    // Checked before decoding, so an oversized picture costs no pixel memory. The product is taken
    // in double because int could overflow: 50000 by 50000 is 2.5 billion, above the int limit of
    // about 2.147 billion.
    if (double(d->handleWidth(rawHandle)) * double(d->handleHeight(rawHandle)) > maxPixels) return fail("too large");
    heif_image* rawImage = nullptr;
    if (d->decodeImage(rawHandle, &rawImage, heif_colorspace_RGB, heif_chroma_interleaved_RGBA, nullptr).code
            != heif_error_Ok
        || !rawImage)
        return fail("the image does not decode");
    const std::unique_ptr<heif_image, decltype(d->imageRelease)> image(rawImage, d->imageRelease);
    int stride = 0;
    const uint8_t* pixels = d->plane(rawImage, heif_channel_interleaved, &stride);
    const int w = d->imageWidth(rawImage, heif_channel_interleaved);
    const int h = d->imageHeight(rawImage, heif_channel_interleaved);
    // Each row copied below reads w * 4 bytes, so a shorter stride would run past the row; a width
    // of 100 needs a stride of at least 400.
    if (!pixels || w <= 0 || h <= 0 || stride < w * 4) return fail("the image does not decode");
    QImage out(w, h, QImage::Format_RGBA8888);
    if (out.isNull()) return fail("not enough memory");
    // Copied row by row because libheif may pad its rows, making stride larger than w * 4. The
    // offset is computed in size_t so that it can't overflow int on a large image.
    for (int y = 0; y < h; ++y) std::memcpy(out.scanLine(y), pixels + size_t(y) * size_t(stride), size_t(w) * 4);
    convertToImageFormatInPlace(out); // a huge image must not be held twice
    return out;
}

} // namespace glimso::HeicReader

/*
 * Encodes a QImage as a HEIC file in memory through a libheif loaded at run time. A table of
 * function pointers is filled once and shared by later calls; `heic` copies the pixels into a
 * libheif image, compresses it inside a context and has the context write itself into a byte
 * array. Each libheif object goes into a unique_ptr with the library's own release function once
 * it is obtained, so an early return at a later step frees what exists so far.
 */
#include "capture/image_encoders.h"

#include <libheif/heif.h>

#include <dlfcn.h>
#include <cstring>
#include <memory>

namespace glimso::ImageEncoders {

namespace {

// libheif is opened on the first HEIC save, not at start-up: loading it initialises the
// HEVC decoder too, which cost every start of Glimso (and every `glimso` command) about
// a third of its start-up time.
struct HeifLibrary {
    decltype(&heif_init) init;
    decltype(&heif_context_alloc) contextAlloc;
    decltype(&heif_context_free) contextFree;
    decltype(&heif_context_get_encoder_for_format) encoderForFormat;
    decltype(&heif_encoder_release) encoderRelease;
    decltype(&heif_encoder_set_logging_level) encoderSetLoggingLevel;
    decltype(&heif_encoder_set_parameter_string) encoderSetParameterString;
    decltype(&heif_encoder_set_lossy_quality) encoderSetLossyQuality;
    decltype(&heif_image_create) imageCreate;
    decltype(&heif_image_release) imageRelease;
    decltype(&heif_image_add_plane) imageAddPlane;
    decltype(&heif_image_get_plane) imageGetPlane;
    decltype(&heif_context_encode_image) encodeImage;
    decltype(&heif_image_handle_release) handleRelease;
    decltype(&heif_context_write) write;

    // The library, opened and initialised once per process (never closed: it counts its
    // users); null when it is not installed.
    static const HeifLibrary* get()
    {
        // A function-local static is initialised once even when several threads encode at the same
        // time. A failed open is kept as null and not tried again.
        static const std::unique_ptr<HeifLibrary> library = open();
        return library.get();
    }

private:
    static std::unique_ptr<HeifLibrary> open()
    {
        // RTLD_NOW resolves the library's own symbols here, so that a broken installation fails at
        // this call and not in the middle of an encode.
        void* handle = dlopen("libheif.so.1", RTLD_NOW | RTLD_LOCAL);
        if (!handle) return nullptr;
        auto lib = std::make_unique<HeifLibrary>();
        bool complete = true;
        const auto bind = [&](auto& function, const char* name) {
            // `function` is a reference, so its decltype must lose the `&` to give the pointer
            // type that dlsym's void* is cast to.
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(handle, name));
            complete = complete && function;
        };
        bind(lib->init, "heif_init");
        bind(lib->contextAlloc, "heif_context_alloc");
        bind(lib->contextFree, "heif_context_free");
        bind(lib->encoderForFormat, "heif_context_get_encoder_for_format");
        bind(lib->encoderRelease, "heif_encoder_release");
        bind(lib->encoderSetLoggingLevel, "heif_encoder_set_logging_level");
        bind(lib->encoderSetParameterString, "heif_encoder_set_parameter_string");
        bind(lib->encoderSetLossyQuality, "heif_encoder_set_lossy_quality");
        bind(lib->imageCreate, "heif_image_create");
        bind(lib->imageRelease, "heif_image_release");
        bind(lib->imageAddPlane, "heif_image_add_plane");
        bind(lib->imageGetPlane, "heif_image_get_plane");
        bind(lib->encodeImage, "heif_context_encode_image");
        bind(lib->handleRelease, "heif_image_handle_release");
        bind(lib->write, "heif_context_write");
        // One missing symbol rejects the whole table, so `heic` need not test single pointers.
        if (!complete) return nullptr;
        lib->init(nullptr);
        return lib;
    }
};

bool ok(const heif_error& e)
{
    return e.code == heif_error_Ok;
}

// The write callback handed to libheif. `userdata` is the QByteArray given to `write`, and each
// call appends, so the file may arrive in several chunks.
heif_error appendTo(heif_context*, const void* data, size_t size, void* userdata)
{
    static_cast<QByteArray*>(userdata)->append(static_cast<const char*>(data), qsizetype(size));
    return {heif_error_Ok, heif_suberror_Unspecified, ""};
}

} // namespace

std::optional<QByteArray> heic(const QImage& image, double quality)
{
    if (image.isNull()) return std::nullopt;
    // RGB888 has three bytes a pixel in R, G, B order, the layout of libheif's interleaved RGB, so
    // whole rows can be copied.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    if (rgb.isNull()) return std::nullopt;
    const HeifLibrary* heif = HeifLibrary::get();
    if (!heif) return std::nullopt;

    // Declared before the encoder, image and handle, and so destroyed after them.
    std::unique_ptr<heif_context, decltype(heif->contextFree)> context(heif->contextAlloc(),
                                                                        heif->contextFree);
    if (!context) return std::nullopt;
    heif_encoder* rawEncoder = nullptr;
    if (!ok(heif->encoderForFormat(context.get(), heif_compression_HEVC, &rawEncoder)))
        return std::nullopt;
    std::unique_ptr<heif_encoder, decltype(heif->encoderRelease)> encoder(rawEncoder, heif->encoderRelease);
    heif->encoderSetLoggingLevel(encoder.get(), 0); // x265 would chatter on stderr
    // libheif asks x265 for "slow", which takes over twice as long as x265's own default
    // for a file about 1 % smaller. A refused preset leaves the library's.
    heif->encoderSetParameterString(encoder.get(), "preset", "medium");
    if (!ok(heif->encoderSetLossyQuality(encoder.get(), percentQuality(quality))))
        return std::nullopt;

    heif_image* rawImage = nullptr;
    if (!ok(heif->imageCreate(rgb.width(), rgb.height(), heif_colorspace_RGB,
                              heif_chroma_interleaved_RGB, &rawImage)))
        return std::nullopt;
    std::unique_ptr<heif_image, decltype(heif->imageRelease)> heifImage(rawImage, heif->imageRelease);
    if (!ok(heif->imageAddPlane(heifImage.get(), heif_channel_interleaved, rgb.width(),
                                rgb.height(), 8)))
        return std::nullopt;
    int stride = 0;
    uint8_t* plane = heif->imageGetPlane(heifImage.get(), heif_channel_interleaved, &stride);
    if (!plane) return std::nullopt;
    // Both sides may pad their rows, so only the pixel bytes are copied and each side steps by its
    // own stride. A row of 101 pixels has 303 bytes of pixels but takes 304 in the QImage, which
    // aligns rows to 4 bytes.
    const size_t rowBytes = size_t(rgb.width()) * 3;
    for (int y = 0; y < rgb.height(); ++y)
        std::memcpy(plane + qsizetype(y) * stride, rgb.constScanLine(y), rowBytes);

    heif_image_handle* rawHandle = nullptr;
    if (!ok(heif->encodeImage(context.get(), heifImage.get(), encoder.get(), nullptr, &rawHandle)))
        return std::nullopt;
    std::unique_ptr<heif_image_handle, decltype(heif->handleRelease)> handle(rawHandle, heif->handleRelease);

    QByteArray file;
    heif_writer writer{1, appendTo};
    if (!ok(heif->write(context.get(), &writer, &file)) || file.isEmpty())
        return std::nullopt;
    return file;
}

} // namespace glimso::ImageEncoders

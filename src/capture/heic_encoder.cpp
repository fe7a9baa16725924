#include "capture/image_encoders.h"

#include <libheif/heif.h>

#include <cstring>
#include <memory>

namespace glimso::ImageEncoders {

namespace {

template <typename T, void (*Release)(T*)> struct Releaser {
    void operator()(T* p) const { Release(p); }
};
using Context = std::unique_ptr<heif_context, Releaser<heif_context, heif_context_free>>;
using Encoder = std::unique_ptr<heif_encoder, Releaser<heif_encoder, heif_encoder_release>>;
using Image = std::unique_ptr<heif_image, Releaser<const heif_image, heif_image_release>>;
using Handle = std::unique_ptr<heif_image_handle,
                               Releaser<const heif_image_handle, heif_image_handle_release>>;

bool ok(const heif_error& e)
{
    return e.code == heif_error_Ok;
}

// Once per process, and never undone: the library counts its users.
void initialiseLibrary()
{
    static const bool done = [] {
        heif_init(nullptr);
        return true;
    }();
    (void)done;
}

heif_error appendTo(heif_context*, const void* data, size_t size, void* userdata)
{
    static_cast<QByteArray*>(userdata)->append(static_cast<const char*>(data), qsizetype(size));
    return {heif_error_Ok, heif_suberror_Unspecified, ""};
}

} // namespace

std::optional<QByteArray> heic(const QImage& image, double quality)
{
    if (image.isNull()) return std::nullopt;
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    if (rgb.isNull()) return std::nullopt;
    initialiseLibrary();

    Context context(heif_context_alloc());
    if (!context) return std::nullopt;
    heif_encoder* rawEncoder = nullptr;
    if (!ok(heif_context_get_encoder_for_format(context.get(), heif_compression_HEVC, &rawEncoder)))
        return std::nullopt;
    Encoder encoder(rawEncoder);
    heif_encoder_set_logging_level(encoder.get(), 0); // x265 would chatter on stderr
    // libheif asks x265 for "slow", which takes over twice as long as x265's own default
    // for a file about 1 % smaller. A refused preset leaves the library's.
    heif_encoder_set_parameter_string(encoder.get(), "preset", "medium");
    if (!ok(heif_encoder_set_lossy_quality(encoder.get(), percentQuality(quality))))
        return std::nullopt;

    heif_image* rawImage = nullptr;
    if (!ok(heif_image_create(rgb.width(), rgb.height(), heif_colorspace_RGB,
                              heif_chroma_interleaved_RGB, &rawImage)))
        return std::nullopt;
    Image heifImage(rawImage);
    if (!ok(heif_image_add_plane(heifImage.get(), heif_channel_interleaved, rgb.width(),
                                 rgb.height(), 8)))
        return std::nullopt;
    int stride = 0;
    uint8_t* plane = heif_image_get_plane(heifImage.get(), heif_channel_interleaved, &stride);
    if (!plane) return std::nullopt;
    const size_t rowBytes = size_t(rgb.width()) * 3;
    for (int y = 0; y < rgb.height(); ++y)
        std::memcpy(plane + qsizetype(y) * stride, rgb.constScanLine(y), rowBytes);

    heif_image_handle* rawHandle = nullptr;
    if (!ok(heif_context_encode_image(context.get(), heifImage.get(), encoder.get(), nullptr,
                                      &rawHandle)))
        return std::nullopt;
    Handle handle(rawHandle);

    QByteArray file;
    heif_writer writer{1, appendTo};
    if (!ok(heif_context_write(context.get(), &writer, &file)) || file.isEmpty())
        return std::nullopt;
    return file;
}

} // namespace glimso::ImageEncoders

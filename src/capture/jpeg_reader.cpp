#include "capture/jpeg_reader.h"

#include "core/image.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>
#include <jerror.h>

namespace glimso::JpegReader {

namespace {

struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void failJump(j_common_ptr info)
{
    auto* errors = reinterpret_cast<ErrorManager*>(info->err);
    info->err->format_message(info, errors->message);
    std::longjmp(errors->jump, 1);
}

// libjpeg goes on after data that ends early or is cut by a marker, and the rest of the
// image comes out grey: for a file, that is a damaged image.
void onMessage(j_common_ptr info, int level)
{
    if (level >= 0) return; // trace messages
    const int code = info->err->msg_code;
    if (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER) failJump(info);
}

enum class Step { ok, failed, tooLarge, noMemory };

// Kept free of C++ objects with destructors: longjmp would skip them. `image` is only
// assigned between the jumps' reach.
Step decompress(const QByteArray& bytes, double maxPixels, QImage* image, char* why, size_t whySize)
{
    jpeg_decompress_struct info{};
    ErrorManager errors{};
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = failJump;
    errors.base.emit_message = onMessage;
    if (setjmp(errors.jump)) {
        std::snprintf(why, whySize, "%s", errors.message);
        jpeg_destroy_decompress(&info);
        return Step::failed;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.constData()), (unsigned long)(bytes.size()));
    jpeg_read_header(&info, TRUE);
    if (double(info.image_width) * double(info.image_height) > maxPixels) {
        jpeg_destroy_decompress(&info);
        return Step::tooLarge;
    }
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    *image = QImage(int(info.output_width), int(info.output_height), QImage::Format_RGBA8888);
    if (image->isNull()) {
        jpeg_destroy_decompress(&info);
        return Step::noMemory;
    }
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = image->scanLine(int(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
        if (cmyk) {
            // Adobe writes CMYK inverted, as every reader takes it.
            uchar* p = row;
            for (JDIMENSION x = 0; x < info.output_width; ++x, p += 4) {
                const int k = p[3];
                p[0] = uchar(p[0] * k / 255);
                p[1] = uchar(p[1] * k / 255);
                p[2] = uchar(p[2] * k / 255);
                p[3] = 255;
            }
        }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return Step::ok;
}

} // namespace

QImage decode(const QByteArray& bytes, double maxPixels, QString* why)
{
    QImage image;
    char message[JMSG_LENGTH_MAX] = {};
    const Step step = decompress(bytes, maxPixels, &image, message, sizeof message);
    const auto fail = [&](const QString& reason) {
        if (why) *why = reason;
        return QImage();
    };
    switch (step) {
    case Step::failed: return fail(QString::fromLatin1(message));
    case Step::tooLarge: return fail(QStringLiteral("too large"));
    case Step::noMemory: return fail(QStringLiteral("not enough memory"));
    case Step::ok: break;
    }
    convertToImageFormatInPlace(image); // a huge image must not be held twice
    return image;
}

} // namespace glimso::JpegReader

/*
 * Encodes a QImage as a JPEG file in memory with libjpeg. `jpeg` converts the image and owns the
 * Qt objects, while `compress` runs the library on plain pointers; a fatal library error jumps
 * back into `compress`, which then returns false. On success the finished file is in a buffer the
 * library allocated, which `jpeg` copies and frees.
 */
#include "capture/image_encoders.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace glimso::ImageEncoders {

namespace {

// libjpeg reports fatal errors by calling exit(); jump back out instead.
struct ErrorManager {
    // Must stay the first member: failJump casts the library's pointer to it back to the whole
    // ErrorManager.
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

[[noreturn]] void failJump(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

void ignoreMessage(j_common_ptr) {}

// Kept free of C++ objects with destructors: longjmp would skip them.
bool compress(const uchar* bits, int width, int height, qsizetype bytesPerLine, int quality,
              unsigned char** out, unsigned long* outSize)
{
    jpeg_compress_struct info{};
    ErrorManager errors{};
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = failJump;
    errors.base.output_message = ignoreMessage;
    // Gives 0 on the direct call and 1 when failJump lands here. It has to come before
    // jpeg_create_compress, which can already report a fatal error.
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, out, outSize);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = 4;
    // Qt's RGB32 is one 0xffRRGGBB word per pixel.
    info.in_color_space = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? JCS_EXT_BGRX : JCS_EXT_XRGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    // jpeg_write_scanlines advances next_scanline itself, which is what ends the loop.
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(bits + qsizetype(info.next_scanline) * bytesPerLine);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

} // namespace

std::optional<QByteArray> jpeg(const QImage& image, double quality)
{
    if (image.isNull()) return std::nullopt;
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    if (rgb.isNull()) return std::nullopt;
    unsigned char* data = nullptr;
    unsigned long size = 0;
    const bool ok = compress(rgb.constBits(), rgb.width(), rgb.height(), rgb.bytesPerLine(),
                             percentQuality(quality), &data, &size);
    std::optional<QByteArray> file;
    if (ok && data) file = QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
    std::free(data);
    return file;
}

} // namespace glimso::ImageEncoders

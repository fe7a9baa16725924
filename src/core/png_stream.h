#pragma once

#include <QByteArrayView>
#include <QImage>
#include <QString>
#include <functional>

// A PNG decoded by libspng row by row as its bytes come, straight into Glimso's pixel format,
// so that a picture another process is still writing (the desktop portal's) is decoded a
// moment after its last byte. Screenshots are what it is for: 8-bit RGB and RGBA, not
// interlaced, without a transparent colour; any other PNG, or another format, is
// `unsupported`, for a general decoder to read. Every critical chunk's CRC is checked, and
// a picture is done only once its end chunk has come. So is the zlib stream's checksum when
// libspng reads it with the image's last bytes, as it nearly always does: libspng 0.7 stops
// inflating at the last row, and passes over a checksum that comes alone in a later read
// (its chunk's CRC is still checked).
namespace glimso::PngStream {

enum class Status { done, failed, unsupported };

// Puts the file's next bytes into `into`, at most `size` of them, waiting while more are
// still to be written; returns how many: 0 at the file's end (or once the reading is called
// off), -1 when the file cannot be read.
using Source = std::function<qsizetype(char* into, qsizetype size)>;

// The picture in the bytes `source` gives, in pieces of any size; a null image when there
// is none, `status` and `error` (English) saying why. Pictures of more than `maxPixels` fail.
QImage decode(const Source& source, double maxPixels, Status* status, QString* error);
// The same from a whole file's bytes.
QImage decode(QByteArrayView bytes, double maxPixels, Status* status, QString* error);

} // namespace glimso::PngStream

#pragma once

#include <QByteArrayView>
#include <QImage>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

struct inflate_state;

namespace glimso {

// A PNG decoded as its bytes come, in any pieces, straight into Glimso's pixel format: the
// rows are inflated (ISA-L, several times as fast as zlib), unfiltered and converted while
// the rest of the file is still to come, so that a picture another process is writing
// (the desktop portal's) is decoded a moment after its last byte. Screenshots are what it
// is for: 8-bit RGB and RGBA, not interlaced; any other PNG, or another format, is
// `unsupported`, for a general decoder to read whole. Critical chunks' CRCs and the zlib stream's checksum are
// checked.
class PngStream {
public:
    enum class Status { more, done, failed, unsupported };

    // Pictures of more than `maxPixels` fail.
    explicit PngStream(double maxPixels);
    ~PngStream();
    PngStream(const PngStream&) = delete;
    PngStream& operator=(const PngStream&) = delete;

    // Takes the file's next bytes; once it is not `more`, further bytes are ignored.
    Status feed(QByteArrayView bytes);
    Status status() const { return m_status; }
    // Why it failed or is not supported, in English.
    QString error() const { return m_error; }
    // The picture, once `done` (a null image before); the stream gives it up.
    QImage takeImage();

    // Decodes a whole file's bytes at once; `status` says how it went.
    static QImage decode(QByteArrayView bytes, double maxPixels, Status* status, QString* error);

private:
    Status fail(const QString& why, Status status = Status::failed);
    Status header(const uint8_t* data);
    Status idat(const uint8_t* data, std::size_t size);
    void rows();
    Status chunkDone();

    double m_maxPixels;
    Status m_status = Status::more;
    QString m_error;

    // Where in the file: its signature, then each chunk's length and type, data, CRC.
    enum class Part { signature, chunkHead, chunkData, chunkCrc } m_part = Part::signature;
    uint8_t m_small[16]{}; // the signature, a chunk's head or CRC, as it comes
    std::size_t m_smallHave = 0;
    uint32_t m_chunkLength = 0, m_chunkLeft = 0;
    char m_chunkType[5]{};
    uint32_t m_crc = 0;
    std::vector<uint8_t> m_chunkBytes; // IHDR's data
    bool m_haveHeader = false, m_idatSeen = false, m_idatOver = false;

    int m_width = 0, m_height = 0, m_pixelBytes = 0;
    std::size_t m_rowBytes = 0;
    QImage m_image;
    int m_row = 0; // rows finished

    std::unique_ptr<inflate_state> m_inflate;
    bool m_streamEnded = false;
    // Inflated rows as they come, a filter byte before each; the 32 KiB before the write
    // position stay in front of it, where the inflater looks back.
    std::vector<uint8_t> m_band;
    std::size_t m_filled = 0, m_taken = 0;
    std::vector<uint8_t> m_previous, m_current; // unfiltered rows, the one above first
};

} // namespace glimso

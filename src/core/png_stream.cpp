#include "core/png_stream.h"

#include "core/frame_buffers.h"

#include <isa-l/crc.h>
#include <isa-l/igzip_lib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace glimso {

namespace {

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Deflate looks back at most this far into what it has written.
constexpr std::size_t kHistory = 32 * 1024;
constexpr std::size_t kBandBytes = std::size_t(1) << 20;

uint32_t bigEndian(const uint8_t* p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

bool critical(const char* type) { return type[0] >= 'A' && type[0] <= 'Z'; }

uint8_t paeth(int a, int b, int c)
{
    const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
    return uint8_t(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

// One row undone from its filter into `row`, `above` the unfiltered row before it (zeros
// for the first). False for a filter PNG does not have.
template <int B>
bool unfilter(uint8_t type, const uint8_t* __restrict in, uint8_t* __restrict row, const uint8_t* __restrict above,
              std::size_t n)
{
    switch (type) {
    case 0: std::memcpy(row, in, n); return true;
    case 1:
        for (std::size_t i = 0; i < B; ++i) row[i] = in[i];
        for (std::size_t i = B; i < n; ++i) row[i] = uint8_t(in[i] + row[i - B]);
        return true;
    case 2:
        for (std::size_t i = 0; i < n; ++i) row[i] = uint8_t(in[i] + above[i]);
        return true;
    case 3:
        for (std::size_t i = 0; i < B; ++i) row[i] = uint8_t(in[i] + (above[i] >> 1));
        for (std::size_t i = B; i < n; ++i) row[i] = uint8_t(in[i] + ((row[i - B] + above[i]) >> 1));
        return true;
    case 4:
        for (std::size_t i = 0; i < B; ++i) row[i] = uint8_t(in[i] + above[i]);
        for (std::size_t i = B; i < n; ++i) row[i] = uint8_t(in[i] + paeth(row[i - B], above[i], above[i - B]));
        return true;
    default: return false;
    }
}

void rgbToImageFormat(const uint8_t* __restrict in, QRgb* __restrict out, int width)
{
    for (int x = 0; x < width; ++x, in += 3) out[x] = 0xFF000000u | (QRgb(in[0]) << 16) | (QRgb(in[1]) << 8) | in[2];
}

void rgbaToImageFormat(const uint8_t* __restrict in, QRgb* __restrict out, int width)
{
    // Screenshots are opaque: the alpha bytes AND-ed together say so without a branch, and
    // an opaque row is only reordered.
    uint8_t alpha = 0xFF;
    for (int x = 0; x < width; ++x) alpha &= in[x * 4 + 3];
    if (alpha == 0xFF) {
        for (int x = 0; x < width; ++x, in += 4)
            out[x] = 0xFF000000u | (QRgb(in[0]) << 16) | (QRgb(in[1]) << 8) | in[2];
        return;
    }
    for (int x = 0; x < width; ++x, in += 4) out[x] = qPremultiply(qRgba(in[0], in[1], in[2], in[3]));
}

} // namespace

PngStream::PngStream(double maxPixels) : m_maxPixels(maxPixels) {}

PngStream::~PngStream() = default;

PngStream::Status PngStream::fail(const QString& why, Status status)
{
    m_status = status;
    m_error = why;
    m_image = QImage();
    m_band = {};
    return m_status;
}

QImage PngStream::takeImage()
{
    if (m_status != Status::done) return {};
    return std::move(m_image);
}

QImage PngStream::decode(QByteArrayView bytes, double maxPixels, Status* status, QString* error)
{
    PngStream stream(maxPixels);
    if (stream.feed(bytes) == Status::more) stream.fail(QStringLiteral("the file ends early"));
    if (status) *status = stream.status();
    if (error) *error = stream.error();
    return stream.takeImage();
}

PngStream::Status PngStream::feed(QByteArrayView bytes)
{
    auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
    std::size_t n = std::size_t(bytes.size());
    // Gathers `want` bytes of a fixed-size part; true once they are all there.
    const auto gather = [&](std::size_t want) {
        const std::size_t take = std::min(n, want - m_smallHave);
        std::memcpy(m_small + m_smallHave, p, take);
        m_smallHave += take;
        p += take;
        n -= take;
        if (m_smallHave < want) return false;
        m_smallHave = 0;
        return true;
    };
    while (n > 0 && m_status == Status::more) {
        switch (m_part) {
        case Part::signature:
            if (!gather(8)) break;
            if (std::memcmp(m_small, kSignature, 8) != 0)
                return fail(QStringLiteral("not a PNG file"), Status::unsupported);
            m_part = Part::chunkHead;
            break;
        case Part::chunkHead: {
            if (!gather(8)) break;
            m_chunkLength = m_chunkLeft = bigEndian(m_small);
            std::memcpy(m_chunkType, m_small + 4, 4);
            if (m_chunkLength > 0x7FFFFFFFu) return fail(QStringLiteral("a chunk is too long"));
            m_crc = crc32_gzip_refl(0, m_small + 4, 4);
            const QByteArrayView type(m_chunkType, 4);
            const bool isHeader = type == "IHDR", isData = type == "IDAT";
            if (m_haveHeader == isHeader) return fail(QStringLiteral("the header chunk is missing or repeated"));
            if (isHeader && m_chunkLength != 13) return fail(QStringLiteral("the header chunk is damaged"));
            if (isData && m_idatOver) return fail(QStringLiteral("the image data is split"));
            if (m_idatSeen && !isData) m_idatOver = true;
            m_idatSeen = m_idatSeen || isData;
            // A transparent colour asks for more than screenshots need.
            if (type == "tRNS") return fail(QStringLiteral("a transparency chunk"), Status::unsupported);
            if (critical(m_chunkType) && !isHeader && !isData && type != "IEND" && type != "PLTE")
                return fail(QStringLiteral("an unknown critical chunk"), Status::unsupported);
            m_chunkBytes.clear();
            m_part = m_chunkLength > 0 ? Part::chunkData : Part::chunkCrc;
            break;
        }
        case Part::chunkData: {
            const std::size_t take = std::min<std::size_t>(n, m_chunkLeft);
            m_crc = crc32_gzip_refl(m_crc, p, take);
            if (!m_haveHeader) m_chunkBytes.insert(m_chunkBytes.end(), p, p + take);
            else if (QByteArrayView(m_chunkType, 4) == "IDAT" && idat(p, take) != Status::more) return m_status;
            p += take;
            n -= take;
            m_chunkLeft -= uint32_t(take);
            if (m_chunkLeft == 0) m_part = Part::chunkCrc;
            break;
        }
        case Part::chunkCrc:
            if (!gather(4)) break;
            if (bigEndian(m_small) != m_crc && critical(m_chunkType))
                return fail(QStringLiteral("a chunk's checksum does not match"));
            if (chunkDone() != Status::more) return m_status;
            m_part = Part::chunkHead;
            break;
        }
    }
    return m_status;
}

PngStream::Status PngStream::chunkDone()
{
    const QByteArrayView type(m_chunkType, 4);
    if (type == "IHDR") return header(m_chunkBytes.data());
    if (type != "IEND") return m_status;
    if (m_row < m_height || !m_streamEnded) return fail(QStringLiteral("the image data ends early"));
    m_band = {};
    m_previous = {};
    m_current = {};
    m_status = Status::done;
    return m_status;
}

PngStream::Status PngStream::header(const uint8_t* data)
{
    m_haveHeader = true;
    const uint32_t width = bigEndian(data), height = bigEndian(data + 4);
    const uint8_t depth = data[8], colour = data[9], compression = data[10], filter = data[11], interlace = data[12];
    if (width == 0 || height == 0 || width > 0x7FFFFFFFu || height > 0x7FFFFFFFu || compression != 0 || filter != 0)
        return fail(QStringLiteral("the header chunk is damaged"));
    if (depth != 8 || (colour != 2 && colour != 6) || interlace != 0)
        return fail(QStringLiteral("not 8-bit RGB or RGBA without interlacing"), Status::unsupported);
    if (double(width) * double(height) > m_maxPixels) return fail(QStringLiteral("too large"));
    m_width = int(width);
    m_height = int(height);
    m_pixelBytes = colour == 6 ? 4 : 3;
    m_rowBytes = std::size_t(width) * std::size_t(m_pixelBytes);
    m_image = FrameBuffers::makeImage(m_width, m_height);
    if (m_image.isNull()) return fail(QStringLiteral("not enough memory"));
    m_previous.assign(m_rowBytes, 0);
    m_current.assign(m_rowBytes, 0);
    m_band.resize(kHistory + std::max(kBandBytes, 4 * (m_rowBytes + 1)));
    m_inflate = std::make_unique<inflate_state>();
    isal_inflate_init(m_inflate.get());
    m_inflate->crc_flag = ISAL_ZLIB;
    return m_status;
}

PngStream::Status PngStream::idat(const uint8_t* data, std::size_t size)
{
    if (m_streamEnded) return m_status; // past the stream's end: nothing more to read there
    inflate_state& state = *m_inflate;
    state.next_in = const_cast<uint8_t*>(data);
    state.avail_in = uint32_t(size);
    const std::size_t line = m_rowBytes + 1;
    for (;;) {
        // Room to write, with the history just before it.
        if (m_band.size() - m_filled < 2 * line) {
            const std::size_t keep = std::min(m_taken, m_filled > kHistory ? m_filled - kHistory : 0);
            std::memmove(m_band.data(), m_band.data() + keep, m_filled - keep);
            m_filled -= keep;
            m_taken -= keep;
        }
        state.next_out = m_band.data() + m_filled;
        state.avail_out = uint32_t(m_band.size() - m_filled);
        const int result = isal_inflate(&state);
        const std::size_t produced = (m_band.size() - m_filled) - state.avail_out;
        m_filled += produced;
        if (result < 0 || result == ISAL_NEED_DICT)
            return fail(QStringLiteral("the image data is damaged (%1)").arg(result));
        rows();
        if (m_status != Status::more) return m_status;
        if (state.block_state == ISAL_BLOCK_FINISH) {
            m_streamEnded = true;
            return m_status;
        }
        if (state.avail_in == 0 && produced == 0) return m_status;
    }
}

void PngStream::rows()
{
    const std::size_t line = m_rowBytes + 1;
    while (m_row < m_height && m_filled - m_taken >= line) {
        const uint8_t* in = m_band.data() + m_taken;
        const bool known = m_pixelBytes == 4
                               ? unfilter<4>(in[0], in + 1, m_current.data(), m_previous.data(), m_rowBytes)
                               : unfilter<3>(in[0], in + 1, m_current.data(), m_previous.data(), m_rowBytes);
        if (!known) {
            fail(QStringLiteral("a row has an unknown filter"));
            return;
        }
        auto* out = reinterpret_cast<QRgb*>(m_image.scanLine(m_row));
        if (m_pixelBytes == 4)
            rgbaToImageFormat(m_current.data(), out, m_width);
        else
            rgbToImageFormat(m_current.data(), out, m_width);
        std::swap(m_current, m_previous);
        m_taken += line;
        ++m_row;
    }
}

} // namespace glimso

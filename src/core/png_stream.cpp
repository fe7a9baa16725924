#include "core/png_stream.h"

#include "core/frame_buffers.h"

#include <spng.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace glimso::PngStream {

namespace {

constexpr char kSignature[8] = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1A', '\n'};
// What a source is asked for at once: libspng reads a few bytes (a chunk's head, its CRC)
// to 8 KiB at a time, each of which would otherwise be a read of the file.
constexpr std::size_t kPieceBytes = 64 * 1024;
// Text, a colour profile and Exif are held while the picture is read: a screenshot's are
// small, and a compressed text must not unpack into gigabytes.
constexpr std::size_t kChunkBytes = std::size_t(16) << 20, kChunksBytes = std::size_t(64) << 20;

struct SpngFree {
    void operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }
};
using Context = std::unique_ptr<spng_ctx, SpngFree>;

struct Outcome {
    QImage image;
    Status status = Status::failed;
    QString error;
};

QString why(int error)
{
    switch (error) {
    case SPNG_IO_EOF: return QStringLiteral("the file ends early");
    case SPNG_IO_ERROR: return QStringLiteral("the file could not be read");
    case SPNG_ECHUNK_CRC: return QStringLiteral("a chunk's checksum does not match");
    case SPNG_EFILTER: return QStringLiteral("a row has an unknown filter");
    case SPNG_EIDAT_TOO_SHORT: return QStringLiteral("the image data ends early");
    case SPNG_EIDAT_STREAM: return QStringLiteral("the image data is damaged");
    case SPNG_EMEM: return QStringLiteral("not enough memory");
    default: return QString::fromUtf8(spng_strerror(error));
    }
}

Outcome failure(int error)
{
    // A critical chunk this reader does not know may be one a general decoder does.
    const Status status = error == SPNG_ECHUNK_UNKNOWN_CRITICAL ? Status::unsupported : Status::failed;
    return {{}, status, why(error)};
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

// The picture from a context its input is set on.
Outcome run(spng_ctx* ctx, double maxPixels)
{
    spng_set_chunk_limits(ctx, kChunkBytes, kChunksBytes);
    spng_ihdr header{};
    if (const int error = spng_get_ihdr(ctx, &header)) return failure(error);
    // The chunks up to the image data, read here: the header's CRC is checked with them.
    spng_trns trns{};
    const int transparency = spng_get_trns(ctx, &trns);
    if (transparency != 0 && transparency != SPNG_ECHUNKAVAIL) return failure(transparency);
    const bool alpha = header.color_type == SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
    if (header.bit_depth != 8 || (!alpha && header.color_type != SPNG_COLOR_TYPE_TRUECOLOR)
        || header.interlace_method != SPNG_INTERLACE_NONE)
        return {{}, Status::unsupported, QStringLiteral("not 8-bit RGB or RGBA without interlacing")};
    // A transparent colour asks for more than screenshots need.
    if (transparency == 0) return {{}, Status::unsupported, QStringLiteral("a transparency chunk")};
    if (double(header.width) * double(header.height) > maxPixels) return {{}, Status::failed, QStringLiteral("too large")};
    QImage image = FrameBuffers::makeImage(int(header.width), int(header.height));
    if (image.isNull()) return {{}, Status::failed, QStringLiteral("not enough memory")};
    // The file's own samples a row at a time, each converted while the next is still to come.
    if (const int error = spng_decode_image(ctx, nullptr, 0, SPNG_FMT_PNG, SPNG_DECODE_PROGRESSIVE)) return failure(error);
    std::vector<uint8_t> row(std::size_t(header.width) * (alpha ? 4 : 3));
    for (int y = 0; y < image.height(); ++y) {
        const int result = spng_decode_row(ctx, row.data(), row.size());
        if (result != 0 && result != SPNG_EOI) return failure(result);
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        if (alpha)
            rgbaToImageFormat(row.data(), out, image.width());
        else
            rgbToImageFormat(row.data(), out, image.width());
    }
    // The rest up to the end chunk: the last data chunk's CRC, and the file is whole.
    if (const int error = spng_decode_chunks(ctx)) return failure(error);
    return {std::move(image), Status::done, {}};
}

// Whether `head` begins a PNG file, or is too short to tell.
bool mayBePng(QByteArrayView head)
{
    return head.isEmpty() || std::memcmp(head.data(), kSignature, std::size_t(std::min<qsizetype>(head.size(), 8))) == 0;
}

QImage finish(Outcome outcome, QByteArrayView head, Status* status, QString* error)
{
    // libspng reads the signature with the header chunk: a shorter file of another kind
    // would be one that ends early.
    if (outcome.status != Status::done && !mayBePng(head))
        outcome = {{}, Status::unsupported, QStringLiteral("not a PNG file")};
    if (status) *status = outcome.status;
    if (error) *error = outcome.error;
    return std::move(outcome.image);
}

// libspng's reads, served from larger pieces of the source.
class Pieces {
public:
    explicit Pieces(const Source& source) : m_source(source) {}

    static int read(spng_ctx*, void* user, void* into, size_t length)
    {
        return static_cast<Pieces*>(user)->take(static_cast<char*>(into), length);
    }

    QByteArrayView head() const { return QByteArrayView(m_head, qsizetype(m_headBytes)); }

private:
    int take(char* into, std::size_t length)
    {
        while (length > 0) {
            if (m_at == m_end) {
                const qsizetype got = m_source(m_buffer.data(), qsizetype(m_buffer.size()));
                if (got <= 0) return got < 0 ? SPNG_IO_ERROR : SPNG_IO_EOF;
                m_at = 0;
                m_end = std::min(std::size_t(got), m_buffer.size());
                const std::size_t keep = std::min(m_end, sizeof m_head - m_headBytes);
                std::memcpy(m_head + m_headBytes, m_buffer.data(), keep);
                m_headBytes += keep;
            }
            const std::size_t n = std::min(length, m_end - m_at);
            std::memcpy(into, m_buffer.data() + m_at, n);
            into += n;
            length -= n;
            m_at += n;
        }
        return 0;
    }

    const Source& m_source;
    std::vector<char> m_buffer = std::vector<char>(kPieceBytes);
    std::size_t m_at = 0, m_end = 0;
    char m_head[8]{};
    std::size_t m_headBytes = 0;
};

} // namespace

QImage decode(const Source& source, double maxPixels, Status* status, QString* error)
{
    Pieces pieces(source);
    const Context ctx(spng_ctx_new(0));
    Outcome outcome{{}, Status::failed, QStringLiteral("not enough memory")};
    if (ctx) {
        const int set = spng_set_png_stream(ctx.get(), &Pieces::read, &pieces);
        outcome = set ? failure(set) : run(ctx.get(), maxPixels);
    }
    return finish(std::move(outcome), pieces.head(), status, error);
}

QImage decode(QByteArrayView bytes, double maxPixels, Status* status, QString* error)
{
    const Context ctx(spng_ctx_new(0));
    Outcome outcome{{}, Status::failed, QStringLiteral("not enough memory")};
    if (bytes.isEmpty())
        outcome = failure(SPNG_IO_EOF);
    else if (ctx) {
        const int set = spng_set_png_buffer(ctx.get(), bytes.data(), std::size_t(bytes.size()));
        outcome = set ? failure(set) : run(ctx.get(), maxPixels);
    }
    return finish(std::move(outcome), bytes.first(std::min<qsizetype>(bytes.size(), 8)), status, error);
}

} // namespace glimso::PngStream

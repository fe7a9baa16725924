#include "capture/parallel_deflate.h"

#include <QThread>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace glimso::ParallelDeflate {

namespace {

constexpr qsizetype kWindow = 32 * 1024;

struct Deflated {
    QByteArray blocks; // raw deflate blocks; only the last piece's blocks end the stream
    uLong adler = 1;
    qsizetype length = 0;
};

// One worker's compressor, reset for each piece it takes.
class Compressor {
public:
    Compressor(int level, int strategy)
        : m_ready(deflateInit2(&m_z, level, Z_DEFLATED, -MAX_WBITS, 8, strategy) == Z_OK)
    {
    }
    ~Compressor()
    {
        if (m_ready) deflateEnd(&m_z);
    }
    Compressor(const Compressor&) = delete;
    Compressor& operator=(const Compressor&) = delete;

    bool compress(const Piece& piece, bool last, Deflated& result);

private:
    z_stream m_z{};
    bool m_ready;
    QByteArray m_out; // sized for the largest piece so far
};

bool Compressor::compress(const Piece& piece, bool last, Deflated& result)
{
    if (!m_ready || deflateReset(&m_z) != Z_OK) return false;
    const auto* bytes = reinterpret_cast<const Bytef*>(piece.bytes.constData());
    const qsizetype lead = std::clamp<qsizetype>(piece.lead, 0, piece.bytes.size());
    const qsizetype from = std::max<qsizetype>(0, lead - kWindow);
    // The previous piece's tail lets matches reach back as in a single stream.
    if (lead > from && deflateSetDictionary(&m_z, bytes + from, uInt(lead - from)) != Z_OK) return false;

    const uLong length = uLong(piece.bytes.size() - lead);
    m_z.next_in = const_cast<Bytef*>(bytes + lead);
    m_z.avail_in = uInt(length);
    const qsizetype bound = qsizetype(deflateBound(&m_z, length)) + 16;
    if (m_out.size() < bound) m_out.resize(bound);
    // A sync flush ends a middle piece on a byte boundary without ending the stream.
    const int flush = last ? Z_FINISH : Z_SYNC_FLUSH;
    qsizetype used = 0;
    for (;;) {
        if (used == m_out.size()) m_out.resize(m_out.size() * 2);
        m_z.next_out = reinterpret_cast<Bytef*>(m_out.data() + used);
        m_z.avail_out = uInt(m_out.size() - used);
        const int status = deflate(&m_z, flush);
        used = m_out.size() - qsizetype(m_z.avail_out);
        if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR) return false;
        if (last ? status == Z_STREAM_END : m_z.avail_out > 0) break;
    }
    result.blocks = QByteArray(m_out.constData(), used);
    result.adler = adler32_z(1, bytes + lead, length);
    result.length = qsizetype(length);
    return true;
}

// The two header bytes of a zlib stream: deflate with a 32 KiB window, the level's class.
void appendHeader(QByteArray& stream, int level)
{
    const int levelClass = level == Z_DEFAULT_COMPRESSION ? 2 : level < 2 ? 0 : level < 6 ? 1 : level == 6 ? 2 : 3;
    const int cmf = 0x78;
    int flg = levelClass << 6;
    flg += 31 - (cmf * 256 + flg) % 31;
    stream.append(char(cmf)).append(char(flg));
}

} // namespace

std::optional<QByteArray> zlibStream(int pieces, const Maker& make, int level, int strategy)
{
    pieces = std::max(1, pieces);
    std::vector<Deflated> parts(static_cast<std::size_t>(pieces));
    std::atomic<int> next{0};
    std::atomic<bool> failed{false};
    const auto work = [&] {
        Compressor compressor(level, strategy);
        Piece piece;
        for (int i = next++; i < pieces && !failed; i = next++) {
            if (!make(i, piece) || !compressor.compress(piece, i == pieces - 1, parts[std::size_t(i)]))
                failed = true;
        }
    };
    {
        const int workers = std::clamp(QThread::idealThreadCount(), 1, pieces);
        std::vector<std::jthread> helpers;
        for (int i = 1; i < workers; ++i) helpers.emplace_back(work);
        work();
    }
    if (failed) return std::nullopt;

    qsizetype total = 6;
    for (const Deflated& p : parts) total += p.blocks.size();
    QByteArray stream;
    stream.reserve(total);
    appendHeader(stream, level);
    uLong adler = 1;
    for (const Deflated& p : parts) {
        stream.append(p.blocks);
        adler = adler32_combine(adler, p.adler, z_off_t(p.length));
    }
    for (int shift = 24; shift >= 0; shift -= 8) stream.append(char((adler >> shift) & 0xFF));
    return stream;
}

std::optional<QByteArray> zlibStream(QByteArrayView data, int level, int strategy, int pieces)
{
    pieces = int(std::clamp<qsizetype>(pieces, 1, std::max<qsizetype>(1, data.size())));
    const auto make = [&](int i, Piece& piece) {
        const qsizetype begin = data.size() * i / pieces, end = data.size() * (i + 1) / pieces;
        const qsizetype from = std::max<qsizetype>(0, begin - kWindow);
        piece.bytes = QByteArray(data.data() + from, end - from);
        piece.lead = begin - from;
        return true;
    };
    return zlibStream(pieces, make, level, strategy);
}

} // namespace glimso::ParallelDeflate

/*
 * Compresses data as separate pieces on several threads and joins the results into one zlib
 * stream. Workers draw piece indexes from a shared counter, have each piece made, and deflate it
 * with their own Compressor into the slot of that index, so the slots need no lock and the order
 * holds whichever worker ends first. Once the workers are done, the calling thread writes the
 * header, the blocks in order and a checksum combined from the pieces' own. A failure sets a
 * shared flag, which stops further pieces from being compressed and yields no stream.
 */
#include "capture/parallel_deflate.h"

#include "core/worker_threads.h"

#include <QThread>
#include <isa-l/igzip_lib.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <memory>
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

// One worker's compressors, reset for each piece it takes.
class Compressor {
public:
    // Negative window bits give raw deflate, without header or trailer, so that the pieces' output
    // can be laid end to end. A failed init shows up later, when withZlib() returns false.
    Compressor(int level, int strategy)
        : m_zlibReady(deflateInit2(&m_zlib, level, Z_DEFLATED, -MAX_WBITS, 8, strategy) == Z_OK)
    {
    }
    ~Compressor()
    {
        if (m_zlibReady) deflateEnd(&m_zlib);
    }
    Compressor(const Compressor&) = delete;
    Compressor& operator=(const Compressor&) = delete;

    bool compress(const Piece& piece, bool last, Deflated& result);

private:
    bool withZlib(const Bytef* dictionary, qsizetype dictionaryBytes, const Bytef* bytes, uLong length, bool last);
    bool withIsal(const Bytef* dictionary, qsizetype dictionaryBytes, const Bytef* bytes, uLong length, bool last);
    // Makes room for at least `bytes` more output after `used`.
    Bytef* room(qsizetype used, qsizetype bytes);

    // Declared before m_zlibReady, whose initialiser runs deflateInit2 on it and needs it zeroed
    // already.
    z_stream m_zlib{};
    bool m_zlibReady;
    std::unique_ptr<isal_zstream> m_isal; // with its history, some 100 KiB: not on the stack
    std::vector<uint8_t> m_isalLevelBuffer;
    QByteArray m_out; // sized for the largest piece so far
    qsizetype m_used = 0;
};

// Growing may move the buffer, so the pointer holds only until the next call; what was written
// before `used` is kept.
Bytef* Compressor::room(qsizetype used, qsizetype bytes)
{
    if (m_out.size() < used + bytes) m_out.resize(std::max(used + bytes, m_out.size() * 2));
    return reinterpret_cast<Bytef*>(m_out.data() + used);
}

bool Compressor::compress(const Piece& piece, bool last, Deflated& result)
{
    const auto* bytes = reinterpret_cast<const Bytef*>(piece.bytes.constData());
    const qsizetype lead = std::clamp<qsizetype>(piece.lead, 0, piece.bytes.size());
    // With a lead of 40000 bytes, this is 7232 and the dictionary is the 32768 bytes from there
    // on.
    const qsizetype from = std::max<qsizetype>(0, lead - kWindow);
    const uLong length = uLong(piece.bytes.size() - lead);
    // The previous piece's tail primes the compressor, so that matches reach back as in a
    // single stream; a middle piece ends with a sync flush, on a byte boundary, the stream
    // still open.
    const bool ok = piece.fewRepeats ? withIsal(bytes + from, lead - from, bytes + lead, length, last)
                                     : withZlib(bytes + from, lead - from, bytes + lead, length, last);
    if (!ok) return false;
    result.blocks = QByteArray(m_out.constData(), m_used);
    result.adler = adler32_z(1, bytes + lead, length);
    result.length = qsizetype(length);
    return true;
}

bool Compressor::withZlib(const Bytef* dictionary, qsizetype dictionaryBytes, const Bytef* bytes, uLong length,
                          bool last)
{
    if (!m_zlibReady || deflateReset(&m_zlib) != Z_OK) return false;
    if (dictionaryBytes > 0 && deflateSetDictionary(&m_zlib, dictionary, uInt(dictionaryBytes)) != Z_OK)
        return false;
    m_zlib.next_in = const_cast<Bytef*>(bytes);
    m_zlib.avail_in = uInt(length);
    const qsizetype bound = qsizetype(deflateBound(&m_zlib, length)) + 16;
    const int flush = last ? Z_FINISH : Z_SYNC_FLUSH;
    m_used = 0;
    // The first round asks for the bound. If the output fills up, the next asks for the whole
    // buffer size again on top of what is used, which doubles it.
    for (qsizetype ask = bound;; ask = m_out.size()) {
        m_zlib.next_out = room(m_used, ask);
        m_zlib.avail_out = uInt(m_out.size() - m_used);
        const int status = deflate(&m_zlib, flush);
        m_used = m_out.size() - qsizetype(m_zlib.avail_out);
        // Z_BUF_ERROR just means that no progress was possible, as when a flush had ended exactly
        // at the buffer's end.
        if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR) return false;
        // A sync flush is known to be complete only when deflate() leaves output space unused; the
        // last piece has to reach the stream's end.
        if (last ? status == Z_STREAM_END : m_zlib.avail_out > 0) return true;
    }
}

bool Compressor::withIsal(const Bytef* dictionary, qsizetype dictionaryBytes, const Bytef* bytes, uLong length,
                          bool last)
{
    if (!m_isal) {
        m_isal = std::make_unique<isal_zstream>();
        m_isalLevelBuffer.resize(ISAL_DEF_LVL1_DEFAULT);
    }
    isal_zstream& z = *m_isal;
    // Init clears the level and its buffer, so both are set again for each piece.
    isal_deflate_init(&z); // raw deflate, 32 KiB window
    z.level = 1;
    z.level_buf = m_isalLevelBuffer.data();
    z.level_buf_size = uint32_t(m_isalLevelBuffer.size());
    if (dictionaryBytes > 0 &&
        isal_deflate_set_dict(&z, const_cast<Bytef*>(dictionary), uint32_t(dictionaryBytes)) != COMP_OK)
        return false;
    z.next_in = const_cast<Bytef*>(bytes);
    z.avail_in = uint32_t(length);
    z.end_of_stream = last ? 1 : 0;
    z.flush = last ? NO_FLUSH : SYNC_FLUSH;
    m_used = 0;
    // Incompressible data is stored: 5 bytes more for each 64 KiB at worst.
    for (qsizetype ask = qsizetype(length) + qsizetype(length / 8) + 1024;; ask = m_out.size()) {
        z.next_out = room(m_used, ask);
        z.avail_out = uint32_t(m_out.size() - m_used);
        if (isal_deflate(&z) != COMP_OK) return false;
        m_used = m_out.size() - qsizetype(z.avail_out);
        if (last ? z.internal_state.state == ZSTATE_END : z.avail_in == 0 && z.avail_out > 0) return true;
    }
}

// The two header bytes of a zlib stream: deflate with a 32 KiB window, the level's class.
void appendHeader(QByteArray& stream, int level)
{
    const int levelClass = level == Z_DEFAULT_COMPRESSION ? 2 : level < 2 ? 0 : level < 6 ? 1 : level == 6 ? 2 : 3;
    const int cmf = 0x78;
    int flg = levelClass << 6;
    // Makes the two bytes, read as a big-endian number, a multiple of 31. At level 6, 30720 + 128
    // leaves 3, so 28 is added and the byte becomes 0x9C.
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
        // Reused for all of this worker's pieces, so a field the maker leaves alone keeps its
        // value from the piece before.
        Piece piece;
        for (int i = next++; i < pieces && !failed; i = next++) {
            if (!make(i, piece) || !compressor.compress(piece, i == pieces - 1, parts[std::size_t(i)]))
                failed = true;
        }
    };
    runOnThreads(std::clamp(QThread::idealThreadCount(), 1, pieces), work);
    if (failed) return std::nullopt;

    // Two header bytes and four of Adler-32.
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
    // No more pieces than bytes, so none is empty unless the data is.
    pieces = int(std::clamp<qsizetype>(pieces, 1, std::max<qsizetype>(1, data.size())));
    const auto make = [&](int i, Piece& piece) {
        // Each end is the next begin, so rounding loses nothing: 10 bytes in 3 pieces give 0-3,
        // 3-6 and 6-10.
        const qsizetype begin = data.size() * i / pieces, end = data.size() * (i + 1) / pieces;
        const qsizetype from = std::max<qsizetype>(0, begin - kWindow);
        piece.bytes = QByteArray(data.data() + from, end - from);
        piece.lead = begin - from;
        return true;
    };
    return zlibStream(pieces, make, level, strategy);
}

} // namespace glimso::ParallelDeflate

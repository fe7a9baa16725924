#include "capture/parallel_deflate.h"

#include <QThread>
#include <zlib.h>

#include <algorithm>
#include <thread>
#include <vector>

namespace glimso::ParallelDeflate {

namespace {

constexpr qsizetype kMinPiece = 256 * 1024;
constexpr qsizetype kWindow = 32 * 1024;

struct Piece {
    qsizetype begin = 0;
    qsizetype end = 0;
    QByteArray deflated; // raw deflate blocks; only the last piece ends the stream
    uLong adler = 1;
    bool ok = false;
};

void compress(QByteArrayView data, Piece& piece, int level, int strategy, bool last)
{
    z_stream z{};
    if (deflateInit2(&z, level, Z_DEFLATED, -MAX_WBITS, 8, strategy) != Z_OK) return;
    const auto* bytes = reinterpret_cast<const Bytef*>(data.data());
    if (piece.begin > 0) {
        // The previous piece's tail lets matches reach back as in a single stream.
        const qsizetype from = std::max<qsizetype>(0, piece.begin - kWindow);
        deflateSetDictionary(&z, bytes + from, uInt(piece.begin - from));
    }
    const uLong length = uLong(piece.end - piece.begin);
    piece.deflated.resize(qsizetype(deflateBound(&z, length)) + 16);
    z.next_in = const_cast<Bytef*>(bytes + piece.begin);
    z.avail_in = uInt(length);
    z.next_out = reinterpret_cast<Bytef*>(piece.deflated.data());
    z.avail_out = uInt(piece.deflated.size());
    // A sync flush ends a middle piece on a byte boundary without ending the stream.
    const int result = deflate(&z, last ? Z_FINISH : Z_SYNC_FLUSH);
    piece.ok = last ? result == Z_STREAM_END : (result == Z_OK && z.avail_in == 0);
    piece.deflated.resize(piece.deflated.size() - qsizetype(z.avail_out));
    deflateEnd(&z);
    piece.adler = adler32_z(1, bytes + piece.begin, length);
}

} // namespace

int piecesFor(qsizetype bytes)
{
    const int cores = std::max(1, QThread::idealThreadCount());
    return int(std::clamp<qsizetype>(bytes / kMinPiece, 1, cores));
}

std::optional<QByteArray> zlibStream(QByteArrayView data, int level, int strategy, int pieces)
{
    pieces = int(std::clamp<qsizetype>(pieces, 1, std::max<qsizetype>(1, data.size())));
    std::vector<Piece> parts(static_cast<std::size_t>(pieces));
    for (int i = 0; i < pieces; ++i) {
        parts[std::size_t(i)].begin = data.size() * i / pieces;
        parts[std::size_t(i)].end = data.size() * (i + 1) / pieces;
    }
    {
        std::vector<std::jthread> helpers;
        for (int i = 1; i < pieces; ++i)
            helpers.emplace_back([&, i] { compress(data, parts[std::size_t(i)], level, strategy, i == pieces - 1); });
        compress(data, parts[0], level, strategy, pieces == 1);
    }

    QByteArray stream;
    qsizetype total = 6;
    for (const Piece& p : parts) {
        if (!p.ok) return std::nullopt;
        total += p.deflated.size();
    }
    stream.reserve(total);
    stream.append(char(0x78)).append(char(0x9C)); // deflate, 32 KiB window, default level
    uLong adler = 1;
    for (const Piece& p : parts) {
        stream.append(p.deflated);
        adler = adler32_combine(adler, p.adler, z_off_t(p.end - p.begin));
    }
    for (int shift = 24; shift >= 0; shift -= 8) stream.append(char((adler >> shift) & 0xFF));
    return stream;
}

} // namespace glimso::ParallelDeflate

#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <functional>
#include <optional>

// zlib compression spread over the cores, for the PNG writer: the data comes in pieces that
// worker threads make and deflate at once, each primed with the 32 KiB before it (as pigz
// does), joined into one standard zlib stream that any inflater reads.
namespace glimso::ParallelDeflate {

// A piece as its maker leaves it: `lead` bytes of what comes just before the piece in the
// whole (none for the first piece; only the last 32 KiB are used, to prime the compressor),
// then the piece's own bytes. The buffer is the worker's, reused from piece to piece.
struct Piece {
    QByteArray bytes;
    qsizetype lead = 0;
    // Bytes with few repeats, such as a photograph's filtered rows: zlib's search for
    // matches finds little there and costs the most, so they go through ISA-L's deflate
    // (level 1), several times as fast for a few percent more bytes.
    bool fewRepeats = false;
};

// Makes piece `index` into `piece`. Called on worker threads, for several pieces at once;
// false when it cannot.
using Maker = std::function<bool(int index, Piece& piece)>;

// A zlib stream (RFC 1950) of the `pieces` pieces `make` makes, in order, at the zlib level
// and strategy given (but for pieces of few repeats): one worker per core takes the pieces
// in turn. Nothing when zlib refuses the settings or a piece cannot be made.
std::optional<QByteArray> zlibStream(int pieces, const Maker& make, int level, int strategy);

// The same for data in memory, cut into `pieces` parts of equal size.
std::optional<QByteArray> zlibStream(QByteArrayView data, int level, int strategy, int pieces);

} // namespace glimso::ParallelDeflate

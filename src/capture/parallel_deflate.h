#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <optional>

// zlib compression spread over the cores, for the PNG writer: the data is cut into pieces
// that are deflated at once, each primed with the 32 KiB before it (as pigz does), and
// joined into one standard zlib stream that any inflater reads.
namespace glimso::ParallelDeflate {

// The number of pieces worth using for `bytes` of data: one per core, but none smaller
// than 256 KiB, where starting a thread costs more than it saves.
int piecesFor(qsizetype bytes);

// A zlib stream (RFC 1950) of the data at the zlib level and strategy given, made of
// `pieces` parts compressed in parallel. Nothing when zlib refuses the settings.
std::optional<QByteArray> zlibStream(QByteArrayView data, int level, int strategy, int pieces);

} // namespace glimso::ParallelDeflate

#pragma once

#include <QRect>
#include <QSize>
#include <vector>

namespace glimso {

// Overlapping tiles that cover a large image (Part 6.1), so that each recognition input
// stays small. Pure functions.
namespace Tiling {

struct Span {
    int start = 0;
    int length = 0;
    friend bool operator==(const Span&, const Span&) = default;
};

// Spans of at most `maxSide` covering `length`: (0, length) when it fits, else spans of
// exactly maxSide every maxSide - overlap, the last flush with the far edge. Nothing for a
// length of 0 or less. An overlap not below maxSide is taken as maxSide - 1.
std::vector<Span> spans(int length, int maxSide, int overlap);

// Every combination of the spans of both axes, row by row from the top, left to right.
std::vector<QRect> tiles(QSize size, QSize maxSide, QSize overlap);

// The sensitive-box search's limits: 2000 x 1200 pixels, overlapping by 500 and 150.
inline constexpr QSize kMaxTile{2000, 1200};
inline constexpr QSize kTileOverlap{500, 150};

} // namespace Tiling
} // namespace glimso

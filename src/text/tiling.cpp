/*
 * Splits each axis into spans on its own, then crosses the two lists to get the tiles.
 */
#include "text/tiling.h"

#include <algorithm>

namespace glimso::Tiling {

std::vector<Span> spans(int length, int maxSide, int overlap)
{
    if (length <= 0) return {};
    if (maxSide <= 0 || length <= maxSide) return {{0, length}};
    const int step = std::max(1, maxSide - std::max(0, overlap)); // always advances
    std::vector<Span> result;
    int start = 0;
    // For length 3500, side 2000 and step 1500, the next start is 1500, which would end at exactly
    // 3500; the loop stops and the flush span covers it once.
    do {
        result.push_back({start, maxSide});
        start += step;
    } while (start + maxSide < length);
    result.push_back({length - maxSide, maxSide});
    return result;
}

std::vector<QRect> tiles(QSize size, QSize maxSide, QSize overlap)
{
    std::vector<QRect> result;
    const std::vector<Span> columns = spans(size.width(), maxSide.width(), overlap.width());
    for (const Span& row : spans(size.height(), maxSide.height(), overlap.height()))
        for (const Span& column : columns) result.emplace_back(column.start, row.start, column.length, row.length);
    return result;
}

} // namespace glimso::Tiling

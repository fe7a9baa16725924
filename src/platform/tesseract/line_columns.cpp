/*
 * Cuts a recognised line into columns by the gaps between its words. split() gets a threshold from
 * columnGap(), walks the gaps from wordGaps() and copies each run of symbols with part(). Word
 * breaks come from text locations but widths from rectangles, so symbols must be in text order,
 * left to right.
 */
#include "platform/tesseract/line_columns.h"

#include <algorithm>

namespace glimso::LineColumns {

namespace {

constexpr double kWordSpacingCeiling = 1.5; // line heights: wider is no word space
constexpr double kDefaultWordSpacing = 0.4; // line heights, for a line without one
constexpr double kColumnFactor = 1.6;       // times the word spacing
constexpr double kColumnFloor = 1.2;        // line heights

// The horizontal gaps between consecutive words, with the index of the symbol after each.
struct Gap {
    double width;
    size_t before;
};

std::vector<Gap> wordGaps(const RecognizedLine& line)
{
    std::vector<Gap> gaps;
    for (size_t i = 1; i < line.symbols.size(); ++i) {
        const RecognizedSymbol& a = line.symbols[i - 1];
        const RecognizedSymbol& b = line.symbols[i];
        // Characters without a symbol, such as a space, part words: after location 1, length 1, a
        // symbol at 3 starts a new word.
        if (b.location <= a.location + a.length) continue; // same word
        gaps.push_back({b.rect.x() - a.rect.maxX(), i});
    }
    return gaps;
}

double median(std::vector<double> values)
{
    // Needs at least one value; an even count gives the upper middle one, so {6, 8} gives 8.
    const auto middle = values.begin() + values.size() / 2;
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// Copies symbols from `first` up to, not including, `end`; the range must not be empty.
RecognizedLine part(const RecognizedLine& line, size_t first, size_t end)
{
    RecognizedLine out;
    const qsizetype start = line.symbols[first].location;
    const RecognizedSymbol& last = line.symbols[end - 1];
    out.text = line.text.mid(start, last.location + last.length - start);
    Rect box = Rect::null();
    for (size_t i = first; i < end; ++i) {
        RecognizedSymbol s = line.symbols[i];
        s.location -= start;
        box = box.isNull() ? s.rect : box.united(s.rect);
        out.symbols.push_back(s);
    }
    out.rect = Rect(box.x(), line.rect.y(), box.width(), line.rect.height());
    return out;
}

} // namespace

double columnGap(const RecognizedLine& line)
{
    const double height = line.rect.height();
    std::vector<double> spaces;
    // Wide gaps stay out, or the columns themselves would raise the threshold. With height 20 and
    // gaps 6, 8 and 60, 60 exceeds 30 and is dropped; the median 8 gives max(12.8, 24) = 24, so 60
    // cuts.
    for (const Gap& gap : wordGaps(line))
        if (gap.width <= kWordSpacingCeiling * height) spaces.push_back(gap.width);
    const double spacing = spaces.empty() ? kDefaultWordSpacing * height : median(spaces);
    return std::max(kColumnFactor * spacing, kColumnFloor * height);
}

std::vector<RecognizedLine> split(const RecognizedLine& line)
{
    // Without a height the threshold could fall to 0 and cut at ordinary spaces.
    if (line.symbols.empty() || line.rect.height() <= 0) return {line};
    const double threshold = columnGap(line);
    std::vector<RecognizedLine> parts;
    size_t first = 0;
    for (const Gap& gap : wordGaps(line)) {
        if (gap.width <= threshold) continue;
        parts.push_back(part(line, first, gap.before));
        first = gap.before;
    }
    if (parts.empty()) return {line};
    // What follows the last cut is still to be added.
    parts.push_back(part(line, first, line.symbols.size()));
    return parts;
}

std::vector<RecognizedLine> split(const std::vector<RecognizedLine>& lines)
{
    std::vector<RecognizedLine> out;
    out.reserve(lines.size());
    for (const RecognizedLine& line : lines)
        for (RecognizedLine& piece : split(line)) out.push_back(std::move(piece));
    return out;
}

} // namespace glimso::LineColumns

#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// PNG row filters (each byte stored as its difference from a prediction made from the
// pixel to its left, the one above, or both), and the choice of a filter per row.
namespace glimso::PngFilter {

// The filter types, numbered as in the file.
enum class Type : uint8_t { none = 0, sub = 1, up = 2, average = 3, paeth = 4 };

// `row` filtered with `type` into `out` (rowBytes each, not overlapping). `above` is the
// row above, nullptr for an image's first row (read as zeros, as decoders do).
// pixelBytes: 3 for RGB, 4 for RGBA.
void apply(Type type, const uint8_t* row, const uint8_t* above, uint8_t* out, std::size_t rowBytes,
           int pixelBytes);

// Buffers a caller keeps from row to row, so that choosing allocates nothing.
struct Scratch {
    std::vector<uint8_t> trial;
    std::vector<uint8_t> zeros;
};

// Writes the row as the file stores it, its filter's type then rowBytes filtered bytes,
// into `out`, with the filter that suits it (ties go to the lower type):
// - a row that some filter turns mostly into runs (about one pixel in six or fewer differs
//   from the pixel to its left), as flat colour, borders and text on a screen do, stays
//   unfiltered unless some filter halves its changes, then gets the filter with the fewest:
//   deflate codes a run as one match whatever its value, and finds repeated glyphs and
//   widgets best as they are;
// - other rows, photographs, get the filter libpng's heuristic picks: the one whose bytes,
//   read as signed, have the smallest sum of magnitudes, as small differences are what
//   deflate codes shortest.
struct Choice {
    Type type;
    bool runs; // chosen for its runs (screen-like) rather than its small differences (photo-like)
};
Choice filterRow(const uint8_t* row, const uint8_t* above, uint8_t* out, std::size_t rowBytes,
                 int pixelBytes, Scratch& scratch);

} // namespace glimso::PngFilter

#pragma once

#include <QImage>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace glimso {

// Finding how far content moved between two frames of a scrolling capture, and joining the
// frames into one tall image. Pure functions.
namespace Stitcher {

// The sum over the 64 samples of two signature rows of their absolute differences
// (0 … 16 320).
int rowDifference(const uint8_t* a, const uint8_t* b);

// One offset the search found and its mean difference per sample.
struct Candidate {
    int offset;
    double score;
};

// The same-frame test: whether no row 0, 3, 6, … of `next` differs from that row of `prev`
// by more than 64 × `tolerance`. Both signatures must have `height` rows.
bool looksUnmoved(std::span<const uint8_t> prev, std::span<const uint8_t> next, int height, double tolerance);

// The search alone, whatever the same-frame test says: the offsets with at least
// `minOverlap` rows in common that match within `tolerance` and score within 0.5 of the
// best, in increasing order. Empty when none matches or the arguments do not fit.
std::vector<Candidate> nearBestOffsets(std::span<const uint8_t> prev, std::span<const uint8_t> next, int height,
                                       int minOverlap, double tolerance);

// Of near-best candidates (not empty, increasing offsets): the one closest to `expected`,
// the smaller on a tie; without `expected`, the best scoring one, the smaller on a tie.
int choose(const std::vector<Candidate>& candidates, std::optional<int> expected);

// By how many rows the content moved up from `prev` to `next` (row k of next shows what row
// k + offset of prev showed): 0 when the frames are the same, nothing when no offset with
// at least `minOverlap` rows in common matches within `tolerance` (mean difference per
// sample). Among the offsets that score within 0.5 of the best, the one closest to
// `expected` wins (the smaller on a tie); without `expected`, the best scoring one.
std::optional<int> scrollOffset(std::span<const uint8_t> prev, std::span<const uint8_t> next, int height,
                                std::optional<int> expected, int minOverlap, double tolerance);

// The frames one below the other, frame k + 1 starting offsets[k] rows below the top of
// frame k; every row comes from the last frame that holds it. As wide as the first frame
// (narrower frames leave transparency), as high as the first frame plus every offset.
// Nothing without frames, with a wrong number of offsets, or when the raster cannot be made.
std::optional<QImage> stitch(const std::vector<QImage>& frames, const std::vector<int>& offsets);

} // namespace Stitcher
} // namespace glimso

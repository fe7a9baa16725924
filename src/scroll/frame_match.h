#pragma once

#include <QImage>
#include <cstdint>
#include <optional>
#include <span>

namespace glimso {

// How far the content moved between two frames of a scrolling capture, decided with more
// than the row signatures where they cannot tell: the signature search finds the likely
// offsets fast, and the frames' own pixels settle the few cases it leaves open (lines
// that differ only in a digit, content that repeats). Pure functions.
namespace FrameMatch {

// Rows two frames are compared on: the signature (height × 64) and the pixels (in the
// image format of core/image.h; a view of rows held elsewhere will do).
struct Frame {
    std::span<const uint8_t> signature;
    QImage pixels;
};

struct Verdict {
    enum class Kind {
        moved,     // by `offset` rows
        still,     // the content did not move
        noMatch,   // no offset fits
        ambiguous, // several offsets fit equally, and the wheel cannot tell them apart
    };
    Kind kind = Kind::noMatch;
    int offset = 0;
    // When equally good matches repeat: the distance between them (the content's period).
    std::optional<int> period;
};

// Two sampled rows differ when a pixel's channel differs by more than this: the line of a
// digit, not the noise of a gradient.
constexpr int kPixelThreshold = 40;

// In how many of the rows k below height − offset row k + offset of `prev` and row k of
// `next` differ clearly (see kPixelThreshold); `compared` is how many rows were looked at.
// Counting stops once more than `enough` rows differ.
struct RowMismatch {
    int differing = 0;
    int compared = 0;
};
RowMismatch rowMismatch(const QImage& prev, const QImage& next, int offset, int enough);

// The verdict for `next` after `prev` (frames of `height` rows). `expected`: the distance
// the wheel should have moved, if known; `reach`: the most it can have moved. Equally
// good matches that repeat are settled by `reach`: taken only when one alone lies within
// it, otherwise `ambiguous`. `minOverlap` and `tolerance` as for the signature search.
Verdict judge(const Frame& prev, const Frame& next, int height, std::optional<int> expected, int reach,
              int minOverlap, double tolerance);

} // namespace FrameMatch
} // namespace glimso

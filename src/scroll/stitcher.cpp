#include "scroll/stitcher.h"

#include "core/frame_buffers.h"
#include "core/image.h"
#include "scroll/row_signature.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace glimso::Stitcher {

namespace {

constexpr int kRow = RowSignature::kSamplesPerRow;

const uint8_t* row(std::span<const uint8_t> s, int r) { return s.data() + std::size_t(r) * kRow; }

} // namespace

int rowDifference(const uint8_t* a, const uint8_t* b)
{
#if defined(__SSE2__)
    // psadbw sums the absolute differences of 8 byte pairs into each 64-bit half: four of
    // them cover the row.
    __m128i sum = _mm_setzero_si128();
    for (int i = 0; i < kRow; i += 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
        const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
        sum = _mm_add_epi64(sum, _mm_sad_epu8(x, y));
    }
    return _mm_cvtsi128_si32(sum) + _mm_cvtsi128_si32(_mm_unpackhi_epi64(sum, sum));
#else
    int sum = 0;
    for (int i = 0; i < kRow; ++i) sum += std::abs(int(a[i]) - int(b[i]));
    return sum;
#endif
}

bool looksUnmoved(std::span<const uint8_t> prev, std::span<const uint8_t> next, int height, double tolerance)
{
    if (height <= 0) return true;
    if (std::int64_t(prev.size()) < std::int64_t(height) * kRow || next.size() < prev.size()) return false;
    const int g = static_cast<int>(kRow * tolerance);
    for (int r = 0; r < height; r += 3)
        if (rowDifference(row(prev, r), row(next, r)) > g) return false;
    return true;
}

std::vector<Candidate> nearBestOffsets(std::span<const uint8_t> prev, std::span<const uint8_t> next, int height,
                                       int minOverlap, double tolerance)
{
    std::vector<Candidate> candidates;
    if (height <= 0 || std::int64_t(prev.size()) != std::int64_t(height) * kRow || next.size() != prev.size()
        || minOverlap >= height)
        return candidates;
    // Each offset stops at its first row that is plainly different: most offsets of real
    // content cost a row or two.
    const int reject = 4 * static_cast<int>(kRow * tolerance);
    for (int i = 1; i <= height - minOverlap && i < height; ++i) {
        const int overlap = height - i;
        std::int64_t sum = 0;
        int compared = 0;
        bool rejected = false;
        for (int k = 0; k < overlap; k += 2) {
            const int d = rowDifference(row(prev, k + i), row(next, k));
            if (d > reject) {
                rejected = true;
                break;
            }
            sum += d;
            ++compared;
        }
        if (rejected) continue;
        const double score = double(sum) / (double(compared) * kRow);
        if (score <= tolerance) candidates.push_back({i, score});
    }
    if (candidates.empty()) return candidates;
    double best = std::numeric_limits<double>::infinity();
    for (const Candidate& c : candidates) best = std::min(best, c.score);
    std::erase_if(candidates, [best](const Candidate& c) { return c.score > best + 0.5; });
    return candidates;
}

int choose(const std::vector<Candidate>& candidates, std::optional<int> expected)
{
    // Candidates are in increasing offset order, so keeping the first of equals breaks
    // every tie towards the smaller offset.
    const Candidate* chosen = &candidates.front();
    for (const Candidate& c : candidates) {
        const bool better = expected ? std::abs(std::int64_t(c.offset) - *expected)
                                           < std::abs(std::int64_t(chosen->offset) - *expected)
                                     : c.score < chosen->score;
        if (better) chosen = &c;
    }
    return chosen->offset;
}

std::optional<int> scrollOffset(std::span<const uint8_t> prev, std::span<const uint8_t> next, int height,
                                std::optional<int> expected, int minOverlap, double tolerance)
{
    if (std::int64_t(prev.size()) != std::int64_t(height) * kRow || next.size() != prev.size()
        || minOverlap >= height)
        return std::nullopt;
    if (height <= 0 || looksUnmoved(prev, next, height, tolerance)) return 0;
    const std::vector<Candidate> candidates = nearBestOffsets(prev, next, height, minOverlap, tolerance);
    if (candidates.empty()) return std::nullopt;
    return choose(candidates, expected);
}

std::optional<QImage> stitch(const std::vector<QImage>& frames, const std::vector<int>& offsets)
{
    if (frames.empty() || offsets.size() + 1 != frames.size()) return std::nullopt;
    const int width = frames.front().width();
    std::int64_t height = frames.front().height();
    for (int offset : offsets) height += offset;
    if (width <= 0 || height <= 0 || height > std::numeric_limits<int>::max()) return std::nullopt;
    // A mapping of its own, populated in one call: a tall page written page fault by page
    // fault costs many times the copying itself on a virtual machine.
    QImage out = FrameBuffers::makeImage(width, int(height));
    if (out.isNull()) return std::nullopt;

    // Frame tops, and whether the frames leave any pixel of the output uncovered (then the
    // output starts transparent; otherwise clearing it would only cost time).
    std::vector<std::int64_t> tops{0};
    for (int offset : offsets) tops.push_back(tops.back() + offset);
    bool covered = true;
    std::int64_t reached = 0;
    for (std::size_t k = 0; k < frames.size(); ++k) {
        covered = covered && frames[k].width() >= width && tops[k] <= reached;
        reached = std::max(reached, tops[k] + frames[k].height());
    }
    if (!covered || reached < height) out.fill(Qt::transparent);

    // Copying rows, not blending: a later frame replaces what it overlaps.
    for (std::size_t k = 0; k < frames.size(); ++k) {
        const QImage frame = toImageFormat(frames[k]);
        if (frame.isNull()) continue;
        const std::size_t rowBytes = std::size_t(std::min(width, frame.width())) * 4;
        for (int r = 0; r < frame.height(); ++r) {
            const std::int64_t y = tops[k] + r;
            if (y < 0) continue;
            if (y >= height) break;
            std::memcpy(out.scanLine(int(y)), frame.constScanLine(r), rowBytes);
        }
    }
    return out;
}

} // namespace glimso::Stitcher

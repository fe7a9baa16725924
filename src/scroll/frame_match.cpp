#include "scroll/frame_match.h"

#include "scroll/row_signature.h"
#include "scroll/stitcher.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <numeric>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace glimso::FrameMatch {

namespace {

using Stitcher::Candidate;
using Kind = Verdict::Kind;

// Offsets this close belong to one match (content with little detail matches a few rows
// either side); further apart, they are the content repeating.
constexpr int kClusterGap = 3;

bool rowsDiffer(const uchar* a, const uchar* b, int bytes)
{
    int i = 0;
#if defined(__SSE2__)
    const __m128i threshold = _mm_set1_epi8(char(kPixelThreshold));
    const __m128i zero = _mm_setzero_si128();
    for (; i + 16 <= bytes; i += 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
        const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
        const __m128i distance = _mm_or_si128(_mm_subs_epu8(x, y), _mm_subs_epu8(y, x));
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_subs_epu8(distance, threshold), zero)) != 0xFFFF) return true;
    }
#endif
    for (; i < bytes; ++i)
        if (std::abs(int(a[i]) - int(b[i])) > kPixelThreshold) return true;
    return false;
}


struct Checked {
    Candidate candidate;
    int differing = 0;
    int rows = 0;
    bool over = false; // more rows differ than a match may have
    double share() const { return rows > 0 ? double(differing) / rows : 1.0; }
};

// Groups of candidates no more than kClusterGap apart, in increasing offset order.
template <typename T, typename Offset>
std::vector<std::vector<T>> clusters(const std::vector<T>& items, Offset offset)
{
    std::vector<std::vector<T>> groups;
    for (const T& item : items) {
        if (groups.empty() || offset(item) - offset(groups.back().back()) > kClusterGap) groups.emplace_back();
        groups.back().push_back(item);
    }
    return groups;
}

Verdict verdict(Kind kind, int offset = 0, std::optional<int> period = std::nullopt)
{
    return {kind, offset, period};
}

} // namespace

RowMismatch rowMismatch(const QImage& prev, const QImage& next, int offset, int enough)
{
    RowMismatch m;
    if (prev.isNull() || next.isNull() || offset < 0) return m;
    const int rows = std::min(prev.height() - offset, next.height());
    const int bytes = std::min(prev.width(), next.width()) * 4;
    for (int k = 0; k < rows; ++k) {
        ++m.compared;
        if (rowsDiffer(prev.constScanLine(k + offset), next.constScanLine(k), bytes) && ++m.differing > enough) break;
    }
    return m;
}

Verdict judge(const Frame& prev, const Frame& next, int height, std::optional<int> expected, int reach,
              int minOverlap, double tolerance)
{
    constexpr int kRow = RowSignature::kSamplesPerRow;
    if (std::int64_t(prev.signature.size()) != std::int64_t(height) * kRow
        || next.signature.size() != prev.signature.size() || minOverlap >= height)
        return verdict(Kind::noMatch);
    if (height <= 0) return verdict(Kind::still);

    // Lines that differ only in a digit or two shrink to nearly the same 64 samples: when
    // the signatures say "the same", the pixels of the same rows have the last word.
    const bool looksUnmoved = Stitcher::looksUnmoved(prev.signature, next.signature, height, tolerance);
    double unmovedShare = 0;
    if (looksUnmoved) {
        // Every row: a frame is copied in about the time this takes, and it is done once a run.
        const RowMismatch m = rowMismatch(prev.pixels, next.pixels, 0, INT_MAX);
        if (m.differing == 0) return verdict(Kind::still);
        unmovedShare = double(m.differing) / m.compared;
    }

    const std::vector<Candidate> candidates =
        Stitcher::nearBestOffsets(prev.signature, next.signature, height, minOverlap, tolerance);
    if (candidates.empty()) return verdict(looksUnmoved ? Kind::still : Kind::noMatch);
    if (!looksUnmoved && candidates.size() == 1) return verdict(Kind::moved, candidates.front().offset);

    // Several offsets look alike in 64 samples (rows of lines that differ in a digit, the
    // blank rows round a line of text, content that repeats): check each at full
    // resolution, the best scoring first so that the others can stop early. A match may
    // have twice the differing rows of the best, and one more (a cursor, a moving
    // scroll-bar thumb).
    std::vector<std::size_t> order(candidates.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return candidates[a].score < candidates[b].score; });
    // Moving must explain the rows clearly better than standing still.
    double best = looksUnmoved ? unmovedShare / 2 : 1.0;
    std::vector<Checked> checked(candidates.size());
    for (std::size_t index : order) {
        Checked& c = checked[index];
        c.candidate = candidates[index];
        // Every row of the overlap: features of an even height can hide between the rows the
        // signature search samples.
        c.rows = height - c.candidate.offset;
        const int enough = best >= 1.0 ? INT_MAX : int(2 * best * c.rows) + 1;
        const RowMismatch m = rowMismatch(prev.pixels, next.pixels, c.candidate.offset, enough);
        c.differing = m.differing;
        c.over = m.differing > enough || m.compared == 0;
        if (!c.over) best = std::min(best, c.share());
    }
    if (looksUnmoved && !(best < unmovedShare / 2)) return verdict(Kind::still);
    std::vector<Checked> kept;
    for (const Checked& c : checked)
        if (!c.over && c.differing <= int(2 * best * c.rows) + 1) kept.push_back(c);
    if (kept.empty()) return verdict(looksUnmoved ? Kind::still : Kind::noMatch);

    // Each group's match: its fewest differing rows, then the signature's rule.
    std::vector<int> matches;
    for (const std::vector<Checked>& group : clusters(kept, [](const Checked& c) { return c.candidate.offset; })) {
        double fewest = 1.0;
        for (const Checked& c : group) fewest = std::min(fewest, c.share());
        std::vector<Candidate> bestOfGroup;
        for (const Checked& c : group)
            if (c.share() <= fewest) bestOfGroup.push_back(c.candidate);
        matches.push_back(Stitcher::choose(bestOfGroup, expected));
    }
    if (matches.size() == 1) return verdict(Kind::moved, matches.front());

    // The content repeats: only the wheel can say which repetition it moved by.
    int period = INT_MAX;
    for (std::size_t k = 1; k < matches.size(); ++k) period = std::min(period, matches[k] - matches[k - 1]);
    std::vector<int> reachable;
    for (int offset : matches)
        if (offset <= reach) reachable.push_back(offset);
    if (reachable.size() == 1) return verdict(Kind::moved, reachable.front(), period);
    return verdict(Kind::ambiguous, 0, period);
}

} // namespace glimso::FrameMatch

// Deciding how far a page moved between two frames, where the row signatures alone
// cannot tell: lines that differ only in a counter, and content that repeats.
#include "scroll/frame_match.h"

#include "scroll/page_test_support.h"
#include "scroll/row_signature.h"

#include <gtest/gtest.h>

using namespace glimso;
using Kind = FrameMatch::Verdict::Kind;

namespace {

constexpr int kHeight = 500;

struct Shot {
    QImage pixels;
    RowSignature signature;
    FrameMatch::Frame frame() const { return {signature.bytes, pixels}; }
};

Shot shot(const QImage& page, int top)
{
    Shot s{page.copy(0, top, page.width(), kHeight), {}};
    s.signature = RowSignature::of(s.pixels);
    return s;
}

} // namespace

TEST(FrameMatch, JudgesMovesTheSignaturesCannotTell)
{
    struct Case {
        const char* name;
        QImage page;
        int from, to; // page rows at the frames' tops
        std::optional<int> expected;
        int reach;
        Kind kind;
        int offset;
        std::optional<int> period;
    };
    const QImage distinct = test::makePage(400, 3000);
    const QImage counter = test::makeCounterPage(400, 3000, 16);
    const QImage entries = test::makeRepeatingPage(400, 3000, 150);
    for (const Case& c : std::vector<Case>{
             {"distinct rows", distinct, 0, 300, std::nullopt, 150, Kind::moved, 300, std::nullopt},
             {"distinct rows, still", distinct, 300, 300, 300, 310, Kind::still, 0, std::nullopt},
             {"distinct rows, too far", distinct, 0, 470, std::nullopt, 150, Kind::noMatch, 0, std::nullopt},
             // The signatures of whole-line shifts say "the same"; the pixels do not.
             {"counter lines, three lines", counter, 0, 48, std::nullopt, 150, Kind::moved, 48, std::nullopt},
             {"counter lines, eighteen lines", counter, 48, 336, 288, 295, Kind::moved, 288, std::nullopt},
             {"counter lines, still", counter, 336, 336, 288, 295, Kind::still, 0, std::nullopt},
             // The last, partial scroll: the blank rows round a line match a row either side.
             {"counter lines, twelve rows", counter, 1488, 1500, 288, 295, Kind::moved, 12, std::nullopt},
             // Entries of 150: one notch of 71 may be 71 or 221; no notch moves 221.
             {"entries, one notch", entries, 0, 71, std::nullopt, 150, Kind::moved, 71, 150},
             {"entries, two notches", entries, 71, 213, 142, 145, Kind::moved, 142, 150},
             {"entries, the end", entries, 213, 228, 142, 145, Kind::moved, 15, 150},
             // Four notches of 71 could have moved 284 or 134.
             {"entries, beyond a repetition", entries, 0, 284, 284, 289, Kind::ambiguous, 0, 150},
         }) {
        SCOPED_TRACE(c.name);
        const Shot prev = shot(c.page, c.from), next = shot(c.page, c.to);
        const FrameMatch::Verdict v =
            FrameMatch::judge(prev.frame(), next.frame(), kHeight, c.expected, c.reach, 40, 4.0);
        EXPECT_EQ(v.kind, c.kind);
        if (c.kind == Kind::moved) EXPECT_EQ(v.offset, c.offset);
        EXPECT_EQ(v.period, c.period);
    }
}

TEST(FrameMatch, CountsClearlyDifferentRows)
{
    QImage a(40, 10, kImageFormat), b(40, 10, kImageFormat);
    a.fill(qRgb(200, 200, 200));
    b.fill(qRgb(200, 200, 200));
    b.setPixel(39, 2, qRgb(200, 200, 200 - FrameMatch::kPixelThreshold)); // within the noise
    b.setPixel(39, 5, qRgb(200, 200, 200 - FrameMatch::kPixelThreshold - 1));
    b.setPixel(0, 7, qRgb(0, 200, 200));
    EXPECT_EQ(FrameMatch::rowMismatch(a, b, 0, 100).differing, 2);
    EXPECT_EQ(FrameMatch::rowMismatch(a, b, 0, 100).compared, 10);
    EXPECT_EQ(FrameMatch::rowMismatch(a, b, 0, 0).differing, 1); // stops at the first
    EXPECT_EQ(FrameMatch::rowMismatch(a, b, 4, 100).compared, 6);
    EXPECT_EQ(FrameMatch::rowMismatch(a, QImage(), 0, 100).compared, 0);
}

#include "scroll/page_test_support.h"
#include "scroll/row_signature.h"
#include "scroll/stitcher.h"

#include <gtest/gtest.h>

using namespace glimso;

namespace {

constexpr int kRow = RowSignature::kSamplesPerRow;

// A signature whose every sample of row r is level(r).
template <typename Level>
std::vector<uint8_t> flatRows(int height, Level level)
{
    std::vector<uint8_t> s(std::size_t(height) * kRow);
    for (int r = 0; r < height; ++r) std::fill_n(s.begin() + r * kRow, kRow, uint8_t(level(r)));
    return s;
}

std::vector<uint8_t> slice(const std::vector<uint8_t>& page, int firstRow, int rows)
{
    return {page.begin() + firstRow * kRow, page.begin() + (firstRow + rows) * kRow};
}

QImage filled(int width, int height, QRgb colour)
{
    QImage image(width, height, kImageFormat);
    image.fill(colour);
    return image;
}

} // namespace

TEST(RowSignature, ShrinksEachRowTo64GreySamplesAndKeepsTheHeight)
{
    QImage frame = filled(640, 30, qRgb(255, 255, 255));
    for (int x = 0; x < 640; ++x) frame.setPixel(x, 5, qRgb(0, 0, 0)); // a one-pixel rule
    for (int x = 0; x < 320; ++x) frame.setPixel(x, 9, qRgb(0, 0, 0)); // half a rule
    const RowSignature s = RowSignature::of(frame);
    ASSERT_EQ(s.height, 30);
    ASSERT_EQ(s.bytes.size(), 30u * kRow);
    EXPECT_EQ(s.bytes[4 * kRow + 10], 255);
    EXPECT_EQ(s.bytes[5 * kRow + 10], 0);
    EXPECT_EQ(s.bytes[9 * kRow + 0], 0);
    EXPECT_EQ(s.bytes[9 * kRow + 63], 255);

    EXPECT_EQ(RowSignature::of(filled(10, 7, qRgb(9, 9, 9))).bytes.size(), 7u * kRow); // narrower than 64
    EXPECT_TRUE(RowSignature::of(QImage()).bytes.empty());
}

TEST(Stitcher, RowDifferenceSumsAbsoluteDifferences)
{
    std::vector<uint8_t> a(kRow, 0), b(kRow, 255);
    EXPECT_EQ(Stitcher::rowDifference(a.data(), b.data()), 16320);
    a[17] = 10;
    b = a;
    b[17] = 3;
    b[63] = 5;
    EXPECT_EQ(Stitcher::rowDifference(a.data(), b.data()), 12);
    EXPECT_EQ(Stitcher::rowDifference(b.data(), a.data()), 12);
}

TEST(Stitcher, ScrollOffsetCases)
{
    const auto page = RowSignature::of(test::makePage(320, 1600)).bytes;
    const auto prev = slice(page, 0, 1000);
    const auto moved600 = slice(page, 600, 1000);
    const auto changeRow = [&](int r) {
        auto s = prev;
        for (int i = 0; i < kRow; ++i) s[r * kRow + i] ^= 0xff;
        return s;
    };
    const auto row1 = changeRow(1); // row 1 is not among the rows the same-frame test samples
    const auto row3 = changeRow(3);
    std::vector<uint8_t> unrelated(prev.rbegin(), prev.rend());

    // Stripes repeating every 50 rows: every multiple of 50 scores 0. The odd rows of the
    // later frame differ, so the same-frame test (every third row) sees a change while the
    // search (even rows) does not.
    const auto stripes = flatRows(1000, [](int r) { return (r % 50) * 5; });
    auto stripesMoved = stripes;
    for (int r = 1; r < 1000; r += 2) std::fill_n(stripesMoved.begin() + r * kRow, kRow, uint8_t(255 - (r % 50) * 5));

    struct Case {
        const char* name;
        std::vector<uint8_t> prev;
        std::vector<uint8_t> next;
        int height;
        std::optional<int> expected;
        int minOverlap;
        std::optional<int> result;
    };
    const std::vector<Case> cases{
        {"identical frames", prev, prev, 1000, 600, 40, 0},
        {"a change in row 1 only", prev, row1, 1000, 600, 40, 0},
        {"a change in row 3 with nothing else matching", prev, row3, 1000, 600, 40, std::nullopt},
        {"moved 600, expected 600", prev, moved600, 1000, 600, 40, 600},
        {"moved 600, nothing expected", prev, moved600, 1000, std::nullopt, 40, 600},
        {"moved 600, expected far off", prev, moved600, 1000, 100, 40, 600},
        {"moved beyond the minimum overlap", prev, moved600, 1000, 600, 401, std::nullopt},
        {"unrelated frames", prev, unrelated, 1000, 600, 40, std::nullopt},
        {"stripes, expected 590", stripes, stripesMoved, 1000, 590, 40, 600},
        {"stripes, expected 620", stripes, stripesMoved, 1000, 620, 40, 600},
        {"stripes, expected 625 ties to the smaller", stripes, stripesMoved, 1000, 625, 40, 600},
        {"stripes, nothing expected", stripes, stripesMoved, 1000, std::nullopt, 40, 50},
        {"signature shorter than the height", prev, prev, 1001, 600, 40, std::nullopt},
        {"next longer than prev", slice(page, 0, 999), prev, 999, 600, 40, std::nullopt},
        {"minOverlap equal to the height", prev, moved600, 1000, 600, 1000, std::nullopt},
        {"no rows", {}, {}, 0, std::nullopt, -1, 0},
        {"negative height", {}, {}, -1, std::nullopt, -5, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Stitcher::scrollOffset(c.prev, c.next, c.height, c.expected, c.minOverlap, 4.0), c.result)
            << c.name;
}

// Rows of one grey level make a row's mean difference per sample the difference of the
// levels, so the scores can be set exactly. The page repeats every 10 rows; offset 20
// scores 1.6 (the best), offset 10 scores 2.0 or 2.2 depending on rows 80 to 88 of the
// later frame, which only offset 10 compares.
TEST(Stitcher, NearBestKeepsCandidatesWithinHalfAPointOfTheBest)
{
    const auto base = [](int r) { return (r % 10) * 25; };
    const auto prev = flatRows(100, base);
    for (const auto& [tail, result] : std::vector<std::pair<std::vector<int>, int>>{
             {{5, 5, 5, 5, 6}, 10}, // offset 10 scores (64 + 26) / 45 = 2.0: kept, closest to 10
             {{7, 7, 7, 7, 7}, 20}, // (64 + 35) / 45 = 2.2: dropped
         }) {
        const auto next = flatRows(100, [&](int k) {
            if (k >= 90) return (base(k) + 128) % 256; // breaks the same-frame test
            if (k % 2) return base(k);
            if (k < 48) return base(k) + 2;
            if (k < 80) return base(k) + 1;
            return base(k) + tail[std::size_t(k - 80) / 2];
        });
        EXPECT_EQ(Stitcher::scrollOffset(prev, next, 100, 10, 40, 4.0), result);
    }
}

TEST(Stitcher, StitchPlacesEachFrameBelowThePreviousByItsOffset)
{
    const std::vector<QImage> frames{filled(50, 1000, qRgb(255, 0, 0)), filled(50, 1000, qRgb(0, 255, 0)),
                                     filled(50, 1000, qRgb(0, 0, 255))};
    const auto out = Stitcher::stitch(frames, {600, 600});
    ASSERT_TRUE(out);
    EXPECT_EQ(out->size(), QSize(50, 2200));
    for (const auto& [row, colour] : std::vector<std::pair<int, QRgb>>{
             {0, qRgb(255, 0, 0)}, {599, qRgb(255, 0, 0)}, {600, qRgb(0, 255, 0)},
             {1199, qRgb(0, 255, 0)}, {1200, qRgb(0, 0, 255)}, {2199, qRgb(0, 0, 255)}})
        EXPECT_EQ(out->pixel(25, row), colour) << "row " << row;
}

TEST(Stitcher, StitchEdgeCases)
{
    const QImage page = test::makePage(40, 120);
    const auto single = Stitcher::stitch({page}, {});
    ASSERT_TRUE(single);
    EXPECT_EQ(*single, page);

    EXPECT_FALSE(Stitcher::stitch({}, {}));
    EXPECT_FALSE(Stitcher::stitch({page, page}, {}));
    EXPECT_FALSE(Stitcher::stitch({page}, {10}));
    EXPECT_FALSE(Stitcher::stitch({QImage()}, {}));
    EXPECT_FALSE(Stitcher::stitch({page, page}, {-500})); // no height left

    // A narrower later frame leaves the rest of its rows transparent; the joined page
    // equals the page the frames were cut from.
    const auto parts = Stitcher::stitch({page.copy(0, 0, 40, 80), page.copy(0, 50, 30, 70)}, {50});
    ASSERT_TRUE(parts);
    EXPECT_EQ(parts->size(), QSize(40, 130));
    EXPECT_EQ(parts->pixel(10, 100), page.pixel(10, 100));
    EXPECT_EQ(parts->pixel(10, 49), page.pixel(10, 49));
    EXPECT_EQ(qAlpha(parts->pixel(35, 100)), 0);
    EXPECT_EQ(parts->pixel(35, 20), page.pixel(35, 20));
}

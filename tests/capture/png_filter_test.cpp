#include "capture/png_filter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <vector>

using namespace glimso;
using PngFilter::Type;

namespace {

using Row = std::vector<uint8_t>;

// The filters as the PNG format defines them, byte by byte, to hold the fast ones against.
uint8_t referenceFilter(Type type, const Row& row, const Row& above, std::size_t i, int bpp)
{
    const int x = row[i], a = i >= std::size_t(bpp) ? row[i - bpp] : 0, b = above[i],
              c = i >= std::size_t(bpp) ? above[i - bpp] : 0;
    int predicted = 0;
    switch (type) {
    case Type::none: predicted = 0; break;
    case Type::sub: predicted = a; break;
    case Type::up: predicted = b; break;
    case Type::average: predicted = (a + b) / 2; break;
    case Type::paeth: {
        const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
        predicted = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
        break;
    }
    }
    return uint8_t(x - predicted);
}

Row randomRow(std::mt19937& rng, std::size_t bytes, int spread)
{
    Row row(bytes);
    int value = int(rng() % 256);
    // A random walk: neighbouring bytes close, as in images, with now and then a jump.
    for (auto& byte : row) {
        value = rng() % 16 == 0 ? int(rng() % 256) : value + int(rng() % (2 * spread + 1)) - spread;
        byte = uint8_t(value);
    }
    return row;
}

// Bytes rising by 4 and 6 in turn: the pixel left of the next is never the best guess.
Row ramp(int pixels, int bpp, int start)
{
    Row row;
    int value = start;
    for (int x = 0; x < pixels; ++x, value += x % 2 ? 4 : 6)
        for (int ch = 0; ch < bpp; ++ch) row.push_back(uint8_t(value + 3 * ch));
    return row;
}

Row shiftedRight(const Row& row, int bpp)
{
    Row out(row.begin(), row.begin() + bpp);
    out.insert(out.end(), row.begin(), row.end() - bpp);
    return out;
}

} // namespace

TEST(PngFilter, EveryFilterMatchesTheFormatsDefinition)
{
    std::mt19937 rng(12);
    for (const int bpp : {3, 4})
        for (const std::size_t pixels : {std::size_t(1), std::size_t(2), std::size_t(5), std::size_t(67)}) {
            const std::size_t bytes = pixels * std::size_t(bpp);
            const Row above = randomRow(rng, bytes, 40), row = randomRow(rng, bytes, 40);
            for (const Type type : {Type::none, Type::sub, Type::up, Type::average, Type::paeth}) {
                Row out(bytes), outFirst(bytes);
                PngFilter::apply(type, row.data(), above.data(), out.data(), bytes, bpp);
                PngFilter::apply(type, row.data(), nullptr, outFirst.data(), bytes, bpp);
                const Row zeros(bytes, 0);
                for (std::size_t i = 0; i < bytes; ++i) {
                    ASSERT_EQ(out[i], referenceFilter(type, row, above, i, bpp))
                        << "type " << int(type) << ", " << bpp << " bytes a pixel, byte " << i;
                    // The first row of an image has a row of zeros above it.
                    ASSERT_EQ(outFirst[i], referenceFilter(type, row, zeros, i, bpp))
                        << "type " << int(type) << ", first row, byte " << i;
                }
            }
        }
}

TEST(PngFilter, EachRowGetsTheFilterThatPredictsItBest)
{
    constexpr int kPixels = 30;
    for (const int bpp : {3, 4}) {
        const Row bright(std::size_t(kPixels * bpp), 200);
        const Row slope = ramp(kPixels, bpp, 10);
        Row dark; // alternating black and near black: small as it is, larger as differences
        for (int x = 0; x < kPixels; ++x) dark.insert(dark.end(), std::size_t(bpp), uint8_t(x % 2 ? 6 : 0));
        Row runs; // a light band, a dark one, a light one
        for (int x = 0; x < kPixels; ++x)
            runs.insert(runs.end(), std::size_t(bpp), uint8_t(x / 10 == 1 ? 30 : 240));
        Row runsAndDot = runs; // the runs with one more dark pixel
        std::fill_n(runsAndDot.begin() + 25 * bpp, bpp, uint8_t(30));
        Row stripes; // two pixels light, two dark, and so on
        for (int x = 0; x < kPixels; ++x)
            stripes.insert(stripes.end(), std::size_t(bpp), uint8_t(x / 2 % 2 ? 30 : 240));
        Row stripesAndDot = stripes;
        std::fill_n(stripesAndDot.begin() + 25 * bpp, bpp, uint8_t(stripes[25 * bpp] == 30 ? 240 : 30));
        Row lifted = slope; // the row above, one level lighter
        for (auto& byte : lifted) ++byte;
        Row averaged(slope.size()); // each byte the mean of its left and upper neighbours
        for (std::size_t i = 0; i < averaged.size(); ++i)
            averaged[i] = uint8_t(((i >= std::size_t(bpp) ? averaged[i - bpp] : 0) + slope[i]) / 2);
        const struct {
            const char* name;
            Row above, row;
            Type expected;
            bool runs; // taken for its runs rather than its sum of differences
        } cases[] = {
            {"dark under bright", bright, dark, Type::none, false},
            {"a horizontal ramp under bright", bright, slope, Type::sub, false},
            // Runs stay as they are, though differences would be smaller numbers.
            {"flat under bright", bright, Row(bright.size(), 90), Type::none, true},
            {"runs of two colours under bright", bright, runs, Type::none, true},
            // Up leaves two changes where the dot is: not half as many as the row's own four.
            {"runs and a dot under the runs", runs, runsAndDot, Type::none, true},
            {"stripes and a dot under the stripes", stripes, stripesAndDot, Type::up, true},
            {"the row above, lighter", slope, lifted, Type::up, true},
            {"the row above again", slope, slope, Type::up, true},
            {"means of left and above", slope, averaged, Type::average, true},
            {"the row above moved right", slope, shiftedRight(slope, bpp), Type::paeth, true},
        };
        PngFilter::Scratch scratch;
        for (const auto& c : cases) {
            Row out(c.row.size() + 1);
            const auto choice =
                PngFilter::filterRow(c.row.data(), c.above.data(), out.data(), c.row.size(), bpp, scratch);
            EXPECT_EQ(choice.type, c.expected) << c.name << ", " << bpp << " bytes a pixel";
            EXPECT_EQ(choice.runs, c.runs) << c.name << ", " << bpp << " bytes a pixel";
            EXPECT_EQ(out[0], uint8_t(c.expected)) << c.name;
            Row expected(c.row.size());
            PngFilter::apply(c.expected, c.row.data(), c.above.data(), expected.data(), c.row.size(), bpp);
            EXPECT_EQ(Row(out.begin() + 1, out.end()), expected) << c.name;
        }
        // An image's first row has zeros above it: up ties with none, the lower type wins.
        Row out(dark.size() + 1);
        EXPECT_EQ(PngFilter::filterRow(dark.data(), nullptr, out.data(), dark.size(), bpp, scratch).type,
                  Type::none);
    }
}

#include "capture/png_filter.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>

// The loops below are written for the compiler to vectorise (the file is built at -O3):
// every filtered byte depends on unfiltered bytes only, and the pixel size is a constant.
// They are inlined into filterRow, which on x86-64 is built twice, for AVX2 processors
// (twice the bytes a step) and for any other; the loader picks one. Not in a build with
// thread checks: the loader runs the picker before their runtime has started.
#if defined(__x86_64__) && !defined(__SANITIZE_THREAD__)
#define GLIMSO_ALSO_FOR_AVX2 [[gnu::target_clones("avx2", "default")]]
#else
#define GLIMSO_ALSO_FOR_AVX2
#endif

namespace glimso::PngFilter {

namespace {

// A filtered byte read as signed, by magnitude: 0x01 and 0xFF are both 1.
inline uint32_t magnitude(uint8_t v)
{
    const uint8_t negated = uint8_t(-v);
    return v < negated ? v : negated;
}

inline uint8_t paethPredictor(int a, int b, int c)
{
    const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
    return uint8_t((pa <= pb && pa <= pc) ? a : (pb <= pc ? b : c));
}

// Filters the row and returns the sum of the filtered bytes' magnitudes. `above` is never
// null here.
template <int Bpp>
[[gnu::always_inline]] inline uint32_t filterMeasured(Type type, const uint8_t* __restrict row,
                                                     const uint8_t* __restrict above, uint8_t* __restrict out,
                                                     std::size_t n)
{
    uint32_t sum = 0;
    switch (type) {
    case Type::none:
        for (std::size_t i = 0; i < n; ++i) {
            out[i] = row[i];
            sum += magnitude(out[i]);
        }
        break;
    case Type::sub:
        for (std::size_t i = 0; i < Bpp; ++i) sum += magnitude(out[i] = row[i]);
        for (std::size_t i = Bpp; i < n; ++i) {
            out[i] = uint8_t(row[i] - row[i - Bpp]);
            sum += magnitude(out[i]);
        }
        break;
    case Type::up:
        for (std::size_t i = 0; i < n; ++i) {
            out[i] = uint8_t(row[i] - above[i]);
            sum += magnitude(out[i]);
        }
        break;
    case Type::average:
        for (std::size_t i = 0; i < Bpp; ++i) sum += magnitude(out[i] = uint8_t(row[i] - (above[i] >> 1)));
        for (std::size_t i = Bpp; i < n; ++i) {
            out[i] = uint8_t(row[i] - ((row[i - Bpp] + above[i]) >> 1));
            sum += magnitude(out[i]);
        }
        break;
    case Type::paeth:
        // With nothing to the left the predictor is the byte above.
        for (std::size_t i = 0; i < Bpp; ++i) sum += magnitude(out[i] = uint8_t(row[i] - above[i]));
        for (std::size_t i = Bpp; i < n; ++i) {
            out[i] = uint8_t(row[i] - paethPredictor(row[i - Bpp], above[i], above[i - Bpp]));
            sum += magnitude(out[i]);
        }
        break;
    }
    return sum;
}

[[gnu::always_inline]] inline uint32_t filterMeasured(Type type, const uint8_t* row, const uint8_t* above,
                                                     uint8_t* out, std::size_t n, int pixelBytes)
{
    return pixelBytes == 4 ? filterMeasured<4>(type, row, above, out, n)
                           : filterMeasured<3>(type, row, above, out, n);
}

// How many filtered bytes differ from the same byte of the pixel to their left: a row of
// runs has few, whatever the values in the runs.
template <int Bpp>
[[gnu::always_inline]] inline uint32_t changes(const uint8_t* __restrict out, std::size_t n)
{
    uint32_t count = 0;
    for (std::size_t i = Bpp; i < n; ++i) count += out[i] != out[i - Bpp];
    return count;
}

[[gnu::always_inline]] inline uint32_t changes(const uint8_t* out, std::size_t n, int pixelBytes)
{
    return pixelBytes == 4 ? changes<4>(out, n) : changes<3>(out, n);
}

const uint8_t* zeroRowFor(const uint8_t* above, std::size_t n, Scratch& scratch)
{
    if (above) return above;
    if (scratch.zeros.size() < n) scratch.zeros.assign(n, 0);
    return scratch.zeros.data();
}

} // namespace

void apply(Type type, const uint8_t* row, const uint8_t* above, uint8_t* out, std::size_t rowBytes,
           int pixelBytes)
{
    Scratch scratch;
    filterMeasured(type, row, zeroRowFor(above, rowBytes, scratch), out, rowBytes, pixelBytes);
}

GLIMSO_ALSO_FOR_AVX2 Choice filterRow(const uint8_t* row, const uint8_t* above, uint8_t* out,
                                      std::size_t rowBytes, int pixelBytes, Scratch& scratch)
{
    above = zeroRowFor(above, rowBytes, scratch);
    constexpr Type kTypes[] = {Type::none, Type::sub, Type::up, Type::average, Type::paeth};
    if (scratch.trial.size() < std::size(kTypes) * rowBytes) scratch.trial.resize(std::size(kTypes) * rowBytes);
    const auto candidate = [&](Type type) { return scratch.trial.data() + std::size_t(type) * rowBytes; };
    Type leastSum = Type::none, fewestChanges = Type::none;
    uint32_t least = UINT32_MAX, fewest = UINT32_MAX, unfilteredChanges = 0;
    for (const Type type : kTypes) {
        const uint32_t sum = filterMeasured(type, row, above, candidate(type), rowBytes, pixelBytes);
        const uint32_t changed = changes(candidate(type), rowBytes, pixelBytes);
        if (type == Type::none) unfilteredChanges = changed;
        if (sum < least) least = sum, leastSum = type;
        if (changed < fewest) fewest = changed, fewestChanges = type;
        if (fewest == 0) break; // nothing but runs: no filter does better
    }
    // Fewer changed bytes than half the pixels: about one pixel in six or fewer starts a run.
    const std::size_t pixels = rowBytes / std::size_t(pixelBytes);
    const bool runs = 2 * std::size_t(fewest) < pixels;
    // Unfiltered, a glyph or a widget is the same bytes wherever it is, which deflate's
    // search finds; filtered, its bytes depend on what is above it. So runs stay as they
    // are unless a filter halves their changes (a horizontal gradient, say).
    const Type chosen = !runs ? leastSum : unfilteredChanges <= 2 * fewest ? Type::none : fewestChanges;
    out[0] = uint8_t(chosen);
    std::memcpy(out + 1, candidate(chosen), rowBytes);
    return {chosen, runs};
}

} // namespace glimso::PngFilter

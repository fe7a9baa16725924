#include "core/image.h"
#include "scroll/frame_match.h"
#include "scroll/row_signature.h"
#include "scroll/stitched_page.h"
#include "scroll/stitcher.h"

#include <benchmark/benchmark.h>

#include "core/frame_buffers.h"
#include <cstring>
#include <malloc.h>
#include <random>

namespace {

using glimso::RowSignature;

// A document-like page: lines of text 10 rows high with 6 blank rows between, each line's
// "glyphs" at random places, on white.
QImage documentPage(int width, int height)
{
    QImage page(width, height, glimso::kImageFormat);
    page.fill(Qt::white);
    std::mt19937 random(14);
    for (int top = 8; top + 10 < height; top += 16)
        for (int x = 16; x + 8 < width - 16; x += 9) {
            if (random() % 7 == 0) continue; // a space
            const QRgb ink = qRgb(30, 30, 40);
            for (int y = top + int(random() % 3); y < top + 10; ++y)
                for (int dx = 0; dx < 6; ++dx)
                    if (random() % 2) page.setPixel(x + dx, y, ink);
        }
    return page;
}

std::vector<uint8_t> rows(const std::vector<uint8_t>& signature, int first, int count)
{
    return {signature.begin() + first * 64, signature.begin() + (first + count) * 64};
}

} // namespace

// No offset can be rejected early: every row of one frame differs from every row of the
// other by 5 per sample (above the same-frame threshold, below the rejection one), so all
// 960 offsets are scored to their end. Goal: 2 ms.
static void BM_ScrollOffsetWorstCase(benchmark::State& state)
{
    const std::vector<uint8_t> prev(1000 * 64, 100), next(1000 * 64, 105);
    for (auto _ : state)
        benchmark::DoNotOptimize(glimso::Stitcher::scrollOffset(prev, next, 1000, 600, 40, 4.0));
}
BENCHMARK(BM_ScrollOffsetWorstCase)->Unit(benchmark::kMicrosecond);

// A page of text scrolled by 600 of 1000 rows: most offsets end at their first lines.
static void BM_ScrollOffsetTypical(benchmark::State& state)
{
    const auto page = RowSignature::of(documentPage(1000, 1600)).bytes;
    const auto prev = rows(page, 0, 1000), next = rows(page, 600, 1000);
    if (glimso::Stitcher::scrollOffset(prev, next, 1000, 600, 40, 4.0) != 600) state.SkipWithError("no match");
    for (auto _ : state)
        benchmark::DoNotOptimize(glimso::Stitcher::scrollOffset(prev, next, 1000, 600, 40, 4.0));
}
BENCHMARK(BM_ScrollOffsetTypical)->Unit(benchmark::kMicrosecond);

// The driver's verdict on two 1920 × 1000 frames of `page`, 600 rows apart (`matches`:
// found as such).
static void judgeFrames(benchmark::State& state, const QImage& page, bool matches = true)
{
    const QImage prev = page.copy(0, 0, 1920, 1000), next = page.copy(0, 600, 1920, 1000);
    const auto a = RowSignature::of(prev).bytes, b = RowSignature::of(next).bytes;
    const auto verdict = [&] { return glimso::FrameMatch::judge({a, prev}, {b, next}, 1000, 600, 620, 40, 4.0); };
    if (matches && verdict().offset != 600) state.SkipWithError("no match");
    for (auto _ : state) benchmark::DoNotOptimize(verdict());
}

// Text: one offset stands out in the signatures; no pixel is compared.
static void BM_FrameMatchText(benchmark::State& state) { judgeFrames(state, documentPage(1920, 1600)); }
BENCHMARK(BM_FrameMatchText)->Unit(benchmark::kMicrosecond);

// Lines 16 rows high that differ only in a counter: every whole-line shift looks alike in
// the signatures, and each is settled on the frames' pixels. Goal: 5 ms.
static void BM_FrameMatchCounterLines(benchmark::State& state)
{
    QImage page(1920, 1600, glimso::kImageFormat);
    page.fill(Qt::white);
    for (int y = 0; y < 1600; ++y) {
        if (y % 16 < 4 || y % 16 >= 12) continue;
        auto* row = reinterpret_cast<QRgb*>(page.scanLine(y));
        for (int x = 200; x < 1900; ++x)
            if ((x / 3) % 3 != 0) row[x] = qRgb(60, 60, 60);
        // Hundreds, tens and units: a thin mark in the digit's column.
        const int line = y / 16;
        const int digits[3] = {line / 100 % 10, line / 10 % 10, line % 10};
        for (int d = 0; d < 3; ++d) row[8 + d * 60 + digits[d] * 5] = qRgb(128, 128, 128);
    }
    judgeFrames(state, page);
}
BENCHMARK(BM_FrameMatchCounterLines)->Unit(benchmark::kMicrosecond);

// Identical entries 48 rows high: every repetition is compared at full resolution, to its
// end, before the wheel says it cannot tell them apart. Goal: 20 ms.
static void BM_FrameMatchRepeatingEntries(benchmark::State& state)
{
    const QImage entry = documentPage(1920, 48);
    QImage page(1920, 1600, glimso::kImageFormat);
    for (int y = 0; y < 1600; ++y) std::memcpy(page.scanLine(y), entry.constScanLine(y % 48), 1920 * 4);
    judgeFrames(state, page, false);
}
BENCHMARK(BM_FrameMatchRepeatingEntries)->Unit(benchmark::kMicrosecond);

// The signature of one 1920 × 1080 frame, taken once per round.
static void BM_RowSignature1080p(benchmark::State& state)
{
    const QImage frame = documentPage(1920, 1080);
    for (auto _ : state) benchmark::DoNotOptimize(RowSignature::of(frame));
}
BENCHMARK(BM_RowSignature1080p)->Unit(benchmark::kMillisecond);

// 30 frames of 1920 × 1080, 648 rows apart (0.6 of the height). Goal: 150 ms.
static void BM_Stitch30Frames1080p(benchmark::State& state)
{
    const QImage page = documentPage(1920, 1080 + 29 * 648);
    std::vector<QImage> frames;
    for (int k = 0; k < 30; ++k) frames.push_back(page.copy(0, k * 648, 1920, 1080));
    const std::vector<int> offsets(29, 648);
    for (auto _ : state) {
        {
            auto joined = glimso::Stitcher::stitch(frames, offsets);
            benchmark::DoNotOptimize(joined);
            state.PauseTiming();
        }
        // Fresh memory every round, as a run that follows an idle pause gets.
        glimso::FrameBuffers::releaseUnused();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Stitch30Frames1080p)->Unit(benchmark::kMillisecond);

// The stitch's own work: the output's memory comes back warm from the previous iteration
// (freed blocks stay in the heap), so first-touch page faults are left out.
static void BM_Stitch30Frames1080pWarmMemory(benchmark::State& state)
{
    const QImage page = documentPage(1920, 1080 + 29 * 648);
    std::vector<QImage> frames;
    for (int k = 0; k < 30; ++k) frames.push_back(page.copy(0, k * 648, 1920, 1080));
    const std::vector<int> offsets(29, 648);
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    benchmark::DoNotOptimize(glimso::Stitcher::stitch(frames, offsets));
    for (auto _ : state) benchmark::DoNotOptimize(glimso::Stitcher::stitch(frames, offsets));
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    mallopt(M_TRIM_THRESHOLD, 128 * 1024);
    malloc_trim(0);
}
BENCHMARK(BM_Stitch30Frames1080pWarmMemory)->Unit(benchmark::kMillisecond);

// The floor under any join of that size: 152 MB of fresh memory written once (on some
// virtual machines most of a cold join's time).
static void BM_FreshMemory152MB(benchmark::State& state)
{
    const std::size_t bytes = std::size_t(1920) * (1080 + 29 * 648) * 4;
    for (auto _ : state) {
        auto* p = static_cast<char*>(std::malloc(bytes));
        std::memset(p, 1, bytes);
        benchmark::DoNotOptimize(p);
        std::free(p);
    }
}
BENCHMARK(BM_FreshMemory152MB)->Unit(benchmark::kMillisecond);

// The same join as the driver builds it, a frame at a time into one growing page.
static void BM_StitchedPage30Frames1080p(benchmark::State& state)
{
    const QImage page = documentPage(1920, 1080 + 29 * 648);
    std::vector<QImage> frames;
    for (int k = 0; k < 30; ++k) frames.push_back(page.copy(0, k * 648, 1920, 1080));
    for (auto _ : state) {
        glimso::StitchedPage joined;
        joined.start(frames[0]);
        for (int k = 1; k < 30; ++k) joined.append(frames[std::size_t(k)], 648);
        benchmark::DoNotOptimize(joined.take());
    }
}
BENCHMARK(BM_StitchedPage30Frames1080p)->Unit(benchmark::kMillisecond);

/*
 * Times the spotlight effect in its blur and dim modes, and the drawing of ten redaction marks, on
 * one kind of synthetic capture. Each benchmark builds its image before the timed loop and renders
 * from that unchanged source in every iteration.
 */
#include "core/image.h"
#include "style/annotation_renderer.h"
#include "style/spotlight.h"

#include <QPainter>
#include <QRandomGenerator>
#include <benchmark/benchmark.h>

using namespace glimso;

namespace {

// A Retina-sized window capture with some detail: coloured panels and text-like noise.
QImage capture()
{
    // The fixed seed repeats the same 400 panels in every benchmark. They are 10 to 409 wide and 4
    // to 63 high, and those that overhang the edge are clipped.
    QImage image = makeImage(2880, 1800);
    QPainter p(&image);
    QRandomGenerator rng(7);
    for (int i = 0; i < 400; ++i)
        p.fillRect(int(rng.bounded(2880)), int(rng.bounded(1800)), int(rng.bounded(400)) + 10,
                   int(rng.bounded(60)) + 4, QColor::fromRgb(rng.generate() | 0xff000000u));
    return image;
}

void BM_SpotlightBlur(benchmark::State& state)
{
    const QImage image = capture();
    for (auto _ : state)
        benchmark::DoNotOptimize(Spotlight::render(image, Rect(900, 500, 800, 500), SpotlightMode::blur, 0.5));
}
BENCHMARK(BM_SpotlightBlur)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

// Same area and strength value as the blur run, so the two times differ by mode alone.
void BM_SpotlightDim(benchmark::State& state)
{
    const QImage image = capture();
    for (auto _ : state)
        benchmark::DoNotOptimize(Spotlight::render(image, Rect(900, 500, 800, 500), SpotlightMode::dim, 0.5));
}
BENCHMARK(BM_SpotlightDim)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

// Automatic redaction: ten pixelated marks over one capture, as text lines would give.
void BM_RedactionMarks(benchmark::State& state)
{
    const QImage image = capture();
    std::vector<Annotation> marks;
    // The marks are 50 high at a pitch of 160, so none overlap. The last spans (533, 1540) to
    // (1377, 1590), still inside the 2880 × 1800 capture.
    for (int i = 0; i < 10; ++i)
        marks.push_back({AnnotationKind::blur, {200.0 + 37 * i, 100.0 + 160 * i}, {900.0 + 53 * i, 150.0 + 160 * i},
                         Spotlight::kHighlightColor, 4, {}});
    for (auto _ : state) benchmark::DoNotOptimize(AnnotationRenderer::render(image, marks));
}
BENCHMARK(BM_RedactionMarks)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

} // namespace

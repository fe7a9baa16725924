/*
 * Times two blur functions on synthetic screen-sized images: the colour blur over a capture and
 * the alpha blur over the larger layer that a shadow needs. Each benchmark draws its input once
 * before the timed loop, so only the blur is measured.
 */
#include "core/blur.h"
#include "core/image.h"

#include <QPainter>
#include <benchmark/benchmark.h>

namespace {
QImage screenLike(int w, int h)
{
    QImage image = glimso::makeImage(w, h);
    image.fill(QColor(240, 240, 240));
    QPainter p(&image);
    for (int y = 0; y < h; y += 37) p.fillRect(0, y, w, 2, QColor(40, 40, 60));
    for (int x = 0; x < w; x += 211) p.fillRect(x, 0, 90, h / 3, QColor(60, 120, 220));
    return image;
}
}

// The spotlight's blur at amount 0.5 (radius 17) on a 2880 × 1800 capture.
static void BM_GaussianSpotlight(benchmark::State& state)
{
    const QImage image = screenLike(2880, 1800);
    for (auto _ : state) benchmark::DoNotOptimize(glimso::Blur::gaussian(image, 17));
}
BENCHMARK(BM_GaussianSpotlight)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The "Default" style's shadow at scale 2 (blur 40, sigma 20) under a 2880 × 1800 capture.
static void BM_ShadowAlpha(benchmark::State& state)
{
    // The layer is the 2880 × 1800 capture with 80 pixels added on each side, 2880 + 160 by 1800 +
    // 160.
    const QImage layer = screenLike(3040, 1960);
    for (auto _ : state) benchmark::DoNotOptimize(glimso::Blur::gaussianAlpha(layer, 20));
}
BENCHMARK(BM_ShadowAlpha)->Unit(benchmark::kMillisecond)->MinTime(1.0);

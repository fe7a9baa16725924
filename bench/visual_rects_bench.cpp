#include "core/image.h"
#include "selection/visual_rects.h"

#include <QPainter>
#include <benchmark/benchmark.h>

#include <random>

namespace {

// A desktop-like screen: wallpaper, a top bar, a dock and three overlapping windows, each
// with a title bar, a side bar, an outlined field, an outlined card and lines of
// text-like marks. Drawn for 1920 × 1080 points at width / 1920 pixels per point.
QImage desktopLike(int w, int h)
{
    QImage image = glimso::makeImage(w, h);
    image.fill(QColor(58, 110, 165));
    QPainter p(&image);
    std::mt19937 rng(7);
    const double s = w / 1920.0;
    auto r = [s](double x, double y, double ww, double hh) {
        return QRectF(x * s, y * s, ww * s, hh * s);
    };
    p.fillRect(r(0, 0, 1920, 28), QColor(30, 30, 30));
    struct Win { double x, y, w, h; };
    for (const Win& win : {Win{80, 80, 1100, 760}, Win{700, 220, 1000, 700}, Win{1300, 60, 560, 400}}) {
        p.fillRect(r(win.x - 1, win.y - 1, win.w + 2, win.h + 2), QColor(120, 120, 125));
        p.fillRect(r(win.x, win.y, win.w, win.h), QColor(250, 250, 250));
        p.fillRect(r(win.x, win.y, win.w, 36), QColor(225, 225, 228));
        p.fillRect(r(win.x, win.y + 36, 220, win.h - 36), QColor(238, 240, 244));
        p.setPen(QPen(QColor(200, 200, 205), s));
        p.drawRect(r(win.x + 240, win.y + 60, win.w - 260, 36));
        p.drawRect(r(win.x + 240, win.y + 120, (win.w - 280) / 2, 200));
        for (int line = 0; line < int((win.h - 360) / 18); ++line) {
            double x = win.x + 250;
            while (x < win.x + win.w - 60) {
                const double ww = 3 + rng() % 40;
                p.fillRect(r(x, win.y + 340 + line * 18, ww, 9), QColor(40 + rng() % 60, 40, 50));
                x += ww + 5;
            }
        }
        for (int line = 0; line < 20; ++line)
            p.fillRect(r(win.x + 16, win.y + 56 + line * 24, 60 + rng() % 120, 10),
                       QColor(90, 90, 100));
    }
    p.fillRect(r(560, 1020, 800, 56), QColor(220, 220, 225));
    return image;
}

void runVisualRects(benchmark::State& state, int w, int h)
{
    const QImage image = desktopLike(w, h);
    std::size_t found = 0;
    for (auto _ : state) {
        const auto rects = glimso::detectVisualRects(image, glimso::Size{1920, 1080});
        found = rects.size();
        benchmark::DoNotOptimize(rects.data());
    }
    state.counters["rects"] = static_cast<double>(found);
}

} // namespace

// Image analysis of a whole 1920 × 1080 display (the requirement: under 150 ms).
static void BM_VisualRects1080p(benchmark::State& state) { runVisualRects(state, 1920, 1080); }
BENCHMARK(BM_VisualRects1080p)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The same screen at 2 pixels per point (3840 × 2160).
static void BM_VisualRects2160p(benchmark::State& state) { runVisualRects(state, 3840, 2160); }
BENCHMARK(BM_VisualRects2160p)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(5)
    ->ReportAggregatesOnly(true);

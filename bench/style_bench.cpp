#include "core/image.h"
#include "settings/style_preset.h"
#include "style/device_frame.h"
#include "style/style_renderer.h"

#include <QLinearGradient>
#include <QPainter>
#include <benchmark/benchmark.h>

using namespace glimso;

namespace {

// A HiDPI desktop capture: a dark top bar, a window with a sidebar, a toolbar, rows of
// "text" and a photo-like gradient panel, so the picture is not one flat colour.
const QImage& screenshot()
{
    static const QImage image = [] {
        QImage img = makeImage(2880, 1800);
        QPainter p(&img);
        p.fillRect(img.rect(), QColor(236, 238, 242));
        p.fillRect(0, 0, 2880, 56, QColor(40, 42, 48));
        p.fillRect(160, 140, 2560, 1560, Qt::white);
        p.fillRect(160, 140, 2560, 96, QColor(246, 246, 248));
        p.fillRect(160, 236, 520, 1464, QColor(242, 243, 246));
        for (int row = 0; row < 40; ++row) {
            p.fillRect(200, 280 + row * 34, 300 + (row * 53) % 160, 16, QColor(90, 94, 104));
            p.fillRect(760, 280 + row * 34, 900 + (row * 97) % 700, 14, QColor(30, 32, 38));
        }
        QLinearGradient photo(QPointF(1800, 300), QPointF(2600, 1000));
        photo.setColorAt(0, QColor(250, 180, 80));
        photo.setColorAt(1, QColor(40, 90, 200));
        p.fillRect(1800, 300, 800, 700, photo);
        return img;
    }();
    return image;
}

void BM_StyleRenderDefaultAt2x(benchmark::State& state)
{
    const QImage& image = screenshot();
    const StylePreset& style = StylePreset::standard();
    for (auto _ : state) benchmark::DoNotOptimize(StyleRenderer::render(image, 2, style));
}
// Qt and OpenCV spread work over threads: report the CPU time of the whole process.
BENCHMARK(BM_StyleRenderDefaultAt2x)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

void BM_DeviceFrame(benchmark::State& state)
{
    const QImage& image = screenshot();
    const auto kind = DeviceFrameKind(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(DeviceFrame::render(image, kind, 2));
}
BENCHMARK(BM_DeviceFrame)
    ->Arg(int(DeviceFrameKind::browser))
    ->Arg(int(DeviceFrameKind::laptop))
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

} // namespace

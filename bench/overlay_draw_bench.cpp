#include "platform/fake/fake_window_service.h"
#include "selection/detector.h"
#include "selection/overlay_model.h"
#include "selection/overlay_painter.h"

#include <QPainter>
#include <cstring>
#include <benchmark/benchmark.h>

using namespace glimso;

namespace {

// A 1920 × 1080 display with one window of "Files", nothing logged.
struct OverlayFixture {
    FakeWindowService windows;
    Detector detector{windows, nullptr, 1};
    OverlayModel model{detector, inputs()};

    OverlayFixture() { model.log = [](const QString&) {}; }

    static OverlayModel::Inputs inputs()
    {
        OverlayModel::Inputs in;
        in.bounds = Rect(0, 0, 1920, 1080);
        in.windows = {WindowInfo{7, Rect(300, 200, 1100, 700), 42, QStringLiteral("Files")}};
        return in;
    }
};

} // namespace

// One overlay frame (image blit, dimming, outline, label) for a 1920 × 1080 display at
// scale 1 and at scale 2 (3840 × 2160 pixels), a window picked under the pointer.
static void BM_OverlayFrame(benchmark::State& state)
{
    const double scale = double(state.range(0));
    const Rect bounds(0, 0, 1920, 1080);
    QImage frozen(int(bounds.width() * scale), int(bounds.height() * scale),
                  QImage::Format_ARGB32_Premultiplied);
    frozen.fill(QColor(230, 230, 235));
    {
        QPainter p(&frozen);
        for (int y = 0; y < frozen.height(); y += 41) p.fillRect(0, y, frozen.width(), 3, QColor(40, 40, 60));
    }

    OverlayFixture fixture;
    OverlayModel& model = fixture.model;
    model.pointerMoved({700, 500});

    QImage target(frozen.size(), QImage::Format_ARGB32_Premultiplied);
    target.setDevicePixelRatio(scale);
    const OverlayPainter painter;
    for (auto _ : state) {
        QPainter p(&target);
        painter.paint(p, model, frozen);
        p.end();
        benchmark::DoNotOptimize(target.constBits());
    }
    state.SetLabel(QStringLiteral("%1x%2 px").arg(frozen.width()).arg(frozen.height()).toStdString());
}
BENCHMARK(BM_OverlayFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The usual repaint: the pointer moves from a window onto a small element inside it and
// back, and only the area that changed is painted (1920 × 1080, scale 1).
static void BM_OverlayStepRepaint(benchmark::State& state)
{
    QImage frozen(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    frozen.fill(QColor(230, 230, 235));
    OverlayFixture fixture;
    OverlayModel& model = fixture.model;
    model.setVisualRects({Rect(600, 400, 400, 300)});
    const OverlayPainter painter;
    QImage target(frozen.size(), QImage::Format_ARGB32_Premultiplied);
    model.pointerMoved({350, 250});
    OverlayPainter::Frame shown = painter.frame(model);
    const Point spots[] = {{700, 500}, {350, 250}};
    int i = 0;
    for (auto _ : state) {
        model.pointerMoved(spots[i++ % 2]);
        const OverlayPainter::Frame next = painter.frame(model);
        const Rect changed = OverlayPainter::changedArea(shown, next, model.inputs().bounds);
        shown = next;
        QPainter p(&target);
        p.setClipRect(QRectF(changed.x(), changed.y(), changed.width(), changed.height()).toAlignedRect());
        painter.paint(p, model, frozen);
        p.end();
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_OverlayStepRepaint)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// What the machine copies in the time: one full-screen memcpy, for comparison.
static void BM_FullScreenMemcpy(benchmark::State& state)
{
    const int scale = int(state.range(0));
    QImage a(1920 * scale, 1080 * scale, QImage::Format_ARGB32_Premultiplied);
    QImage b(a.size(), a.format());
    a.fill(Qt::gray);
    b.fill(Qt::black);
    for (auto _ : state) {
        std::memcpy(b.bits(), a.constBits(), size_t(a.sizeInBytes()));
        benchmark::DoNotOptimize(b.constBits());
    }
}
BENCHMARK(BM_FullScreenMemcpy)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The first frame of an overlay on a 3840 × 2160 display at scale 1, drawn into a fresh
// target of the X11 backing store's format, as on the overlay's first show: fresh memory
// is most of its cost.
static void BM_OverlayFirstFrame4K(benchmark::State& state)
{
    QImage frozen(3840, 2160, QImage::Format_ARGB32_Premultiplied);
    frozen.fill(QColor(230, 230, 235));
    FakeWindowService windows;
    Detector detector{windows, nullptr, 1};
    OverlayModel::Inputs in;
    in.bounds = Rect(0, 0, 3840, 2160);
    in.windows = {WindowInfo{7, Rect(600, 400, 2200, 1400), 42, QStringLiteral("Files")}};
    OverlayModel model{detector, in};
    model.log = [](const QString&) {};
    model.pointerMoved({1400, 1000});
    for (auto _ : state) {
        QImage target(frozen.size(), QImage::Format_RGB32);
        const OverlayPainter painter;
        QPainter p(&target);
        painter.paint(p, model, frozen);
        p.end();
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_OverlayFirstFrame4K)->Unit(benchmark::kMillisecond)->MinTime(1.0);

#include "core/image.h"
#include "platform/x11/pixel_copy.h"
#include "platform/x11/x11_screen_service.h"
#include "platform/x11/x11_window_service.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <benchmark/benchmark.h>

#include <vector>

// Screen, window-list and clean-window captures on the X server of $DISPLAY. Without a
// desktop: scripts/x11-session [--size 3840x2160] -- build/bench/glimso_bench
// --benchmark_filter=X11 (add "-platform xcb" for the comparison with Qt's own grab).

namespace {

using namespace glimso;

struct Desktop {
    std::shared_ptr<X11Connection> connection = X11Connection::open();
    std::shared_ptr<X11WindowList> list;
    std::unique_ptr<X11ScreenService> screen;

    Desktop()
    {
        if (!connection) return;
        list = std::make_shared<X11WindowList>(connection, 1.0);
        screen = std::make_unique<X11ScreenService>(connection, list);
    }

    // Plain override-redirect windows of one colour, mapped and drawn before returning.
    std::vector<xcb_window_t> addWindows(int count, int w, int h)
    {
        xcb_connection_t* c = connection->get();
        std::vector<xcb_window_t> ids;
        for (int i = 0; i < count; ++i) {
            const xcb_window_t id = xcb_generate_id(c);
            const uint32_t values[] = {0x204080u + uint32_t(i) * 0x050505u, 1};
            xcb_create_window(c, XCB_COPY_FROM_PARENT, id, connection->root(), 20 + i * 30,
                              40 + i * 20, w, h, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                              connection->screen()->root_visual,
                              XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
            xcb_map_window(c, id);
            ids.push_back(id);
        }
        connection->sync();
        return ids;
    }
    void remove(const std::vector<xcb_window_t>& ids)
    {
        for (xcb_window_t id : ids) xcb_destroy_window(connection->get(), id);
        connection->sync();
    }
};

Desktop* desktop(benchmark::State& state)
{
    static Desktop instance;
    if (!instance.screen) {
        state.SkipWithError("no X display: run through scripts/x11-session");
        return nullptr;
    }
    return &instance;
}

QString sizeLabel(const Rect& r) { return QStringLiteral("%1x%2").arg(r.width()).arg(r.height()); }

} // namespace

// Freezing the main display into Glimso's image format: shared-memory grab plus conversion.
static void BM_X11FreezeDisplay(benchmark::State& state)
{
    Desktop* d = desktop(state);
    if (!d) return;
    const Rect display = d->screen->displays().front().rect;
    for (auto _ : state) benchmark::DoNotOptimize(d->screen->captureRegion(display, {}));
    state.SetLabel(sizeLabel(display).toStdString());
}
BENCHMARK(BM_X11FreezeDisplay)->Unit(benchmark::kMillisecond)->MinTime(1.0)
    ->Repetitions(5)->ReportAggregatesOnly(true);

// The same through Qt (needs Qt's xcb platform: "-platform xcb" on the command line).
static void BM_X11QtGrabWindowForComparison(benchmark::State& state)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        state.SkipWithError("Qt runs offscreen; pass -platform xcb to compare with QScreen::grabWindow");
        return;
    }
    QScreen* screen = QGuiApplication::primaryScreen();
    for (auto _ : state) benchmark::DoNotOptimize(toImageFormat(screen->grabWindow(0).toImage()));
    state.SetLabel(QStringLiteral("%1x%2").arg(screen->size().width()).arg(screen->size().height()).toStdString());
}
BENCHMARK(BM_X11QtGrabWindowForComparison)->Unit(benchmark::kMillisecond)->MinTime(1.0)
    ->Repetitions(5)->ReportAggregatesOnly(true);

// The conversion alone, from the server's BGRX to the image format, 1920 × 1080.
static void BM_X11PixelConversion1080p(benchmark::State& state)
{
    std::vector<uint8_t> pixels(size_t(1920) * 1080 * 4, 0x7f);
    for (auto _ : state)
        benchmark::DoNotOptimize(imageFromServerPixels(pixels.data(), 1920, 1080, 1920 * 4, {}));
}
BENCHMARK(BM_X11PixelConversion1080p)->Unit(benchmark::kMillisecond)->MinTime(0.5);

// One listing of the window tree with 20 windows on screen.
static void BM_X11WindowList20(benchmark::State& state)
{
    Desktop* d = desktop(state);
    if (!d) return;
    const std::vector<xcb_window_t> ids = d->addWindows(20, 300, 200);
    X11WindowService service(d->list);
    size_t listed = 0;
    for (auto _ : state) {
        auto windows = service.onScreenWindows();
        listed = windows.size();
        benchmark::DoNotOptimize(windows);
    }
    state.counters["windows"] = double(listed);
    d->remove(ids);
}
BENCHMARK(BM_X11WindowList20)->Unit(benchmark::kMillisecond)->MinTime(0.5);

// A clean capture of a 1366 × 741 window (its composite pixmap).
static void BM_X11CleanWindowCapture(benchmark::State& state)
{
    Desktop* d = desktop(state);
    if (!d) return;
    const std::vector<xcb_window_t> ids = d->addWindows(1, 1366, 741);
    for (auto _ : state) {
        const ScreenImage shot = d->screen->captureWindow(ids.front());
        if (!shot.ok()) {
            state.SkipWithError(shot.error.toStdString().c_str());
            break;
        }
        benchmark::DoNotOptimize(shot);
    }
    d->remove(ids);
}
BENCHMARK(BM_X11CleanWindowCapture)->Unit(benchmark::kMillisecond)->MinTime(0.5);

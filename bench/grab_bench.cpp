#include "capture/screen_grabber.h"
#include "platform/x11/x11_screen_service.h"
#include "platform/x11/x11_window_list.h"

#include <benchmark/benchmark.h>

// Freezing every display through the screen grabber, on the X server of $DISPLAY:
// scripts/x11-session --size 1920x1080 -- build/bench/glimso_bench --benchmark_filter=Grab

namespace {

using namespace glimso;

struct Screen {
    std::shared_ptr<X11Connection> connection = X11Connection::open();
    std::unique_ptr<X11ScreenService> service;

    Screen()
    {
        if (connection)
            service = std::make_unique<X11ScreenService>(
                connection, std::make_shared<X11WindowList>(connection, 1.0));
    }
};

} // namespace

// The whole freeze a capture starts with: the display list, one task per display, the
// shared-memory grab and the conversion to Glimso's image format.
static void BM_X11GrabAllDisplays(benchmark::State& state)
{
    static Screen screen;
    if (!screen.service) {
        state.SkipWithError("no X display: run through scripts/x11-session");
        return;
    }
    QSize size;
    for (auto _ : state) {
        auto result = ScreenGrabber::grabAllDisplays(*screen.service, {});
        if (auto* error = std::get_if<GrabError>(&result)) {
            state.SkipWithError(error->message.toStdString().c_str());
            return;
        }
        size = std::get<std::vector<FrozenDisplay>>(result).front().image.size();
        benchmark::DoNotOptimize(result);
    }
    state.SetLabel(std::to_string(size.width()) + "x" + std::to_string(size.height()));
}
BENCHMARK(BM_X11GrabAllDisplays)->Unit(benchmark::kMillisecond)->MinTime(1.0)
    ->Repetitions(5)->ReportAggregatesOnly(true);

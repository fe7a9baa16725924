#include "platform/atspi/atspi_accessibility_service.h"
#include "platform/x11/x11_window_list.h"
#include "platform/x11/x11_window_service.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <thread>
#include <vector>

// The deepest element under the pointer with its parent chain, over GTK 3's widget
// factory: what the overlay asks on pointer moves. Needs the factory running in an X
// session with the accessibility bus, for example:
//   scripts/x11-session -- sh -c 'gtk3-widget-factory & sleep 3;
//     build/bench/glimso_bench --benchmark_filter=Accessibility'
// Reports the median and the 95th percentile of single queries.

namespace {

using namespace glimso;

int widgetFactoryPid()
{
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString& entry : entries) {
        bool number = false;
        const int pid = entry.toInt(&number);
        if (!number) continue;
        QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
        // The kernel keeps 15 characters of a process name.
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == "gtk3-widget-fac")
            return pid;
    }
    return 0;
}

std::optional<WindowEntry> windowOf(int pid)
{
    auto connection = X11Connection::open();
    if (!connection) return std::nullopt;
    X11WindowService windows(std::make_shared<X11WindowList>(connection, 1.0));
    for (const WindowEntry& e : windows.onScreenWindows())
        if (e.info.pid == pid && e.layer == WindowLayer::normal) return e;
    return std::nullopt;
}

double percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(p * double(values.size())))];
}

} // namespace

static void BM_AccessibilityChainUnderPointer(benchmark::State& state)
{
    const int pid = widgetFactoryPid();
    const auto window = pid ? windowOf(pid) : std::nullopt;
    if (!window) {
        state.SkipWithError("needs gtk3-widget-factory in an X session (see accessibility_bench.cpp)");
        return;
    }
    // The window list answers once; the benchmark measures the accessibility side.
    const TopLevelWindow topLevel{pid, window->info.rect, TopLevelWindow::Kind::normal, false};
    AtspiAccessibilityService a11y([topLevel](Point) { return topLevel; }, 1.0);

    // A grid of points over the window, visited in turn.
    const Rect r = window->info.rect;
    std::vector<Point> points;
    for (int gy = 1; gy < 8; ++gy)
        for (int gx = 1; gx < 10; ++gx)
            points.push_back({r.minX() + r.width() * gx / 10, r.minY() + r.height() * gy / 8});
    // A factory started a moment ago may not have its window on the bus yet.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!a11y.elementAt(r.center(), pid, std::chrono::seconds(1)).ok()
           && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    if (!a11y.elementAt(r.center(), pid, std::chrono::seconds(1)).ok()) {
        state.SkipWithError("gtk3-widget-factory does not answer on the accessibility bus");
        return;
    }
    for (const Point& p : points) // first contact fills libatspi's caches
        a11y.elementAt(p, pid, std::chrono::seconds(2));

    std::vector<double> ms;
    size_t next = 0;
    int failures = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const AccessibleChain chain =
            a11y.elementAt(points[next++ % points.size()], pid, AccessibilityService::pointerDeadline);
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        if (!chain.ok()) ++failures;
        benchmark::DoNotOptimize(chain);
    }
    state.counters["median_ms"] = percentile(ms, 0.5);
    state.counters["p95_ms"] = percentile(ms, 0.95);
    state.counters["failures"] = failures;
}
BENCHMARK(BM_AccessibilityChainUnderPointer)->Unit(benchmark::kMillisecond)->Iterations(600);

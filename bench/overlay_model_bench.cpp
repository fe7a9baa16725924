#include "platform/fake/fake_accessibility_service.h"
#include "platform/fake/fake_window_service.h"
#include "selection/detector.h"
#include "selection/overlay_model.h"

#include <benchmark/benchmark.h>
#include <memory>

using namespace glimso;

namespace {

constexpr int kPid = 42;
const Rect kScreen(0, 0, 2560, 1440);
const Rect kHovered(200, 100, 2000, 1200);
const Point kPointer{1200, 700};

// A busy desktop: 30 windows (the hovered one in the middle of the stack), an application
// with 40 nested elements under the pointer, 50 detected areas around the pointer and two
// menus elsewhere. The log goes nowhere, so only the picking is measured.
struct Scene {
    FakeWindowService windowList;
    FakeAccessibilityService a11y;
    Detector detector{windowList, &a11y, 1};
    std::unique_ptr<OverlayModel> model;

    Scene()
    {
        OverlayModel::Inputs in{.bounds = kScreen};
        for (int i = 0; i < 30; ++i) {
            const Rect r = i == 15 ? kHovered : Rect(40.0 * i, 1250, 300, 150);
            in.windows.push_back({uint32_t(100 + i), r, i == 15 ? kPid : 1000 + i,
                                  QStringLiteral("App %1").arg(i)});
        }
        in.menus = {{200, Rect(0, 0, 2560, 24), 7, QStringLiteral("Menu bar")},
                    {201, Rect(2300, 30, 200, 300), 7, QStringLiteral("Menu")}};

        const QString roles[] = {"AXGroup", "AXScrollArea", "AXList", "AXSplitGroup"};
        auto node = a11y.addElement(a11y.addApplication(kPid), "AXWindow", kHovered);
        for (int k = 1; k < 40; ++k)
            node = a11y.addElement(node, roles[k % 4], kHovered.insetBy(12.0 * k, 12.0 * k));

        std::vector<Rect> visual;
        for (int i = 0; i < 50; ++i) {
            const double w = 40 + 35.0 * i;
            const double h = 30 + 20.0 * i;
            visual.push_back(Rect(kPointer.x - w / 2 + i % 7, kPointer.y - h / 2 - i % 5, w, h));
        }

        model = std::make_unique<OverlayModel>(detector, std::move(in));
        model->log = [](const QString&) {};
        model->setVisualRects(std::move(visual));
        model->placedInWindow(kPointer); // one uncached rebuild fills cachedAX
    }
};

void BM_OverlayRebuildCached(benchmark::State& state)
{
    Scene scene;
    for (auto _ : state) scene.model->rebuild(true);
    state.counters["ax"] = double(scene.model->cachedAX().size());
    state.counters["candidates"] = double(scene.model->candidates().size());
}
BENCHMARK(BM_OverlayRebuildCached)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

// The same, asking the (fake, instantly answering) accessibility tree every time.
void BM_OverlayRebuildQueryingAccessibility(benchmark::State& state)
{
    Scene scene;
    for (auto _ : state) scene.model->rebuild(false);
    state.counters["ax"] = double(scene.model->cachedAX().size());
}
BENCHMARK(BM_OverlayRebuildQueryingAccessibility)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

} // namespace

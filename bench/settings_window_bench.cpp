#include "settings/settings_window.h"
#include "settings/app_settings.h"

#include <QApplication>
#include <QLabel>
#include <QTabWidget>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

using namespace glimso;

namespace {

struct SettingsBench {
    QTemporaryDir dir;
    std::unique_ptr<AppSettings> settings =
        std::make_unique<AppSettings>(AppSettings::openDomain(dir.filePath("Glimso.conf")));

    std::unique_ptr<SettingsWindow> makeWindow()
    {
        SettingsWindowHooks hooks;
        hooks.makeShortcutRecorder = [](HotKeySlot, QWidget* parent) { return new QLabel("Ctrl+Alt+P", parent); };
        return std::make_unique<SettingsWindow>(*settings, std::move(hooks));
    }
};

// The window made and painted whole: what its first showing costs inside Glimso (goal,
// with the command and the window manager around it: 250 ms; bench/settings_window.sh).
void BM_SettingsWindowFirstPaint(benchmark::State& state)
{
    SettingsBench bench;
    for (auto _ : state) {
        auto window = bench.makeWindow();
        window->show(SettingsTab::general);
        benchmark::DoNotOptimize(window->grab());
    }
}
BENCHMARK(BM_SettingsWindowFirstPaint)->Unit(benchmark::kMillisecond);

// Another tab laid out and painted (goal 50 ms).
void BM_SettingsTabSwitch(benchmark::State& state)
{
    SettingsBench bench;
    auto window = bench.makeWindow();
    window->show(SettingsTab::general);
    window->grab();
    bool output = false;
    for (auto _ : state) {
        output = !output;
        window->show(output ? SettingsTab::output : SettingsTab::general);
        benchmark::DoNotOptimize(window->grab());
    }
}
BENCHMARK(BM_SettingsTabSwitch)->Unit(benchmark::kMillisecond);

// A change written by another process taken in by the store (the file watch's short
// settle wait comes on top; bench/settings_window.sh measures the whole way).
void BM_SettingsReload(benchmark::State& state)
{
    SettingsBench bench;
    auto other = std::make_unique<AppSettings>(AppSettings::openDomain(bench.dir.filePath("Glimso.conf")));
    bool sound = false;
    for (auto _ : state) {
        sound = !sound;
        state.PauseTiming();
        other->setPlaySound(sound);
        state.ResumeTiming();
        bench.settings->reload();
    }
}
BENCHMARK(BM_SettingsReload)->Unit(benchmark::kMicrosecond);

} // namespace

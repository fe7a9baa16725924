// Exporting a deck of HiDPI steps, and opening "Recent Captures" with a full history.
#include "capture/image_encoders.h"
#include "platform/fake/fake_clipboard.h"
#include "platform/fake/fake_file_viewer.h"
#include "settings/app_settings.h"
#include "steps/capture_history.h"
#include "steps/deck_writer.h"
#include "steps/history_menu.h"
#include "steps/step_recorder.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPainter>
#include <QTemporaryDir>
#include <random>

using namespace glimso;

namespace {

// A 2880 × 1800 screen: a window with text lines and a grainy photo, as a step shows one.
QImage hidpiScreen(int seed)
{
    QImage image(2880, 1800, QImage::Format_ARGB32_Premultiplied);
    std::mt19937 rng(seed);
    QPainter p(&image);
    p.fillRect(image.rect(), QColor(60, 90, 140));
    p.fillRect(QRect(160, 120, 2560, 1560), QColor(250, 250, 250));
    p.setPen(QColor(40, 40, 40));
    p.setFont(QFont(QStringLiteral("DejaVu Sans"), 22));
    for (int y = 220; y < 1600; y += 48)
        p.drawText(220, y, QStringLiteral("Step %1: open the settings, pick the folder and export the deck").arg(rng() % 100));
    p.end();
    for (int y = 300; y < 900; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 1800; x < 2600; ++x) {
            const int grain = int(rng() % 24);
            row[x] = qRgb(120 + grain + (x - 1800) / 8, 140 + grain, 90 + grain + (y - 300) / 6);
        }
    }
    return image;
}

void BM_ExportFiftyHiDpiSteps(benchmark::State& state)
{
    QTemporaryDir dir;
    QStringList steps;
    qint64 bytes = 0;
    for (int i = 1; i <= 50; ++i) {
        const QByteArray png = ImageEncoders::png(hidpiScreen(i % 5)).value_or(QByteArray());
        steps << dir.filePath(QStringLiteral("Step %1.png").arg(i, 2, 10, QLatin1Char('0')));
        QFile file(steps.last());
        file.open(QIODevice::WriteOnly);
        file.write(png);
        bytes += png.size();
    }
    const QString deck = dir.filePath("deck.pptx");
    for (auto _ : state) {
        const QString error = DeckWriter::write(steps, deck, QStringLiteral("Glimso Steps"));
        if (!error.isEmpty()) state.SkipWithError(error.toUtf8().constData());
    }
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["MB per step"] = double(bytes) / 50 / 1e6;
}
BENCHMARK(BM_ExportFiftyHiDpiSteps)->Unit(benchmark::kMillisecond)->UseRealTime();

// What a capture costs the main thread while steps are recorded: its PNG and the step file.
void BM_AddHiDpiStep(benchmark::State& state)
{
    QTemporaryDir dir;
    const QImage image = hidpiScreen(1);
    StepRecorder recorder;
    recorder.start(dir.path());
    for (auto _ : state)
        if (!recorder.add(image)) state.SkipWithError("the step was not written");
}
BENCHMARK(BM_AddHiDpiStep)->Unit(benchmark::kMillisecond)->UseRealTime();

// A saved capture kept in the history: its PNG already made by the save, the file and
// its thumbnail written, the folder pruned.
void BM_AddHiDpiCaptureToHistory(benchmark::State& state)
{
    QTemporaryDir dir;
    const QImage image = hidpiScreen(2);
    const QByteArray png = ImageEncoders::png(image).value_or(QByteArray());
    for (auto _ : state) CaptureHistory::add(dir.path(), image, png);
}
BENCHMARK(BM_AddHiDpiCaptureToHistory)->Unit(benchmark::kMillisecond)->UseRealTime();

struct FullHistory {
    QTemporaryDir dir;
    QString folder = dir.filePath("History");
    std::unique_ptr<AppSettings> settings =
        std::make_unique<AppSettings>(AppSettings::openDomain(dir.filePath("Glimso.conf")));
    FakeClipboard clipboard;
    FakeFileViewer viewer;
    QMenu menu;
    HistoryMenu history{&menu, *settings, clipboard, viewer, [this] { return folder; }};

    FullHistory()
    {
        settings->setKeepHistory(true);
        for (int i = 0; i < 20; ++i) CaptureHistory::add(folder, hidpiScreen(i));
    }
};

// Thumbnails as kept beside the entries since each capture was added.
void BM_OpenRecentCapturesWithTwentyEntries(benchmark::State& state)
{
    FullHistory h;
    for (auto _ : state) {
        emit h.menu.aboutToShow();
        benchmark::DoNotOptimize(h.menu.actions().size());
    }
}
BENCHMARK(BM_OpenRecentCapturesWithTwentyEntries)->Unit(benchmark::kMillisecond)->UseRealTime();

// The first opening after the thumbnails were lost: every one is made from its capture.
void BM_OpenRecentCapturesWithoutThumbnails(benchmark::State& state)
{
    FullHistory h;
    for (auto _ : state) {
        state.PauseTiming();
        QDir(h.folder + QStringLiteral("/.thumbnails")).removeRecursively();
        state.ResumeTiming();
        emit h.menu.aboutToShow();
    }
}
BENCHMARK(BM_OpenRecentCapturesWithoutThumbnails)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

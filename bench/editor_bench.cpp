/*
 * Times the annotation editor from opening a capture to saving the result, with separate figures
 * for reading the file, for one frame of a drag and for a very large image. Each benchmark builds
 * its own fixture, which writes a PNG into a temporary folder before the timed loop starts. The
 * editor is opened on that file and its canvas is rendered into a QImage, so painting needs no
 * visible window. Marks are made through the canvas model's press, drag and release calls, as a
 * pointer would make them.
 */
#include "capture/saver.h"
#include "core/image.h"
#include "editor/editor_canvas_view.h"
#include "editor/editor_window.h"
#include "platform/fake/fake_clipboard.h"
#include "platform/fake/fake_sound_service.h"
#include "settings/app_settings.h"

#include <QElapsedTimer>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

using namespace glimso;

namespace {

// A 2880 × 1800 capture with detail everywhere (text-like stripes over noise), as a PNG.
QString writeCapture(const QTemporaryDir& dir)
{
    QImage image = makeImage(2880, 1800);
    // The fixed seed gives the same noise on every run, so the PNG's size and its coding cost stay
    // comparable between runs.
    QRandomGenerator rng(7);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        // Bands of 24 rows alternate between two light colours. The noise is XORed into the low
        // four bits of each channel only, so 0xf0 becomes something from 0xf0 to 0xff, and alpha
        // stays 0xff.
        for (int x = 0; x < image.width(); ++x)
            line[x] = 0xff000000u | ((y / 24) % 2 ? 0xf0f0f0u : 0xe0e4ecu) ^ (rng.generate() & 0x0f0f0fu);
    }
    const QString path = dir.filePath("capture.png");
    Saver::writeFileAt(image, path, ImageFormat::png, 0.9);
    return path;
}

// Members are initialised in the order they are declared: dir has to come first because settings
// and path both use it. It is also destroyed last, so the folder outlives the settings opened in
// it.
struct EditorBench {
    QTemporaryDir dir;
    std::unique_ptr<AppSettings> settings =
        std::make_unique<AppSettings>(AppSettings::openDomain(dir.filePath("Glimso.conf")));
    FakeClipboard clipboard;
    FakeSoundService sounds;
    QString path = writeCapture(dir);
    EditorServices services() { return {*settings, clipboard, sounds}; }
};

// Twenty marks of every kind, blur among them, spread over the image.
void addMarks(EditorCanvasModel& model)
{
    const EditorTool tools[] = {EditorTool::arrow, EditorTool::box, EditorTool::highlight, EditorTool::blur,
                                EditorTool::magnifier};
    // Five columns and four rows. The last mark, i = 19, starts at (2180, 1300) and is dragged to
    // (2480, 1500), still inside the 2880 × 1800 capture and above the text at y = 1700.
    for (int i = 0; i < 20; ++i) {
        const double x = 100 + (i % 5) * 520;
        const double y = 100 + (i / 5) * 400;
        // i = 6 and i = 13 become badges instead of a box and a blur. A badge is placed by the
        // press alone, so the drag and release are skipped.
        if (i % 7 == 6) {
            model.setTool(EditorTool::badge);
            model.press({x, y});
            continue;
        }
        model.setTool(tools[i % 5]);
        model.press({x, y});
        model.dragTo({x + 300, y + 200});
        model.release();
    }
    model.addText({200, 1700}, QStringLiteral("Step 1: click here"));
}

} // namespace

// From the request to the first frame of the editor: the file read, the window built and
// its canvas painted once.
static void BM_EditorFirstPaint(benchmark::State& state)
{
    EditorBench bench;
    // One target serves all iterations, which keeps its allocation out of the measurement.
    QImage target(1040, 700, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        EditorWindow* window = EditorWindow::open(bench.path, bench.services());
        QPainter painter(&target);
        window->canvas().render(&painter);
        painter.end();
        benchmark::DoNotOptimize(target.constBits());
        // Tearing the window down is not part of opening it, so the clock stops for the delete.
        // The window returned by open is released here by hand; otherwise each iteration would
        // leave one behind.
        state.PauseTiming();
        delete window;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_EditorFirstPaint)->Unit(benchmark::kMillisecond);

// The part of the first paint that reads the file.
static void BM_EditorReadImage(benchmark::State& state)
{
    EditorBench bench;
    for (auto _ : state) benchmark::DoNotOptimize(EditorWindow::readImage(bench.path, nullptr));
}
BENCHMARK(BM_EditorReadImage)->Unit(benchmark::kMillisecond);

// One canvas frame while an arrow is dragged over a 2880 × 1800 capture with 20 marks.
static void BM_EditorDragFrame(benchmark::State& state)
{
    EditorBench bench;
    std::unique_ptr<EditorWindow> window(EditorWindow::open(bench.path, bench.services()));
    window->resize(1040, 700); // a 2880 × 1800 capture's window on a 1440 × 900 screen
    EditorCanvasModel& model = window->canvas().model();
    addMarks(model);
    model.setTool(EditorTool::arrow);
    // The arrow is pressed once and never released, so every frame in the loop continues the same
    // drag.
    model.press({400, 400});
    QImage target(window->canvas().size(), QImage::Format_ARGB32_Premultiplied);
    int step = 0;
    for (auto _ : state) {
        // The arrow's end runs from x = 800 to 1199 and then starts again, so each frame has a
        // changed arrow to draw.
        model.dragTo({800.0 + (step++ % 400), 900});
        QPainter painter(&target);
        window->canvas().render(&painter);
        painter.end();
        benchmark::DoNotOptimize(target.constBits());
    }
    state.SetLabel(std::to_string(model.annotations().size()) + " marks, canvas "
                   + std::to_string(target.width()) + "x" + std::to_string(target.height()));
}
BENCHMARK(BM_EditorDragFrame)->Unit(benchmark::kMillisecond);

// Save of the marked-up 2880 × 1800 result over its PNG file.
static void BM_EditorSave(benchmark::State& state)
{
    EditorBench bench;
    std::unique_ptr<EditorWindow> window(new EditorWindow(bench.path, *EditorWindow::readImage(bench.path, nullptr),
                                                          bench.services()));
    addMarks(window->canvas().model());
    // The result is composed once, outside the loop, so the timing covers only encoding and
    // writing the file.
    const QImage result = window->result();
    for (auto _ : state) {
        const auto written = Saver::writeFileAt(result, bench.path, ImageFormat::png, 0.9);
        benchmark::DoNotOptimize(written.ok());
    }
}
BENCHMARK(BM_EditorSave)->Unit(benchmark::kMillisecond);

// A 16000 × 12000 image: opened fitted, then one drag frame over it.
static void BM_EditorHugeImage(benchmark::State& state)
{
    EditorBench bench;
    QImage image = makeImage(16000, 12000);
    image.fill(QColor(235, 235, 240));
    {
        QPainter p(&image);
        for (int y = 0; y < image.height(); y += 97) p.fillRect(0, y, image.width(), 5, QColor(40, 40, 60));
    }
    const QString path = bench.dir.filePath("huge.png");
    Saver::writeFileAt(image, path, ImageFormat::png, 0.9);
    // Drops the source pixels, 768 MB at four bytes each, before the editor loads its own image
    // from the file.
    image = QImage();
    double frameMs = 0;
    for (auto _ : state) {
        std::unique_ptr<EditorWindow> window(EditorWindow::open(path, bench.services()));
        QImage target(window->canvas().size(), QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&target);
        window->canvas().render(&painter);
        // The benchmark's own time covers opening and the first paint. The drag frame is measured
        // apart with its own timer and reported as a counter, with the press and drag left out of
        // both.
        state.PauseTiming();
        EditorCanvasModel& model = window->canvas().model();
        model.press({1000, 1000});
        model.dragTo({9000, 7000});
        QElapsedTimer frame;
        frame.start();
        window->canvas().render(&painter);
        frameMs = frame.nsecsElapsed() / 1e6;
        painter.end();
        state.ResumeTiming();
    }
    state.counters["drag_frame_ms"] = frameMs;
}
// One iteration is enough for an image this size, and it makes drag_frame_ms the value of that
// single run.
BENCHMARK(BM_EditorHugeImage)->Unit(benchmark::kMillisecond)->Iterations(1);

// Reading the desktop portal's picture, as a capture on GNOME (and through KDE's portal)
// does once the answer comes: Glimso's reader (PortalPicture, libspng row by row) against
// Qt's, on a 1920x1080 RGBA screen as GNOME Shell writes it, and on each PNG in
// $GLIMSO_BENCH_PNGS (a portal's own files, say); and the same screen followed while it is
// written, from its last byte to the picture taken.
#include "core/image.h"
#include "platform/wayland/portal_picture.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <thread>

using namespace glimso;

namespace {

// A desktop: a flat background, a window with a gradient title and lines of text.
const QString& screenFile()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        QImage image(1920, 1080, QImage::Format_ARGB32);
        image.fill(QColor(58, 110, 165));
        QPainter p(&image);
        p.fillRect(200, 120, 1200, 800, QColor(244, 241, 232));
        QLinearGradient title(200, 120, 1400, 160);
        title.setColorAt(0, QColor(60, 60, 70));
        title.setColorAt(1, QColor(90, 90, 110));
        p.fillRect(200, 120, 1200, 40, title);
        p.setPen(Qt::black);
        for (int line = 0; line < 36; ++line)
            p.drawText(220, 190 + line * 20, QStringLiteral("drwxr-xr-x  2 root root  4096 Jan  2 20:42 line %1").arg(line));
        p.end();
        const QString file = dir.filePath(QStringLiteral("Screenshot.png"));
        image.save(file, "PNG");
        return file;
    }();
    return path;
}

void readQt(benchmark::State& state, const QString& path)
{
    for (auto _ : state) {
        QImageReader reader(path);
        const QImage image = toImageFormat(reader.read());
        benchmark::DoNotOptimize(image.constBits());
    }
}

void readGlimso(benchmark::State& state, const QString& path)
{
    for (auto _ : state) {
        const PortalPicture::Read read = PortalPicture::read(path);
        if (read.image.isNull()) state.SkipWithError(read.error.toUtf8().constData());
        benchmark::DoNotOptimize(read.image.constBits());
    }
}

void BM_PortalPictureQt1080(benchmark::State& state) { readQt(state, screenFile()); }
BENCHMARK(BM_PortalPictureQt1080)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_PortalPictureGlimso1080(benchmark::State& state) { readGlimso(state, screenFile()); }
BENCHMARK(BM_PortalPictureGlimso1080)->Unit(benchmark::kMillisecond)->Iterations(20);

// The file written in pieces over some 80 ms, as GNOME Shell compresses into it; what is
// timed is what reading it meanwhile leaves: the last piece's rows and the picture taken.
void BM_PortalPictureFollowed1080(benchmark::State& state)
{
    QFile file(screenFile());
    if (!file.open(QIODevice::ReadOnly)) return state.SkipWithError("no picture");
    const QByteArray bytes = file.readAll();
    constexpr qsizetype kPieces = 16;
    for (auto _ : state) {
        QTemporaryDir pictures;
        const auto follower = PortalPicture::follow(pictures.path());
        if (!follower) return state.SkipWithError("the folder cannot be watched");
        const QString path = pictures.filePath(QStringLiteral("Screenshot.png"));
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly)) return state.SkipWithError("the picture cannot be written");
        for (qsizetype piece = 0; piece < kPieces; ++piece) {
            if (piece > 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            const qsizetype from = bytes.size() * piece / kPieces, to = bytes.size() * (piece + 1) / kPieces;
            out.write(bytes.constData() + from, to - from);
            out.flush();
        }
        out.close();
        const auto written = std::chrono::steady_clock::now();
        const PortalPicture::Read read = follower->take(path);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - written).count());
        if (read.image.isNull() || !follower->followed()) return state.SkipWithError("the picture was not followed");
    }
}
BENCHMARK(BM_PortalPictureFollowed1080)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

const bool kFilesRegistered = [] {
    const QString folder = qEnvironmentVariable("GLIMSO_BENCH_PNGS");
    if (folder.isEmpty()) return false;
    for (const QFileInfo& file : QDir(folder).entryInfoList({QStringLiteral("*.png")}, QDir::Files, QDir::Name)) {
        const QString path = file.filePath();
        benchmark::RegisterBenchmark(("BM_PortalPictureQt/" + file.fileName()).toStdString().c_str(),
                                     [path](benchmark::State& state) { readQt(state, path); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(20);
        benchmark::RegisterBenchmark(("BM_PortalPictureGlimso/" + file.fileName()).toStdString().c_str(),
                                     [path](benchmark::State& state) { readGlimso(state, path); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(20);
    }
    return true;
}();

} // namespace

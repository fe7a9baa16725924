/*
 * Measures how long it takes to encode a screenshot as PNG, JPEG or HEIC, and how large the result
 * is. A painted desktop supplies the pixels: 3840 × 2160 for the PNG runs, 1920 × 1080 flattened
 * on white for JPEG and HEIC. Each benchmark gets its image ready and then hands it to encodeLoop
 * with an encoder, so painting, copying and decoding stay outside the timed loop. PNG files from a
 * folder can join the run; they are registered while statics are initialised, before main.
 */
#include "capture/image_encoders.h"
#include "capture/saver.h"
#include "core/image.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QLinearGradient>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <random>

using namespace glimso;

namespace {

// A desktop with one application window: wallpaper, title bar, sidebar, paragraphs of
// antialiased text, a code block, buttons and a photo with grain. Deterministic.
QImage syntheticScreenshot(int width, int height)
{
    // The pixels start out uninitialised. The wallpaper fill covers them all, so it has to come
    // before any other drawing.
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    // Words, syntax colours and grain all draw from this one generator in sequence. One draw more
    // or less changes everything random after it, and the file sizes too, so results from before
    // and after such an edit do not compare.
    std::mt19937 rng(1234);
    const double s = width / 1920.0; // layout scale: 2 at 4K, like a HiDPI screen
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    QLinearGradient wallpaper(0, 0, width, height);
    wallpaper.setColorAt(0, QColor(40, 70, 120));
    wallpaper.setColorAt(1, QColor(150, 90, 140));
    p.fillRect(image.rect(), wallpaper);

    // Lengths are in units of a 1920-wide layout, times s. At 4K the window starts at (160, 120)
    // and measures 3840 − 480 = 3360 by 2160 − 280 = 1880 pixels.
    const QRectF window(80 * s, 60 * s, width - 240 * s, height - 140 * s);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(250, 250, 250));
    p.drawRoundedRect(window, 10 * s, 10 * s);
    p.setBrush(QColor(232, 232, 235));
    p.drawRect(QRectF(window.left(), window.top(), window.width(), 40 * s));
    const QColor lights[] = {QColor(255, 95, 87), QColor(254, 188, 46), QColor(40, 200, 64)};
    for (int i = 0; i < 3; ++i) {
        p.setBrush(lights[i]);
        p.drawEllipse(QPointF(window.left() + (20 + 22 * i) * s, window.top() + 20 * s), 6 * s,
                      6 * s);
    }
    const QRectF sidebar(window.left(), window.top() + 40 * s, 260 * s, window.height() - 40 * s);
    p.setBrush(QColor(242, 242, 245));
    p.drawRect(sidebar);

    static const char* words[] = {"capture", "window",   "the",     "settings", "of",
                                  "region",  "and",      "preview", "folder",   "image",
                                  "a",       "shortcut", "history", "export",   "scroll",
                                  "text",    "display",  "menu",    "to",       "file",
                                  "editor",  "with",     "format",  "quality",  "Glimso"};
    // The 25 is the length of words, here, in the code block and in the button labels; all must
    // change with the list.
    auto sentence = [&](int count) {
        QString out;
        for (int i = 0; i < count; ++i) out += QString::fromLatin1(words[rng() % 25]) + u' ';
        return out.trimmed();
    };
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(int(13 * s));
    p.setFont(font);
    for (int i = 0; i < 24; ++i) {
        const QRectF row(sidebar.left() + 16 * s, sidebar.top() + (14 + 30 * i) * s, 220 * s,
                         26 * s);
        // At 16:9 all 24 rows fit: the last ends 14 + 30 * 23 + 26 = 730 units down a sidebar of
        // 900. A flatter image stops early and so uses fewer random draws.
        if (row.bottom() > sidebar.bottom()) break;
        if (i == 3) {
            p.setBrush(QColor(10, 100, 220));
            p.setPen(Qt::NoPen);
            p.drawRoundedRect(row.adjusted(-8 * s, 0, 0, 0), 5 * s, 5 * s);
        }
        p.setPen(i == 3 ? Qt::white : QColor(60, 60, 67));
        p.drawText(row.adjusted(26 * s, 0, 0, 0), Qt::AlignVCenter, sentence(2));
        p.setBrush(i == 3 ? QColor(Qt::white) : QColor(120, 120, 130));
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(QRectF(row.left(), row.center().y() - 7 * s, 14 * s, 14 * s), 3 * s,
                          3 * s);
    }

    const QRectF content(sidebar.right() + 40 * s, window.top() + 70 * s,
                         window.right() - sidebar.right() - 80 * s, window.height() - 100 * s);
    font.setPixelSize(int(26 * s));
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(20, 20, 25));
    p.drawText(QRectF(content.left(), content.top(), content.width(), 40 * s), sentence(4));
    font.setBold(false);
    font.setPixelSize(int(15 * s));
    p.setFont(font);
    p.setPen(QColor(50, 50, 55));
    double y = content.top() + 56 * s;
    for (int para = 0; para < 3; ++para) {
        // y is a text baseline. The heading's 56 units and three paragraphs of 5 * 22 + 14 = 124
        // put the code block and photo 428 units below the content's top.
        for (int line = 0; line < 5; ++line, y += 22 * s)
            p.drawText(QPointF(content.left(), y), sentence(9 + int(rng() % 4)));
        y += 14 * s;
    }

    // A code block and a row of buttons beside a photo.
    const QRectF code(content.left(), y, content.width() * 0.55, 230 * s);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 42, 54));
    p.drawRoundedRect(code, 6 * s, 6 * s);
    QFont mono(QStringLiteral("DejaVu Sans Mono"));
    mono.setPixelSize(int(13 * s));
    p.setFont(mono);
    const QColor syntax[] = {QColor(255, 121, 198), QColor(139, 233, 253), QColor(248, 248, 242),
                             QColor(241, 250, 140), QColor(98, 114, 164)};
    for (int line = 0; line < 10; ++line) {
        double x = code.left() + (16 + 24 * (line % 3)) * s;
        // The bound is drawn again at every test, not once per line. A line gets 4 to 7 words, and
        // moving the draw out of the condition would change the picture.
        for (int w = 0; w < 4 + int(rng() % 4); ++w) {
            const QString word = QString::fromLatin1(words[rng() % 25]) + u' ';
            p.setPen(syntax[rng() % 5]);
            p.drawText(QPointF(x, code.top() + (26 + 20 * line) * s), word);
            x += p.fontMetrics().horizontalAdvance(word);
        }
    }
    // Usually the content's bottom sets the height: at 1080p 970 − 558 = 412, just under the cap
    // of 420. The photo is then 573 × 412, or 1146 × 824 at 4K.
    const QRectF photo(code.right() + 30 * s, y, content.right() - code.right() - 30 * s,
                       std::min(content.bottom() - y, 420 * s));
    QImage picture(photo.size().toSize(), QImage::Format_ARGB32_Premultiplied);
    std::normal_distribution<double> grain(0.0, 2.5);
    for (int py = 0; py < picture.height(); ++py) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(py));
        const double v = double(py) / picture.height();
        for (int px = 0; px < picture.width(); ++px) {
            const double u = double(px) / picture.width();
            // The skyline as a share of the picture's height, between 0.42 and 0.68: sky above it,
            // ground below.
            const double hill = 0.55 + 0.08 * std::sin(u * 9.0) + 0.05 * std::sin(u * 23.0 + 1.0);
            double r, g, b;
            if (v < hill) {
                r = 120 + 100 * v;
                g = 170 + 60 * v;
                b = 235 - 20 * v;
            } else {
                r = 60 + 50 * u;
                g = 110 - 30 * (v - hill);
                b = 50 + 20 * std::sin(u * 40);
            }
            // Each channel gets its own grain, so the noise is coloured and neighbouring pixels
            // rarely repeat, which is hard on PNG's filters.
            const auto c = [&](double x) { return std::clamp(int(x + grain(rng)), 0, 255); };
            // qRgb sets alpha to 255, where premultiplied and plain values are equal, so it can be
            // stored directly.
            row[px] = qRgb(c(r), c(g), c(b));
        }
    }
    p.drawImage(photo.topLeft(), picture);
    // The painter still holds the monospaced font from the code block.
    font.setPixelSize(int(14 * s));
    p.setFont(font);
    for (int i = 0; i < 4; ++i) {
        const QRectF button(content.left() + i * 130 * s, code.bottom() + 24 * s, 116 * s, 32 * s);
        p.setPen(QColor(200, 200, 205));
        p.setBrush(i == 0 ? QColor(10, 100, 220) : QColor(255, 255, 255));
        p.drawRoundedRect(button, 6 * s, 6 * s);
        p.setPen(i == 0 ? Qt::white : QColor(30, 30, 35));
        p.drawText(button, Qt::AlignCenter, QString::fromLatin1(words[rng() % 25]));
    }
    return image;
}

// Encodes once per iteration and reports the file size.
template <typename Encode>
void encodeLoop(benchmark::State& state, const QImage& image, Encode encode)
{
    qsizetype bytes = 0;
    for (auto _ : state) {
        const auto file = encode(image);
        if (!file) {
            // SkipWithError only marks the run as failed; the return leaves the loop, and no size
            // is reported.
            state.SkipWithError("encoding failed");
            return;
        }
        bytes = file->size();
        benchmark::DoNotOptimize(file->constData());
    }
    state.counters["KB"] = double(bytes) / 1000.0;
}

// Painted once, on the first call, and shared, so the 4K results compare on identical pixels.
// Drawing text needs a QGuiApplication, so this must not be called from a static initialiser.
const QImage& screenshot4K()
{
    static const QImage image = syntheticScreenshot(3840, 2160);
    return image;
}

// JPEG has no alpha channel; flattening here, once, keeps that cost out of the encoders' times.
const QImage& screenshot1080()
{
    static const QImage image = Saver::opaque(syntheticScreenshot(1920, 1080), Qt::white);
    return image;
}

void BM_PngGlimso4K(benchmark::State& state)
{
    encodeLoop(state, screenshot4K(), [](const QImage& i) { return ImageEncoders::png(i); });
}
BENCHMARK(BM_PngGlimso4K)->Unit(benchmark::kMillisecond)->Iterations(5);

// Same pixels as BM_PngGlimso4K, so the difference in time and KB comes from the settings alone.
void BM_PngLibraryDefaults4K(benchmark::State& state)
{
    encodeLoop(state, screenshot4K(), [](const QImage& i) {
        return ImageEncoders::png(i, ImageEncoders::PngSettings::libraryDefaults());
    });
}
BENCHMARK(BM_PngLibraryDefaults4K)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PngGlimso4KTransparent(benchmark::State& state)
{
    // One transparent pixel makes the file RGBA, as a styled capture with rounded corners is.
    QImage image = screenshot4K().copy();
    // A premultiplied pixel with zero alpha must have zero colour too, and 0 is both. The copy
    // keeps the shared screenshot opaque for the other benchmarks.
    image.setPixel(0, 0, 0);
    encodeLoop(state, image, [](const QImage& i) { return ImageEncoders::png(i); });
}
BENCHMARK(BM_PngGlimso4KTransparent)->Unit(benchmark::kMillisecond)->Iterations(5);

// The PNG files in $GLIMSO_BENCH_PNGS (such as the screens bench/capture_vs_scrot.sh keeps
// with GLIMSO_BENCH_KEEP), each written as Glimso writes a capture of it.
const bool kPngFilesRegistered = [] {
    // The bool exists to run this lambda at load, so the benchmarks are registered before the
    // library looks for them. An unset or empty variable adds none.
    const QString folder = qEnvironmentVariable("GLIMSO_BENCH_PNGS");
    if (folder.isEmpty()) return false;
    for (const QFileInfo& file : QDir(folder).entryInfoList({QStringLiteral("*.png")}, QDir::Files, QDir::Name)) {
        // The path is captured by value because the benchmark runs long after this loop has ended.
        const auto run = [path = file.filePath()](benchmark::State& state) {
            const QImage image = QImage(path).convertToFormat(kImageFormat);
            encodeLoop(state, image, [](const QImage& i) { return ImageEncoders::png(i); });
        };
        // The file name is part of the benchmark's name, so a filter can pick out one file.
        benchmark::RegisterBenchmark(("BM_PngFile/" + file.fileName()).toStdString().c_str(), run)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
    }
    return true;
}();

void BM_Jpeg1080(benchmark::State& state)
{
    encodeLoop(state, screenshot1080(),
               [](const QImage& i) { return ImageEncoders::jpeg(i, 0.9); });
}
BENCHMARK(BM_Jpeg1080)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_Heic1080(benchmark::State& state)
{
    encodeLoop(state, screenshot1080(),
               [](const QImage& i) { return ImageEncoders::heic(i, 0.9); });
}
BENCHMARK(BM_Heic1080)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

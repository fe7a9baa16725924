// Text recognition and sensitive-data detection (README "Text recognition").
#include "platform/tesseract/tesseract_recognizer.h"
#include "text/ocr.h"
#include "text/sensitive.h"

#include <QFont>
#include <QPainter>
#include <benchmark/benchmark.h>

using namespace glimso;

namespace {

// A thousand lines as a recogniser returns them from everyday screens: menus, mail, code,
// tables; one in ten holds an e-mail address, a phone number or a key.
QStringList typicalLines()
{
    const QStringList plain = {
        "File  Edit  View  Insert  Format  Tools  Help",
        "The quick brown fox jumps over the lazy dog near the river bank.",
        "Invoice 2024-0117 due on 17 May 2024, total 1,284.50 EUR",
        "if (result.isEmpty()) return std::nullopt; // nothing to do",
        "Meeting moved to Thursday at 14:30 in room 4.12",
        "Downloads  Documents  Pictures  Music  Videos",
        "Build succeeded: 478 tests passed in 119.18 s",
        "Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod",
        "Version 5.3.0 (build 2023-01-11) - release notes",
    };
    const QStringList secret = {
        "Reply to maria.lopez@example.org before Friday",
        "Call +1 (415) 555-0132 for support",
        "export GITHUB_TOKEN=ghp_16C7e42F292c6912E7710c838347Ae178B4a",
    };
    QStringList lines;
    for (int i = 0; i < 1000; ++i) lines << (i % 10 == 9 ? secret[(i / 10) % secret.size()] : plain[i % plain.size()]);
    return lines;
}

// A 2880 x 1800 capture of a HiDPI screen (scale 2): a sidebar of contacts, a mail with
// paragraphs, a table, in 26-pixel text.
QImage hidpiCapture()
{
    QImage image(2880, 1800, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(246, 246, 246));
    QPainter p(&image);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(26);
    p.setFont(font);
    p.setPen(QColor(30, 30, 30));
    p.fillRect(0, 0, 2880, 90, QColor(225, 225, 230));
    p.drawText(40, 58, "Inbox   Sent   Drafts   Archive   Settings");
    p.fillRect(0, 90, 700, 1710, QColor(235, 236, 240));
    const QStringList people = {"Maria Lopez", "John Smith", "Ayşe Yılmaz", "Wei Chen", "Olga Ivanova"};
    for (int i = 0; i < 24; ++i) {
        p.drawText(40, 150 + i * 68, people[i % people.size()]);
        if (i % 6 == 0) p.drawText(40, 180 + i * 68, QStringLiteral("contact%1@example.com").arg(i));
    }
    const QStringList paragraph = {
        "Hello team, the quarterly report is attached. Please review the figures",
        "in section three before our call on Thursday. If anything is unclear,",
        "reach me at +44 20 7946 0958 or write to finance@example.org.",
        "The deployment key for staging is AKIAIOSFODNN7EXAMPLE; rotate it after use.",
        "Best regards,",
        "Maria",
    };
    for (int i = 0; i < paragraph.size(); ++i) p.drawText(780, 180 + i * 44, paragraph[i]);
    for (int row = 0; row < 16; ++row)
        for (int col = 0; col < 4; ++col)
            p.drawText(780 + col * 500, 560 + row * 70,
                       col == 0 ? QStringLiteral("Item %1").arg(row + 1)
                                : QStringLiteral("%1.%2 EUR").arg((row + 3) * (col + 7) * 13).arg(row * 7 % 100));
    return image;
}

// An 800 x 600 crop of a dialog at scale 1: labels, fields, buttons in 13-pixel text.
QImage dialogCrop()
{
    QImage image(800, 600, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(242, 242, 242));
    QPainter p(&image);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(13);
    p.setFont(font);
    p.setPen(QColor(40, 40, 40));
    const QStringList labels = {"Name", "E-mail", "Phone", "Company", "Address", "City", "Country", "Notes"};
    for (int i = 0; i < labels.size(); ++i) {
        p.drawText(30, 60 + i * 50, labels[i]);
        p.fillRect(160, 42 + i * 50, 580, 28, Qt::white);
        p.drawRect(160, 42 + i * 50, 580, 28);
        p.drawText(170, 61 + i * 50, i == 1 ? "maria.lopez@example.org" : i == 2 ? "+1 (415) 555-0132" : "Some value typed here");
    }
    for (const auto& [x, text] : std::vector<std::pair<int, QString>>{{480, "Cancel"}, {600, "Save"}}) {
        p.drawRect(x, 520, 110, 34);
        p.drawText(x + 30, 542, text);
    }
    return image;
}

TesseractRecognizer& warmRecognizer()
{
    static TesseractRecognizer recognizer;
    return recognizer;
}

} // namespace

// Goal: at most 20 ms for the thousand lines.
static void BM_SensitiveMatches1000Lines(benchmark::State& state)
{
    const QStringList lines = typicalLines();
    std::size_t found = 0;
    for (auto _ : state)
        for (const QString& line : lines) found += Sensitive::matches(line).size();
    benchmark::DoNotOptimize(found);
}
BENCHMARK(BM_SensitiveMatches1000Lines)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// Automatic redaction of a 2880 x 1800 capture: four tiles over one engine per core.
// Goal: at most 3 s. Engines started before timing (the resident Glimso keeps them).
static void BM_SensitiveBoxes2880x1800(benchmark::State& state)
{
    const QImage image = hidpiCapture();
    TesseractRecognizer& recognizer = warmRecognizer();
    OCR::sensitiveBoxes(recognizer, image); // starts every engine
    std::size_t boxes = 0;
    for (auto _ : state) boxes = OCR::sensitiveBoxes(recognizer, image).boxes.size();
    state.counters["boxes"] = double(boxes);
    state.counters["engines"] = recognizer.concurrency();
}
BENCHMARK(BM_SensitiveBoxes2880x1800)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The same with other scales before recognition (tenths) and without (0) or with (1)
// Tesseract's second pass over inverted lines, for the README's comparison.
static void BM_SensitiveBoxes2880x1800AtScale(benchmark::State& state)
{
    const QImage image = hidpiCapture();
    TesseractRecognizer::Options options;
    options.accurateScale = state.range(0) / 10.0;
    if (state.range(1) == 0) options.variables.push_back({"tessedit_do_invert", "0"});
    TesseractRecognizer recognizer(options);
    OCR::sensitiveBoxes(recognizer, image);
    std::size_t boxes = 0;
    for (auto _ : state) boxes = OCR::sensitiveBoxes(recognizer, image).boxes.size();
    state.counters["boxes"] = double(boxes);
}
BENCHMARK(BM_SensitiveBoxes2880x1800AtScale)->Args({10, 1})->Args({15, 1})->Args({10, 0})->Args({15, 0})->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

// Text capture of an 800 x 600 dialog with a warm engine. Goal: at most 1.0 s.
static void BM_WarmRecognition800x600(benchmark::State& state)
{
    const QImage image = dialogCrop();
    TesseractRecognizer& recognizer = warmRecognizer();
    recognizer.recognize(image, false);
    std::size_t lines = 0;
    for (auto _ : state) lines = OCR::text(recognizer, image).text.count(u'\n') + 1;
    state.counters["lines"] = double(lines);
}
BENCHMARK(BM_WarmRecognition800x600)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// Starting one engine ("eng+tur"), what warmUp() spares the first text capture.
static void BM_EngineStart(benchmark::State& state)
{
    for (auto _ : state) {
        TesseractRecognizer fresh;
        benchmark::DoNotOptimize(fresh.unavailableReason());
    }
}
BENCHMARK(BM_EngineStart)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

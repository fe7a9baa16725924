// Real Tesseract on images rendered with known text at known places: the lines, their
// boxes, the boxes of the secrets, and the redaction those boxes make.
#include "capture/pipeline.h"
#include "platform/tesseract/tesseract_recognizer.h"
#include "text/ocr.h"
#include "text/ocr_text.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <gtest/gtest.h>

#include <atomic>
#include <algorithm>
#include <iterator>
#include <set>
#include <string>
#include <unistd.h>
#include <thread>

using namespace glimso;

namespace {

struct Rendered {
    QImage image;
    std::vector<QRect> secrets; // ink of each secret
    std::vector<QRect> words;   // ink of words that are no secret
    std::vector<QRect> lines;   // ink of each whole line
};

// Four lines in Liberation Sans at 20 pixels: an e-mail, a phone number, a key, nothing.
Rendered render()
{
    struct Part {
        QString text;
        bool secret;
    };
    const std::vector<std::vector<Part>> rows = {
        {{"Contact", false}, {"maria.lopez@example.org", true}, {"today", false}},
        {{"Phone", false}, {"+1 (415) 555-0132", true}},
        {{"Token", false}, {"ghp_16C7e42F292c6912E7710c838347Ae178B4a", true}},
        {{"Nothing", false}, {"secret", false}, {"here", false}},
    };
    Rendered r;
    r.image = QImage(900, 320, QImage::Format_ARGB32_Premultiplied);
    r.image.fill(Qt::white);
    QPainter p(&r.image);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(20);
    p.setFont(font);
    p.setPen(QColor(20, 20, 20));
    const QFontMetrics metrics(font);
    const int space = metrics.horizontalAdvance(u' ');
    for (std::size_t row = 0; row < rows.size(); ++row) {
        int x = 30;
        const int baseline = 50 + int(row) * 70;
        QRect lineInk;
        for (const Part& part : rows[row]) {
            p.drawText(x, baseline, part.text);
            const QRect ink = metrics.tightBoundingRect(part.text).translated(x, baseline);
            (part.secret ? r.secrets : r.words).push_back(ink);
            lineInk = lineInk.united(ink);
            x += metrics.horizontalAdvance(part.text) + space;
        }
        r.lines.push_back(lineInk);
    }
    return r;
}

QRect toQRect(const Rect& r) { return QRect(int(r.x()), int(r.y()), int(r.width()), int(r.height())); }

TesseractRecognizer& recognizer()
{
    static TesseractRecognizer shared;
    return shared;
}

} // namespace

TEST(TextRecognition, LinesAndTheirBoxesMatchWhatWasDrawn)
{
    const Rendered r = render();
    Recognition recognition = OCR::recognize(recognizer(), r.image);
    ASSERT_TRUE(recognition.ok()) << recognition.error.toStdString();
    // The recognizer's order is its blocks'; the drawing's is top to bottom.
    std::stable_sort(recognition.lines.begin(), recognition.lines.end(),
                     [](const RecognizedLine& a, const RecognizedLine& b) { return a.rect.midY() < b.rect.midY(); });
    ASSERT_EQ(recognition.lines.size(), 4u) << OCRText::join(recognition.lines).toStdString();
    const QStringList expected = {"Contact maria.lopez@example.org today", "Phone +1 (415) 555-0132",
                                  "Token ghp_16C7e42F292c6912E7710c838347Ae178B4a", "Nothing secret here"};
    for (std::size_t i = 0; i < 4; ++i) {
        const RecognizedLine& line = recognition.lines[i];
        EXPECT_EQ(line.text, expected[int(i)]);
        const QRect ink = r.lines[i];
        const QRect got = toQRect(line.rect);
        EXPECT_NEAR(got.left(), ink.left(), 3) << i;
        EXPECT_NEAR(got.right(), ink.right(), 3) << i;
        EXPECT_NEAR(got.top(), ink.top(), 3) << i;
        EXPECT_NEAR(got.bottom(), ink.bottom(), 3) << i;
        // Symbols: exact UTF-16 ranges, in order, inside the line.
        qsizetype next = 0;
        for (const RecognizedSymbol& s : line.symbols) {
            EXPECT_GE(s.location, next);
            EXPECT_LE(s.location + s.length, line.text.size());
            EXPECT_NE(line.text[s.location], u' ');
            next = s.location + s.length;
        }
    }
    EXPECT_EQ(OCRText::join(recognition.lines), expected.join(u'\n'));
    EXPECT_EQ(OCR::text(recognizer(), r.image, Point{40, 85}).text, expected.join(u'\n')); // between lines: all
    EXPECT_EQ(OCR::text(recognizer(), r.image, Point{double(r.lines[1].center().x()), double(r.lines[1].center().y())}).text,
              expected[1]);
}

TEST(TextRecognition, SensitiveBoxesCoverExactlyTheSecrets)
{
    const Rendered r = render();
    const OCR::BoxesResult result = OCR::sensitiveBoxes(recognizer(), r.image);
    ASSERT_TRUE(result.ok()) << result.error.toStdString();
    ASSERT_EQ(result.boxes.size(), r.secrets.size());
    for (std::size_t i = 0; i < r.secrets.size(); ++i) {
        const QRect box = toQRect(result.boxes[i]);
        const QRect ink = r.secrets[i];
        EXPECT_TRUE(box.contains(ink)) << i;
        // No more than the margin (a quarter and a fifth of the line height) and the
        // recognizer's slack of a few pixels.
        const int h = ink.height();
        EXPECT_LE(ink.left() - box.left(), h / 2 + 4) << i;
        EXPECT_LE(box.right() - ink.right(), h / 2 + 4) << i;
        EXPECT_LE(ink.top() - box.top(), h / 2 + 4) << i;
        EXPECT_LE(box.bottom() - ink.bottom(), h / 2 + 4) << i;
        for (const QRect& word : r.words) EXPECT_FALSE(box.intersects(word)) << i;
    }
}

TEST(TextRecognition, RedactionPixelatesTheSecretsAndNothingElse)
{
    const Rendered r = render();
    PipelineSettings settings;
    settings.autoRedact = true;
    std::vector<Rect> boxes;
    const QImage out = Pipeline::process(r.image, {1, Rect(0, 0, 900, 320), {}}, settings, [&](const QImage& image) {
        boxes = OCR::sensitiveBoxes(recognizer(), image).boxes;
        return SensitiveSearch{boxes, {}};
    });
    ASSERT_EQ(boxes.size(), 3u);
    const QImage in = r.image.convertToFormat(out.format());
    for (int y = 0; y < in.height(); ++y)
        for (int x = 0; x < in.width(); ++x) {
            if (out.pixel(x, y) == in.pixel(x, y)) continue;
            bool inside = false;
            for (const Rect& b : boxes) inside = inside || b.contains(Point{x + 0.5, y + 0.5});
            ASSERT_TRUE(inside) << "changed outside every box at " << x << "," << y;
        }
    for (const QRect& secret : r.secrets) {
        int changed = 0;
        for (int y = secret.top(); y <= secret.bottom(); ++y)
            for (int x = secret.left(); x <= secret.right(); ++x) changed += out.pixel(x, y) != in.pixel(x, y);
        EXPECT_GT(changed, secret.width() * secret.height() / 4);
    }
}

TEST(TextRecognition, AnImageWithoutTextGivesNothing)
{
    QImage blank(640, 480, QImage::Format_ARGB32_Premultiplied);
    blank.fill(QColor(240, 240, 240));
    const OCR::TextResult text = OCR::text(recognizer(), blank);
    EXPECT_TRUE(text.ok());
    EXPECT_TRUE(text.text.isEmpty());
    const OCR::BoxesResult boxes = OCR::sensitiveBoxes(recognizer(), blank);
    EXPECT_TRUE(boxes.ok());
    EXPECT_TRUE(boxes.boxes.empty());
    // Degenerate images: no crash, nothing found.
    EXPECT_TRUE(recognizer().recognize(QImage(), false).lines.empty());
    EXPECT_TRUE(recognizer().recognize(QImage(1, 1, QImage::Format_Mono), false).lines.empty());
    EXPECT_TRUE(recognizer().recognize(QImage(3, 5000, QImage::Format_RGB888), false).ok());
}

TEST(TextRecognition, MissingDataNamesThePackages)
{
    TesseractRecognizer::Options options;
    options.dataPath = QStringLiteral("/nonexistent/tessdata");
    TesseractRecognizer missing(options);
    const QString reason = missing.unavailableReason();
    EXPECT_TRUE(reason.contains("tesseract-ocr-eng")) << reason.toStdString();
    EXPECT_TRUE(reason.contains("tesseract-ocr-tur")) << reason.toStdString();
    const Recognition r = missing.recognize(render().image, false);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.error, reason);
    EXPECT_EQ(missing.startedEngines(), 0);

    // Only the Turkish data missing: only its package is named.
    const QString folder = QDir::tempPath() + "/glimso-tessdata-" + QString::number(QCoreApplication::applicationPid());
    QDir().mkpath(folder);
    QFile::link(TesseractRecognizer::defaultDataFolder() + "/eng.traineddata", folder + "/eng.traineddata");
    const QString message = TesseractRecognizer::unavailableMessage("eng+tur", folder);
    EXPECT_TRUE(message.contains("tesseract-ocr-tur"));
    EXPECT_FALSE(message.contains("tesseract-ocr-eng"));
    QDir(folder).removeRecursively();
}

TEST(TextRecognition, EnginesArePooledAndWarmUpDoesNotBlock)
{
    TesseractRecognizer::Options options;
    options.maxEngines = 2;
    TesseractRecognizer pool(options);
    pool.warmUp();
    pool.warmUp();
    const Rendered r = render();
    std::vector<std::thread> threads;
    std::atomic<int> right{0};
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([&] { right += pool.recognize(r.image, false).lines.size() == 4; });
    for (auto& t : threads) t.join();
    EXPECT_EQ(right, 4);
    EXPECT_LE(pool.startedEngines(), 2);
    EXPECT_EQ(pool.concurrency(), 2);
}

// Engines start on worker threads while the main thread reads the environment (fontconfig
// does, at the first font): a change to it there reallocates glibc's array under the reader.
TEST(TextRecognition, EnginesLeaveTheEnvironmentAsItWas)
{
    const auto entries = [] {
        std::set<std::string> all;
        for (char** e = environ; *e; ++e) all.emplace(*e);
        return all;
    };
    char** const array = environ;
    const std::set<std::string> before = entries();
    {
        TesseractRecognizer pool;
        pool.warmUp();
        EXPECT_TRUE(pool.recognize(render().image, true).ok());
    }
    const std::set<std::string> after = entries();
    std::vector<std::string> changed;
    std::set_symmetric_difference(before.begin(), before.end(), after.begin(), after.end(), std::back_inserter(changed));
    EXPECT_TRUE(changed.empty()) << changed.front();
    EXPECT_EQ(environ, array); // nothing added and taken away again either
}

TEST(TextRecognition, AnImageAboveTheLimitIsReadInBandsEachLineOnce)
{
    // Bands of 400 rows overlapping by 100 (starting at 0, 300, 600, 900): lines drawn
    // across every band edge and in every overlap come out once, where they were drawn.
    TesseractRecognizer::Options options;
    options.maxWholePixels = 900.0 * 400;
    options.bandOverlap = 100;
    TesseractRecognizer banded(options);
    QImage image(900, 1250, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter p(&image);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(24);
    p.setFont(font);
    p.setPen(Qt::black);
    const std::vector<std::pair<int, QString>> drawn = {
        {80, "Alpha line at the top"},        {310, "Bravo in the first overlap"},
        {360, "Charlie near the band middle"}, {410, "Delta across the first edge"},
        {650, "Echo across the second edge"}, {700, "Foxtrot after it"},
        {960, "Golf in the last overlap"},    {1200, "Hotel at the bottom"},
    };
    for (const auto& [baseline, text] : drawn) p.drawText(40, baseline, text);
    p.end();
    Recognition r = banded.recognize(image, false);
    ASSERT_TRUE(r.ok());
    std::stable_sort(r.lines.begin(), r.lines.end(),
                     [](const RecognizedLine& a, const RecognizedLine& b) { return a.rect.midY() < b.rect.midY(); });
    ASSERT_EQ(r.lines.size(), drawn.size()) << OCRText::join(r.lines).toStdString();
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        EXPECT_EQ(r.lines[i].text, drawn[i].second);
        EXPECT_NEAR(r.lines[i].rect.maxY(), drawn[i].first, 8) << i; // the baseline, give or take a descender
        for (const RecognizedSymbol& s : r.lines[i].symbols) EXPECT_TRUE(r.lines[i].rect.insetBy(-1, -1).contains(s.rect));
    }
}

namespace {

// Columns drawn side by side on shared baselines, each cell at its own x.
struct Columns {
    const char* what;
    const char* family;
    int pixelSize;
    std::vector<int> xs;                     // left edge of each column
    std::vector<std::vector<QString>> cells; // rows of cells, one per column
};

QImage renderColumns(const Columns& c, int width)
{
    QFont font(QString::fromUtf8(c.family));
    font.setPixelSize(c.pixelSize);
    const QFontMetrics metrics(font);
    const int lineHeight = metrics.height() * 3 / 2;
    QImage image(width, lineHeight * int(c.cells.size()) + 2 * c.pixelSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(250, 250, 250));
    QPainter p(&image);
    p.setFont(font);
    p.setPen(QColor(30, 30, 30));
    for (size_t row = 0; row < c.cells.size(); ++row)
        for (size_t col = 0; col < c.cells[row].size(); ++col)
            p.drawText(c.xs[col], c.pixelSize + int(row) * lineHeight + metrics.ascent(), c.cells[row][col]);
    return image;
}

} // namespace

// Tesseract reads words on one baseline as one line however far apart: the text of a
// click in one column must hold that column alone, and all the text keeps columns apart
// with two spaces.
TEST(TextRecognition, ColumnsOfAScreenStayApart)
{
    const Columns layouts[] = {
        {"a settings pane", "DejaVu Sans", 13, {20, 300},
         {{"Save folder", "Downloads"}, {"File format", "PNG image"}, {"Play a sound", "On"}}},
        {"two panes of prose", "Liberation Sans", 14, {20, 330},
         {{"The quick brown fox jumps over", "Lorem ipsum dolor sit amet"},
          {"the lazy dog and runs away", "consectetur adipiscing elit"}}},
        {"a table", "DejaVu Sans", 12, {20, 200, 300},
         {{"Name", "Size", "Modified"}, {"report.pdf", "1.2 MB", "17 May 2024"}, {"notes.txt", "640 KB", "Yesterday"}}},
    };
    for (const Columns& c : layouts) {
        const QImage image = renderColumns(c, c.xs.back() + 300);
        const Recognition recognition = OCR::recognize(recognizer(), image);
        ASSERT_TRUE(recognition.ok());
        QStringList rows;
        for (const auto& row : c.cells) rows << QStringList(row.begin(), row.end()).join(QStringLiteral("  "));
        EXPECT_EQ(OCRText::join(recognition.lines), rows.join(u'\n')) << c.what;

        // A click on the first row's word in each column.
        QFont font(QString::fromUtf8(c.family));
        font.setPixelSize(c.pixelSize);
        const QFontMetrics metrics(font);
        for (size_t col = 0; col < c.xs.size(); ++col) {
            QStringList column;
            for (const auto& row : c.cells) column << row[col];
            const Point click{c.xs[col] + 3.0, c.pixelSize + metrics.ascent() / 2.0};
            const std::optional<QString> paragraph = OCRText::paragraph(click, recognition.lines);
            ASSERT_TRUE(paragraph) << c.what << " column " << col;
            EXPECT_EQ(*paragraph, column.join(u'\n')) << c.what << " column " << col;
        }
    }
}

// A screenful is read as bands on several engines at once: every line is read once, none
// is cut at a band's edge or read twice, and they come in reading order.
TEST(TextRecognition, AScreenReadInBandsGivesEveryLineOnce)
{
    QImage image(1200, 900, QImage::Format_RGB32);
    image.fill(QColor(250, 250, 250));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(14);
    const QFontMetrics metrics(font);
    QPainter p(&image);
    p.setFont(font);
    p.setPen(QColor(30, 30, 30));
    QStringList expected;
    for (int i = 0, y = 20 + metrics.ascent(); y < 880; ++i, y += metrics.height() * 3 / 2) {
        expected << QStringLiteral("Line %1 of the settings window").arg(i + 10);
        p.drawText(20, y, expected.back());
    }
    p.end();
    TesseractRecognizer::Options options;
    options.maxEngines = 4;
    options.maxParallelBands = 4;
    TesseractRecognizer bands(options);
    const Recognition r = bands.recognize(image, false);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(OCRText::join(r.lines), expected.join(u'\n'));
    EXPECT_GT(bands.startedEngines(), 1);
}

// A change of languages lets the idle engines go; the next recognition starts one in the
// new languages, and reads.
TEST(TextRecognition, ChangingTheLanguagesReplacesTheEngines)
{
    TesseractRecognizer::Options options;
    options.maxEngines = 1;
    TesseractRecognizer r(options);
    ASSERT_TRUE(r.recognize(render().image, false).ok());
    EXPECT_EQ(r.startedEngines(), 1);
    r.setLanguages(QStringLiteral("eng"));
    EXPECT_EQ(r.startedEngines(), 0);
    EXPECT_EQ(r.languages(), "eng");
    const Recognition again = r.recognize(render().image, false);
    ASSERT_TRUE(again.ok());
    EXPECT_FALSE(again.lines.empty());
    EXPECT_EQ(r.startedEngines(), 1);
}

// Light text on a dark theme, and a selected row (white on blue) among dark-on-light
// ones, read as their text.
TEST(TextRecognition, DarkThemesAndSelectedRowsRead)
{
    const QStringList lines = {QStringLiteral("Recent files and folders"), QStringLiteral("report for the quarter.pdf"),
                               QStringLiteral("Open the settings window")};
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(13);
    const QFontMetrics metrics(font);
    const int lineHeight = metrics.height() * 3 / 2;
    for (const bool dark : {true, false}) {
        QImage image(420, lineHeight * 3 + 26, QImage::Format_RGB32);
        image.fill(dark ? QColor(43, 43, 43) : QColor(250, 250, 250));
        QPainter p(&image);
        p.setFont(font);
        for (int i = 0; i < 3; ++i) {
            const int top = 13 + i * lineHeight;
            QColor ink = dark ? QColor(220, 220, 220) : QColor(30, 30, 30);
            if (!dark && i == 1) {
                p.fillRect(0, top - (lineHeight - metrics.height()) / 2, image.width(), lineHeight, QColor(53, 132, 228));
                ink = Qt::white;
            }
            p.setPen(ink);
            p.drawText(13, top + metrics.ascent(), lines[i]);
        }
        p.end();
        const Recognition r = OCR::recognize(recognizer(), image);
        ASSERT_TRUE(r.ok());
        EXPECT_EQ(OCRText::join(r.lines), lines.join(u'\n')) << (dark ? "dark theme" : "a selected row");
    }
}

#include "platform/fake/fake_text_recognizer.h"
#include "text/ocr.h"

#include <gtest/gtest.h>

#include <set>

using namespace glimso;

namespace {

// A line whose symbols are one per code unit, each `advance` wide, words separated by one
// space that has no symbol.
RecognizedLine placed(const QString& text, double x, double y, double advance, double height)
{
    RecognizedLine line{text, Rect(x, y, advance * text.size(), height), {}};
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i] != u' ') line.symbols.push_back({i, 1, Rect(x + advance * i, y, advance, height)});
    return line;
}

} // namespace

TEST(OCRRangeBox, ExactBoxIsTheUnionOfTheTouchedSymbols)
{
    const RecognizedLine line = placed("mail bob@x.io now", 100, 50, 10, 20);
    struct Case {
        const char* name;
        qsizetype location, length;
        std::optional<Rect> expected;
    };
    const std::vector<Case> cases = {
        {"a word", 5, 8, Rect(150, 50, 80, 20)},
        {"the first character", 0, 1, Rect(100, 50, 10, 20)},
        {"across a space", 3, 3, Rect(130, 50, 30, 20)},
        {"a space alone touches no symbol", 4, 1, std::nullopt},
        {"an empty range", 5, 0, std::nullopt},
        {"beyond the text", 40, 3, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(OCR::exactBox(line, c.location, c.length), c.expected) << c.name;

    // A symbol of two code units (a surrogate pair) is touched by either half.
    RecognizedLine astral{QStringLiteral("a\U0001F600b"), Rect(0, 0, 30, 10), {}};
    astral.symbols = {{0, 1, Rect(0, 0, 10, 10)}, {1, 2, Rect(10, 0, 10, 10)}, {3, 1, Rect(20, 0, 10, 10)}};
    EXPECT_EQ(OCR::exactBox(astral, 2, 1), Rect(10, 0, 10, 10));
    // Symbols without area give no box.
    RecognizedLine flat{"ab", Rect(0, 0, 20, 10), {{0, 1, Rect(0, 0, 0, 10)}, {1, 1, Rect(0, 0, 0, 10)}}};
    EXPECT_EQ(OCR::exactBox(flat, 0, 2), std::nullopt);
}

TEST(OCRRangeBox, EstimateCountsGraphemeClusters)
{
    struct Case {
        const char* name;
        QString text;
        qsizetype location, length;
        Rect expected;
    };
    const Rect line(100, 10, 400, 20);
    const std::vector<Case> cases = {
        // The Part's example: characters 10 to 19 of a line of 40 start a quarter of the
        // way along and are a quarter of its width wide.
        {"characters 10 to 19 of 40", QString(40, u'x'), 10, 10, Rect(200, 10, 100, 20)},
        {"the whole line", QString(40, u'x'), 0, 40, line},
        // "é" written as e and a combining accent is one character: 4 characters in all.
        {"combining marks count once", QStringLiteral("e\u0301e\u0301ab"), 4, 2, Rect(300, 10, 200, 20)},
        {"a surrogate pair is one character", QStringLiteral("\U0001F600\U0001F600ab"), 4, 1, Rect(300, 10, 100, 20)},
        // three characters: a, e with its accent, b
        {"a range inside a cluster touches it", QStringLiteral("ae\u0301b"), 2, 1, Rect(100 + 400.0 / 3, 10, 400.0 / 3, 20)},
        {"an empty text divides by one", QString(), 0, 0, Rect(100, 10, 0, 20)},
    };
    for (const Case& c : cases) EXPECT_EQ(OCR::estimatedBox(c.text, line, c.location, c.length), c.expected) << c.name;
}

TEST(OCRRangeBox, MarginGrowsByAQuarterAndAFifthOfTheHeight)
{
    EXPECT_EQ(OCR::withMargin(Rect(100, 50, 60, 20)), Rect(95, 46, 70, 28));
    EXPECT_EQ(OCR::withMargin(Rect(10.5, 10.5, 10, 10)), Rect(8, 8, 15, 15)); // made integral outwards
}

TEST(OCRSensitiveBoxes, ExactBoxesWhenSymbolsPlaceTheMatchElseTheEstimate)
{
    const RecognizedLine withSymbols = placed("mail bob@x.io now", 100, 50, 10, 20);
    RecognizedLine withoutSymbols = withSymbols;
    withoutSymbols.symbols.clear();
    EXPECT_EQ(OCR::sensitiveBoxes({withSymbols}), std::vector<Rect>{Rect(145, 46, 90, 28)});
    // 17 characters in 170 pixels: the same box, estimated.
    EXPECT_EQ(OCR::sensitiveBoxes({withoutSymbols}), std::vector<Rect>{Rect(145, 46, 90, 28)});
    EXPECT_TRUE(OCR::sensitiveBoxes({placed("nothing to see", 0, 0, 10, 20)}).empty());
}

TEST(OCRText, ParagraphUnderThePointElseEverything)
{
    FakeTextRecognizer fake;
    fake.setLines({placed("first", 0, 0, 10, 20), placed("second", 0, 25, 10, 20), placed("apart", 0, 200, 10, 20)});
    const QImage image(300, 300, QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(OCR::text(fake, image, Point{5, 30}).text, "first\nsecond");
    EXPECT_EQ(OCR::text(fake, image, Point{5, 100}).text, "first\nsecond\napart");
    EXPECT_EQ(OCR::text(fake, image).text, "first\nsecond\napart");
    ASSERT_EQ(fake.calls().size(), 3u);
    EXPECT_FALSE(fake.calls()[0].fast); // every caller asks for accurate recognition

    fake.setLines({});
    const OCR::TextResult none = OCR::text(fake, image);
    EXPECT_TRUE(none.ok());
    EXPECT_TRUE(none.text.isEmpty());
}

TEST(OCRErrors, AnUnavailableRecognizerIsNotNothingFound)
{
    FakeTextRecognizer fake;
    fake.failToStart("text recognition is not available: install tesseract-ocr-eng");
    const QImage small(300, 300, QImage::Format_ARGB32_Premultiplied);
    const QImage large(4000, 2500, QImage::Format_ARGB32_Premultiplied);
    const OCR::TextResult text = OCR::text(fake, small);
    EXPECT_FALSE(text.ok());
    EXPECT_TRUE(text.error.contains("tesseract-ocr-eng"));
    for (const QImage* image : {&small, &large}) {
        const OCR::BoxesResult boxes = OCR::sensitiveBoxes(fake, *image);
        EXPECT_FALSE(boxes.ok());
        EXPECT_TRUE(boxes.boxes.empty());
        EXPECT_TRUE(boxes.error.contains("tesseract-ocr-eng"));
    }
    fake.failToStart({});
    EXPECT_TRUE(OCR::sensitiveBoxes(fake, large).ok());
}

TEST(OCRSensitiveBoxes, OneTileIsTheWholeImageUncropped)
{
    FakeTextRecognizer fake;
    fake.setLines({placed("bob@x.io", 10, 10, 10, 20)});
    const QImage image(2000, 1200, QImage::Format_ARGB32_Premultiplied);
    const OCR::BoxesResult result = OCR::sensitiveBoxes(fake, image);
    ASSERT_EQ(fake.calls().size(), 1u);
    EXPECT_EQ(fake.calls()[0].size, QSize(2000, 1200));
    EXPECT_EQ(result.boxes, std::vector<Rect>{Rect(5, 6, 90, 28)});
    EXPECT_TRUE(OCR::sensitiveBoxes(fake, QImage()).boxes.empty());
}

TEST(OCRSensitiveBoxes, TilesAreSearchedInParallelAndBoxesMovedIntoTheImage)
{
    // 2001 x 1200: two tiles, at x = 0 and x = 1. Each tile sees an e-mail at its own
    // (10, 10); the boxes come back in tile order, moved by the tile's origin.
    QImage image(2001, 1200, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    const uchar* base = image.constBits();
    const qsizetype stride = image.bytesPerLine();
    FakeTextRecognizer fake;
    fake.setConcurrency(2);
    std::mutex mutex;
    std::set<int> origins;
    fake.setScript([&](const QImage& tile) {
        // A view into the image: where it starts says which tile it is.
        const qsizetype offset = tile.constBits() - base;
        std::lock_guard lock(mutex);
        origins.insert(int(offset % stride / 4));
        EXPECT_EQ(offset / stride, 0);
        return std::vector<RecognizedLine>{placed("bob@x.io", 10, 10, 10, 20)};
    });
    const OCR::BoxesResult result = OCR::sensitiveBoxes(fake, image);
    EXPECT_EQ(origins, (std::set<int>{0, 1}));
    EXPECT_EQ(result.boxes, (std::vector<Rect>{Rect(5, 6, 90, 28), Rect(6, 6, 90, 28)}));
    for (const auto& call : fake.calls()) EXPECT_EQ(call.size, QSize(2000, 1200));
}

TEST(OCRSensitiveBoxes, AHugeImageIsSearchedInTilesWithoutCopies)
{
    // 20000 x 20000 in 8-bit grey (400 MB), so that the test stays light: every tile the
    // recognizer sees is at most 2000 x 1200 and shares the image's pixels.
    QImage image(20000, 20000, QImage::Format_Grayscale8);
    ASSERT_FALSE(image.isNull());
    const uchar* begin = image.constBits();
    const uchar* end = begin + image.sizeInBytes();
    FakeTextRecognizer fake;
    fake.setConcurrency(4);
    std::atomic<int> copies{0};
    fake.setScript([&](const QImage& tile) {
        if (tile.constBits() < begin || tile.constBits() >= end) ++copies;
        return std::vector<RecognizedLine>{};
    });
    const OCR::BoxesResult result = OCR::sensitiveBoxes(fake, image);
    EXPECT_TRUE(result.ok());
    const auto calls = fake.calls();
    EXPECT_EQ(calls.size(), 13u * 19u);
    for (const auto& call : calls) EXPECT_EQ(call.size, QSize(2000, 1200));
    EXPECT_EQ(copies, 0);
    EXPECT_LE(fake.mostAtOnce(), 4);
}

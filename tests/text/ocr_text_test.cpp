#include "text/ocr_text.h"

#include <gtest/gtest.h>

using namespace glimso;

namespace {

RecognizedLine line(const QString& text, double x, double y, double w, double h)
{
    return RecognizedLine{text, Rect(x, y, w, h), {}};
}

// A line of height h whose midY is `midY`.
RecognizedLine lineAt(const QString& text, double x, double midY, double w = 100, double h = 20)
{
    return line(text, x, midY - h / 2, w, h);
}

} // namespace

TEST(OCRTextJoin, RowsFormWhenMidlinesAreCloserThanHalfTheTallerLine)
{
    struct Case {
        const char* name;
        std::vector<RecognizedLine> lines;
        QString expected;
    };
    const std::vector<Case> cases = {
        {"midY 100 and 104, heights 20: one row", {lineAt("a", 0, 100), lineAt("b", 200, 104)}, "a  b"},
        {"midY 100 and 111: two rows", {lineAt("a", 0, 100), lineAt("b", 200, 111)}, "a\nb"},
        {"midY 100 and 110: exactly half is a new row", {lineAt("a", 0, 100), lineAt("b", 200, 110)}, "a\nb"},
        {"the taller line decides", {lineAt("a", 0, 100, 100, 40), lineAt("b", 200, 115, 100, 10)}, "a  b"},
        {"one row sorted by minX", {lineAt("right", 300, 100), lineAt("left", 20, 100)}, "left  right"},
        {"rows from the top", {lineAt("second", 0, 200), lineAt("first", 0, 100)}, "first\nsecond"},
        {"all empty texts", {lineAt("", 0, 100), lineAt("", 0, 200)}, ""},
        {"no lines", {}, ""},
        {"empty lines are dropped, not joined", {lineAt("a", 0, 100), lineAt("", 100, 100), lineAt("b", 200, 100)}, "a  b"},
        // compared with the row's last line, not its first: 100, 108, 116 chain into one row
        {"rows chain through their last line", {lineAt("a", 0, 100), lineAt("b", 100, 108), lineAt("c", 200, 116)},
         "a  b  c"},
        {"equal midY keeps input order within equal minX",
         {lineAt("one", 50, 100), lineAt("two", 50, 100)}, "one  two"},
        {"no trailing line feed", {lineAt("a", 0, 100), lineAt("b", 0, 200), lineAt("c", 0, 300)}, "a\nb\nc"},
    };
    for (const Case& c : cases) EXPECT_EQ(OCRText::join(c.lines), c.expected) << c.name;
}

TEST(OCRTextJoin, KeepsTextExactlyAsRecognised)
{
    const QString odd = QString::fromUtf16(u"a\0b", 3) + QChar(0xD800) + QStringLiteral(" שלום e\u0301");
    EXPECT_EQ(OCRText::join({lineAt(odd, 0, 100)}), odd);
}

TEST(OCRTextParagraph, GrowsThroughStackedLinesOnly)
{
    // Column one: three lines 20 high with gaps of 18 (0.9 line heights), then one after a
    // gap of exactly 20. Column two at the same heights, no horizontal overlap.
    const std::vector<RecognizedLine> lines = {
        line("c1 l1", 0, 0, 200, 20),     // 0
        line("c1 l2", 0, 38, 200, 20),    // 1
        line("c1 l3", 0, 76, 200, 20),    // 2
        line("c1 l4", 0, 116, 200, 20),   // 3: gap 20 = one line height: not taken
        line("c2 l1", 300, 0, 200, 20),   // 4
        line("c2 l2", 300, 38, 200, 20),  // 5
    };
    EXPECT_EQ(OCRText::paragraph({10, 45}, lines), QString("c1 l1\nc1 l2\nc1 l3"));
    EXPECT_EQ(OCRText::paragraph({10, 120}, lines), QString("c1 l4"));
    EXPECT_EQ(OCRText::paragraph({310, 5}, lines), QString("c2 l1\nc2 l2"));
}

TEST(OCRTextParagraph, EdgeCases)
{
    struct Case {
        const char* name;
        Point point;
        std::vector<RecognizedLine> lines;
        std::optional<QString> expected;
    };
    const std::vector<Case> cases = {
        {"a point between lines gives nothing", {10, 25}, {line("a", 0, 0, 100, 20), line("b", 0, 30, 100, 20)},
         std::nullopt},
        {"no lines", {0, 0}, {}, std::nullopt},
        {"max edges are outside", {100, 10}, {line("a", 0, 0, 100, 20)}, std::nullopt},
        {"min edges are inside", {0, 0}, {line("a", 0, 0, 100, 20)}, QString("a")},
        {"nested boxes seed with the smaller",
         {50, 45},
         {line("big", 0, 0, 400, 100), line("small", 40, 40, 30, 10)},
         QString("small")},
        {"equal areas seed with the first hit",
         {50, 10},
         {line("first", 0, 0, 100, 20), line("second", 20, 0, 100, 20)},
         QString("first")},
        {"an empty line is never a hit", {10, 10}, {line("", 0, 0, 100, 20)}, std::nullopt},
        {"overlapping by half a line height or more is not taken",
         {10, 5},
         {line("a", 0, 0, 100, 20), line("b", 0, 10, 100, 20)},
         QString("a")},
        {"overlapping by less than half is taken",
         {10, 5},
         {line("a", 0, 0, 100, 20), line("b", 0, 11, 100, 20)},
         QString("a\nb")},
        {"touching horizontally is not overlapping",
         {10, 5},
         {line("a", 0, 0, 100, 20), line("b", 100, 25, 100, 20)},
         QString("a")},
        {"equal gaps: the lower index wins",
         {10, 5},
         {line("a", 0, 0, 100, 20), line("x", 0, 25, 40, 20), line("y", 50, 25, 40, 20)},
         QString("a\nx")},
        {"a smaller gap wins over a lower index",
         {10, 5},
         {line("a", 0, 0, 100, 20), line("far", 0, 30, 40, 20), line("near", 50, 25, 40, 20)},
         QString("a\nnear")},
        {"grows upwards too",
         {10, 65},
         {line("top", 0, 0, 100, 20), line("mid", 0, 30, 100, 20), line("click", 0, 60, 100, 20)},
         QString("top\nmid\nclick")},
        {"grows from the newest edge: a wide line then a narrow one under it",
         {10, 5},
         {line("wide", 0, 0, 400, 20), line("narrow", 300, 30, 50, 20), line("under", 320, 60, 50, 20),
          line("left", 0, 60, 50, 20)},
         QString("wide\nnarrow\nunder")},
    };
    for (const Case& c : cases) EXPECT_EQ(OCRText::paragraph(c.point, c.lines), c.expected) << c.name;
}

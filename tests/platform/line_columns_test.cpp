// Cutting a recognised line at column gaps: which gaps part columns, and what each part
// keeps (text, symbols, rectangle).
#include "platform/tesseract/line_columns.h"

#include <gtest/gtest.h>

using namespace glimso;

namespace {

struct Word {
    const char* text;
    double x; // left edge of its first character
};

// A line of words in 7-pixel-wide characters, 14 pixels high at y 100 unless told: symbols for every
// character, none for the spaces, the text joined by single spaces as the recognizer does.
RecognizedLine lineOf(std::initializer_list<Word> words, double charWidth = 7, double height = 14)
{
    RecognizedLine line;
    double right = 0;
    for (const Word& w : words) {
        if (!line.text.isEmpty()) line.text += u' ';
        const QString text = QString::fromUtf8(w.text);
        for (qsizetype i = 0; i < text.size(); ++i) {
            RecognizedSymbol s;
            s.location = line.text.size();
            s.length = 1;
            s.rect = Rect(w.x + i * charWidth, 100, charWidth - 1, height);
            line.text += text[i];
            line.symbols.push_back(s);
        }
        right = w.x + text.size() * charWidth;
    }
    const double left = words.begin()->x;
    line.rect = Rect(left, 100, right - left, height);
    return line;
}

QStringList textsOf(const std::vector<RecognizedLine>& lines)
{
    QStringList texts;
    for (const RecognizedLine& l : lines) texts << l.text;
    return texts;
}

} // namespace

// Word gaps measured on rendered screens, in line heights: proportional spaces 0.25 to
// 0.45, a terminal's single space about 1, columns from about 1.5 up.
TEST(LineColumns, CutsOnlyWhereAGapIsMuchWiderThanTheLinesWordSpacing)
{
    struct Case {
        const char* what;
        RecognizedLine line;
        QStringList parts;
    };
    const Case cases[] = {
        {"a sentence stays whole", lineOf({{"It", 0}, {"was", 19}, {"the", 46}, {"best", 72}, {"of", 105}}),
         {"It was the best of"}},
        {"a setting and its value", lineOf({{"Save", 20}, {"folder", 53}, {"Downloads", 300}}),
         {"Save folder", "Downloads"}},
        {"two panes of prose",
         lineOf({{"the", 0}, {"lazy", 26}, {"dog", 59}, {"Lorem", 300}, {"ipsum", 340}}),
         {"the lazy dog", "Lorem ipsum"}},
        {"a header row of single words", lineOf({{"Name", 20}, {"Size", 200}, {"Modified", 300}}),
         {"Name", "Size", "Modified"}},
        {"a tight table row", lineOf({{"report.pdf", 20}, {"1.2", 111}, {"MB", 137}, {"17", 175}, {"May", 194}}),
         {"report.pdf", "1.2 MB", "17 May"}},
        // Monospace, 8-pixel pitch on a 10-pixel line: a single space parts the ink of two
        // words by about one line height, two spaces by about twice that.
        {"a terminal's single spaces stay",
         lineOf({{"drwxr", 0}, {"5", 48}, {"root", 64}, {"src", 104}}, 8, 10), {"drwxr 5 root src"}},
        {"a terminal's aligned fields part",
         lineOf({{"1234", 0}, {"root", 48}, {"2.0", 136}, {"glimso", 176}}, 8, 10),
         {"1234", "root", "2.0", "glimso"}},
    };
    for (const Case& c : cases) EXPECT_EQ(textsOf(LineColumns::split(c.line)), c.parts) << c.what;
}

TEST(LineColumns, EachPartKeepsItsSymbolsTextAndBox)
{
    const RecognizedLine line = lineOf({{"File", 20}, {"format", 55}, {"PNG", 300}});
    const std::vector<RecognizedLine> parts = LineColumns::split(line);
    ASSERT_EQ(parts.size(), 2u);

    const RecognizedLine& right = parts[1];
    EXPECT_EQ(right.text, "PNG");
    ASSERT_EQ(right.symbols.size(), 3u);
    EXPECT_EQ(right.symbols[0].location, 0);
    EXPECT_EQ(right.symbols[2].location, 2);
    EXPECT_EQ(right.symbols[0].rect, line.symbols[10].rect);
    // Across its symbols, the line's full height.
    EXPECT_EQ(right.rect, Rect(300, 100, 20, 14));

    const RecognizedLine& left = parts[0];
    EXPECT_EQ(left.text, "File format");
    EXPECT_EQ(left.symbols.size(), 10u);
    EXPECT_EQ(left.symbols[4].location, 5); // "f" of format, after the space
    EXPECT_EQ(left.rect, Rect(20, 100, 76, 14));
}

TEST(LineColumns, LinesWithoutSymbolsOrHeightStayAsTheyAre)
{
    RecognizedLine bare;
    bare.text = QStringLiteral("Name      Size");
    bare.rect = Rect(0, 0, 200, 14);
    EXPECT_EQ(textsOf(LineColumns::split(bare)), QStringList{bare.text});

    RecognizedLine flat = lineOf({{"a", 0}, {"b", 300}});
    flat.rect = Rect(0, 100, 307, 0);
    EXPECT_EQ(textsOf(LineColumns::split(flat)), QStringList{"a b"});
}

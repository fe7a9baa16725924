// Where an image is cut into bands for engines reading at once: only across rows without
// text, near even shares.
#include "platform/tesseract/text_bands.h"

#include <QPainter>
#include <gtest/gtest.h>

using namespace glimso;

namespace {

// A light page with "text" rows: dark and light pixels alternating every 3 pixels, as
// strokes of glyphs do, from `top` for `height` rows.
QImage page(int width, int height, const std::vector<std::pair<int, int>>& textRows)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(245, 245, 245));
    for (const auto& [top, rows] : textRows)
        for (int y = top; y < top + rows; ++y)
            for (int x = 0; x < width; x += 6)
                for (int dx = 0; dx < 3 && x + dx < width; ++dx) image.setPixel(x + dx, y, qRgb(20, 20, 20));
    return image;
}

} // namespace

TEST(TextBands, RowsWithStrokesAreTextAndPanelEdgesAreNot)
{
    QImage image = page(800, 40, {{10, 10}});
    // A sidebar's edge and a separator line cross every row: still no text there.
    QPainter p(&image);
    p.fillRect(0, 0, 200, 40, QColor(60, 60, 70));
    p.fillRect(500, 0, 1, 40, QColor(120, 120, 120));
    p.end();
    const std::vector<bool> quiet = TextBands::quietRows(image);
    for (int y = 0; y < 40; ++y) EXPECT_EQ(quiet[size_t(y)], y < 10 || y >= 20) << y;
}

TEST(TextBands, CutsInTheMiddleOfBlankRunsNearEvenShares)
{
    // Text lines 12 rows high every 20 rows: blank runs of 8 rows between them.
    std::vector<std::pair<int, int>> lines;
    for (int top = 4; top + 12 <= 400; top += 20) lines.push_back({top, 12});
    const QImage image = page(600, 400, lines);

    const std::vector<TextBands::Band> bands = TextBands::bands(image, 4);
    ASSERT_EQ(bands.size(), 4u);
    int top = 0;
    for (const TextBands::Band& b : bands) {
        EXPECT_EQ(b.top, top);
        top += b.height;
        // Every cut lies in a blank run (rows 16..23 of every 20), nearest to its share.
        if (b.top > 0) {
            EXPECT_GE((b.top - 4) % 20, 12) << b.top;
            EXPECT_LE(std::abs(b.top - 100 * int(&b - bands.data())), 10) << b.top;
        }
    }
    EXPECT_EQ(top, 400);
}

TEST(TextBands, FewerBandsWhereNoBlankRunIsNearAShare)
{
    struct Case {
        const char* what;
        QImage image;
        int parts;
        size_t bands;
    };
    const Case cases[] = {
        {"one part asked", page(600, 400, {{10, 10}}), 1, 1},
        {"text everywhere", page(600, 400, {{0, 400}}), 4, 1},
        // Blank runs of 3 rows are too short: a gap inside a line of large type.
        {"only short gaps", page(600, 100, {{0, 48}, {51, 49}}), 2, 1},
        {"a single gap near the middle", page(600, 400, {{0, 190}, {210, 190}}), 4, 2},
        {"an empty image", QImage(), 4, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(TextBands::bands(c.image, c.parts).size(), c.bands) << c.what;
}

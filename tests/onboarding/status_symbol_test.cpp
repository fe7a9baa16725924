// The status symbols, checked by sampled pixels: filled for granted and restart, a ring
// with an empty middle for missing, a barred ring for unavailable.
#include "onboarding/status_symbol.h"

#include <QImage>
#include <algorithm>
#include <cmath>
#include <QPalette>
#include <gtest/gtest.h>

using namespace glimso;

TEST(StatusSymbol, EachStatusHasItsShape)
{
    const QColor green = toneColor(StatusTone::green, QPalette());
    const struct {
        PermissionStatus status;
        bool filledMiddle;  // the centre carries the colour
        bool colouredLeft;  // the ring's left edge carries the colour
    } rows[] = {
        {PermissionStatus::granted, true, true},
        {PermissionStatus::needsRestart, true, true}, // the white arrow turns around the middle
        {PermissionStatus::missing, false, false},
        {PermissionStatus::unavailable, true, true},
    };
    for (const auto& row : rows) {
        for (const qreal dpr : {1.0, 2.0}) {
            const QImage image = statusSymbol(row.status, green, 22, dpr).toImage();
            ASSERT_EQ(image.size(), QSize(22, 22) * dpr);
            const int s = image.width();
            const QColor middle = image.pixelColor(s / 2, s / 2);
            const QColor left = image.pixelColor(int(s * 0.06), s / 2);
            const QColor corner = image.pixelColor(0, 0);
            const int line = int(&row - rows);
            EXPECT_EQ(corner.alpha(), 0) << line;
            if (row.colouredLeft) EXPECT_GT(left.alpha(), 128) << line << " " << dpr;
            if (row.filledMiddle) {
                EXPECT_GT(middle.alpha(), 200) << line;
                EXPECT_GT(middle.green(), middle.red()) << line;
            } else {
                EXPECT_EQ(middle.alpha(), 0) << line;
            }
            if (row.status == PermissionStatus::missing) {
                // Dashes: the ring is drawn and broken.
                int drawn = 0, clear = 0;
                const int samples = 90;
                const double radius = s / 2.0 - std::max(1.5, 22 / 12.0) * dpr / 2;
                for (int i = 0; i < samples; ++i) {
                    const double angle = 2 * M_PI * i / samples;
                    const QColor c = image.pixelColor(std::clamp(int(s / 2.0 + radius * std::cos(angle)), 0, s - 1),
                                                      std::clamp(int(s / 2.0 + radius * std::sin(angle)), 0, s - 1));
                    drawn += c.alpha() > 200;
                    clear += c.alpha() < 60;
                }
                EXPECT_GT(drawn, samples / 4) << dpr;
                EXPECT_GE(clear, 5) << dpr;
            }
        }
    }
    // The tick is white on the green fill.
    const QImage tick = statusSymbol(PermissionStatus::granted, green, 22, 1).toImage();
    const QColor onTick = tick.pixelColor(int(22 * 0.44), int(22 * 0.68) - 1);
    EXPECT_GT(onTick.red(), 200);
    EXPECT_GT(onTick.blue(), 200);
}

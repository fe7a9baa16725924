// The picture of a notification in the "image-data" hint's layout.
#include "platform/desktop/dbus_notification_service.h"

#include <gtest/gtest.h>

using namespace glimso;

// Paints one opaque red and one half-transparent blue pixel on a clear premultiplied picture,
// converts it with imageData, and reads the bytes back through the returned stride. The sizes are
// checked first, because the byte offsets computed afterwards rest on them.
TEST(DBusNotificationService, ImageDataIsRowsOfStraightRgba)
{
    QImage image(3, 2, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setPixelColor(0, 0, QColor(255, 0, 0));
    image.setPixelColor(2, 1, QColor(0, 0, 255, 128));
    const auto data = DBusNotificationService::imageData(image);
    EXPECT_EQ(data.width, 3);
    EXPECT_EQ(data.height, 2);
    // Three pixels of 4 bytes take 12; a row may be longer through padding.
    EXPECT_GE(data.rowStride, 12);
    EXPECT_TRUE(data.hasAlpha);
    EXPECT_EQ(data.bitsPerSample, 8);
    EXPECT_EQ(data.channels, 4);
    ASSERT_EQ(data.data.size(), data.rowStride * 2);
    // Blue of pixel (2, 1) lies at rowStride + 10. Without the cast to quint8, a byte of 255 could
    // read as -1.
    const auto at = [&](int x, int y, int c) { return quint8(data.data[y * data.rowStride + x * 4 + c]); };
    EXPECT_EQ((std::array<int, 4>{at(0, 0, 0), at(0, 0, 1), at(0, 0, 2), at(0, 0, 3)}), (std::array<int, 4>{255, 0, 0, 255}));
    // Not premultiplied: half-transparent blue keeps its full blue.
    EXPECT_GE(at(2, 1, 2), 254);
    EXPECT_NEAR(at(2, 1, 3), 128, 1);
    EXPECT_TRUE(DBusNotificationService::imageData(QImage()).data.isEmpty());
}

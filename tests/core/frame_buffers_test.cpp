#include "core/frame_buffers.h"

#include <gtest/gtest.h>

using namespace glimso;

TEST(FrameBuffers, ABufferServesTheNextFrameAndGoesBackOnlyWhenUnused)
{
    FrameBuffers::releaseUnused();
    const uchar* first = nullptr;
    {
        QImage frame = FrameBuffers::makeImage(1920, 1080);
        ASSERT_FALSE(frame.isNull());
        first = frame.constBits();
        frame.fill(Qt::red);
        EXPECT_EQ(FrameBuffers::releaseUnused(), 0u) << "an image still uses it";
    }
    // The next frame of a burst reuses the buffer instead of a fresh mapping.
    QImage second = FrameBuffers::makeImage(1920, 1080);
    EXPECT_EQ(second.constBits(), first);
    QImage copy = second; // a copy keeps the buffer in use too
    second = QImage();
    EXPECT_EQ(FrameBuffers::releaseUnused(), 0u);
    copy = QImage();
    EXPECT_GE(FrameBuffers::releaseUnused(), std::size_t(1920 * 1080 * 4));
    EXPECT_EQ(FrameBuffers::heldBytes(), 0u);

    // Small images come from the heap and are never held.
    EXPECT_FALSE(FrameBuffers::makeImage(64, 64).isNull());
    EXPECT_EQ(FrameBuffers::heldBytes(), 0u);
}

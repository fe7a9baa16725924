// The portal's picture read as the desktop writes it: a writer stands in for GNOME Shell,
// making the file and filling it piece by piece, and the answer that names a file decides
// whether the followed one is used.
#include "platform/wayland/portal_picture.h"

#include "core/image.h"

#include <QBuffer>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

using namespace glimso;

namespace {

QImage screen(QColor colour)
{
    QImage image(320, 200, QImage::Format_RGB32);
    image.fill(colour);
    QPainter p(&image);
    p.fillRect(40, 30, 100, 60, Qt::white);
    p.drawText(50, 60, QStringLiteral("Screenshots keep their words"));
    return image;
}

QByteArray pngOf(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Writes `bytes` into a new file at `path` in pieces, as a desktop compressing into it does.
std::thread slowWriter(const QString& path, const QByteArray& bytes)
{
    return std::thread([path, bytes] {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        for (qsizetype at = 0; at < bytes.size(); at += 700) {
            file.write(bytes.mid(at, 700));
            file.flush();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
}

void expectPixels(const QImage& got, const QImage& expected)
{
    ASSERT_EQ(got.size(), expected.size());
    EXPECT_EQ(got.format(), kImageFormat);
    EXPECT_EQ(got, toImageFormat(expected));
}

} // namespace

TEST(PortalPicture, TheFileTheAnswerNamesIsReadAsItIsWritten)
{
    QTemporaryDir pictures;
    ASSERT_TRUE(pictures.isValid());
    const QImage expected = screen(QColor(58, 110, 165));
    auto follower = PortalPicture::follow(pictures.path());
    ASSERT_TRUE(follower);
    const QString path = pictures.filePath("Screenshot.png");
    slowWriter(path, pngOf(expected)).join();
    const auto read = follower->take(path);
    expectPixels(read.image, expected);
    EXPECT_TRUE(follower->followed());
    EXPECT_EQ(read.error, "");
}

// Another program's PNG appearing in the folder at the same moment is not taken for the
// portal's: the answer names the file, and that one is read whole.
TEST(PortalPicture, AnotherFileThanTheAnswersIsReadWhole)
{
    QTemporaryDir pictures;
    ASSERT_TRUE(pictures.isValid());
    const QImage portals = screen(QColor(200, 30, 90)), others = screen(Qt::black);
    auto follower = PortalPicture::follow(pictures.path());
    ASSERT_TRUE(follower);
    slowWriter(pictures.filePath("Other.png"), pngOf(others)).join();
    const QString path = pictures.filePath("Screenshot.png");
    slowWriter(path, pngOf(portals)).join();
    expectPixels(follower->take(path).image, portals);
    EXPECT_FALSE(follower->followed());
    follower.reset();
    // Nothing appeared at all (a portal that writes elsewhere): the answer's file, whole.
    QTemporaryDir elsewhere;
    auto idle = PortalPicture::follow(pictures.path());
    ASSERT_TRUE(idle);
    QFile::copy(path, elsewhere.filePath("out.png"));
    expectPixels(idle->take(elsewhere.filePath("out.png")).image, portals);
    EXPECT_FALSE(idle->followed());
}

TEST(PortalPicture, WhatIsNoPictureSaysWhy)
{
    QTemporaryDir pictures;
    ASSERT_TRUE(pictures.isValid());
    auto follower = PortalPicture::follow(pictures.path());
    ASSERT_TRUE(follower);
    const QString path = pictures.filePath("Screenshot.png");
    slowWriter(path, QByteArray("this is not a picture at all")).join();
    const auto other = follower->take(path);
    EXPECT_TRUE(other.image.isNull());
    EXPECT_EQ(other.error, "not a PNG file");
    EXPECT_TRUE(other.otherFormat) << "another reader may know it";
    // A PNG cut short is damaged, for no other reader either.
    QFile cut(pictures.filePath("cut.png"));
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    cut.write(pngOf(screen(Qt::blue)).chopped(40));
    cut.close();
    const auto damaged = PortalPicture::read(cut.fileName());
    EXPECT_TRUE(damaged.image.isNull());
    EXPECT_EQ(damaged.error, "the file ends early");
    EXPECT_FALSE(damaged.otherFormat);
    const auto missing = PortalPicture::read(pictures.filePath("missing.png"));
    EXPECT_TRUE(missing.image.isNull());
    EXPECT_FALSE(missing.error.isEmpty());
    // A folder that is not there cannot be watched: the picture is read whole later.
    EXPECT_FALSE(PortalPicture::follow(pictures.filePath("missing")));
}

// A damaged file followed is no picture, and read whole it says why.
TEST(PortalPicture, ADamagedFileFollowedFailsCleanly)
{
    QTemporaryDir pictures;
    ASSERT_TRUE(pictures.isValid());
    auto follower = PortalPicture::follow(pictures.path());
    ASSERT_TRUE(follower);
    QByteArray bytes = pngOf(screen(Qt::darkGreen));
    const qsizetype data = bytes.indexOf("IDAT") + 20;
    bytes[data] = char(bytes[data] ^ 0x5A);
    const QString path = pictures.filePath("Screenshot.png");
    slowWriter(path, bytes).join();
    const auto read = follower->take(path);
    EXPECT_TRUE(read.image.isNull());
    EXPECT_FALSE(follower->followed());
    EXPECT_FALSE(read.otherFormat);
    EXPECT_FALSE(read.error.isEmpty());
}

// A capture that ends before the answer (a time-out, Glimso quitting) leaves no thread
// waiting on a file that stopped growing; the next picture can follow again.
TEST(PortalPicture, AFollowerGoesWithoutAnAnswer)
{
    QTemporaryDir pictures;
    ASSERT_TRUE(pictures.isValid());
    {
        auto follower = PortalPicture::follow(pictures.path());
        ASSERT_TRUE(follower);
        EXPECT_FALSE(PortalPicture::follow(pictures.path())) << "one picture at a time";
        QFile half(pictures.filePath("Screenshot.png"));
        ASSERT_TRUE(half.open(QIODevice::WriteOnly));
        half.write(pngOf(screen(Qt::red)).left(300));
        half.flush();
    }
    auto next = PortalPicture::follow(pictures.path());
    ASSERT_TRUE(next);
    const QImage expected = screen(Qt::green);
    const QString path = pictures.filePath("Screenshot-1.png");
    slowWriter(path, pngOf(expected)).join();
    expectPixels(next->take(path).image, expected);
    EXPECT_TRUE(next->followed());
}

// What counts as an image file: decoded whole, within the limit, or refused with the reason.
#include "capture/image_file.h"
#include "capture/image_file_test_support.h"

#include "core/image.h"
#include "scroll/scroll_capture.h"

#include <QTemporaryDir>
#include <QDir>
#include <QFile>
#include <sys/stat.h>
#include <unistd.h>
#include <gtest/gtest.h>

using namespace glimso;
using Problem = ImageFile::Problem;

TEST(ImageFile, AFileThatDoesNotDecodeWholeIsDamagedNotGrey)
{
    // Both encodings come from this one picture, so a single size check serves the two whole
    // files. Noise compresses badly, which leaves plenty of pixel data in the half that is cut
    // away.
    const QImage photo = test::noiseImage(120, 90);
    const QByteArray jpeg = test::encoded(photo, "JPEG");
    const QByteArray png = test::encoded(photo, "PNG");
    // The PNG with 10 of its 64 rows has every chunk and correct checksums, so checking the chunks
    // alone would not find the damage.
    const struct {
        const char* name;
        QByteArray bytes;
        Problem problem;
        const char* format;
    } cases[] = {
        {"a whole JPEG", jpeg, Problem::none, "jpeg"},
        {"a whole PNG", png, Problem::none, "png"},
        {"a JPEG cut in half", jpeg.left(jpeg.size() / 2), Problem::damaged, "jpeg"},
        {"a JPEG without its end marker", jpeg.left(jpeg.size() - 2), Problem::damaged, "jpeg"},
        {"a PNG cut in half", png.left(png.size() / 2), Problem::damaged, "png"},
        {"a PNG of a header only", test::greyPng(64, 64, 0), Problem::damaged, "png"},
        {"a PNG with rows missing", test::greyPng(64, 64, 10), Problem::damaged, "png"},
        {"text", "not an image", Problem::notImage, ""},
        {"nothing", QByteArray(), Problem::notImage, ""},
    };
    for (const auto& c : cases) {
        const ImageFile::Read read = ImageFile::decode(c.bytes);
        EXPECT_EQ(read.problem, c.problem) << c.name << ": " << read.reason.toStdString();
        // A damaged file still names its format; the format is empty only where the bytes are no
        // image.
        EXPECT_EQ(read.format, c.format) << c.name;
        // A refused file must give no picture at all, not the part that did decode.
        EXPECT_EQ(read.image.isNull(), c.problem != Problem::none) << c.name;
        if (read.ok()) {
            EXPECT_EQ(read.image.size(), photo.size()) << c.name;
            EXPECT_EQ(read.image.format(), kImageFormat) << c.name;
        }
    }
}

TEST(ImageFile, AJpegsPixelsAndOrientationAreAsQtReadsThem)
{
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(QColor(20, 200, 90));
    // The left 10 of 40 columns are red and the rest green. Mirrored sideways, the red point (2,
    // 2) would come from column 37 and be green.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 10; ++x) picture.setPixelColor(x, y, QColor(230, 30, 40));
    const QByteArray jpeg = test::encoded(picture, "JPEG");
    const ImageFile::Read read = ImageFile::decode(jpeg);
    ASSERT_TRUE(read.ok()) << read.reason.toStdString();
    // JPEG is lossy, so the pixels are compared with Qt's own decoding and not with the colours
    // painted above.
    const QImage qt = QImage::fromData(jpeg, "JPEG");
    for (const QPoint p : {QPoint(2, 2), QPoint(30, 10), QPoint(5, 18)})
        EXPECT_EQ(QColor(read.image.pixel(p)), QColor(qt.pixel(p))) << p.x() << "," << p.y();
}

TEST(ImageFile, EveryImageGlimsoWritesReadsBackAndALargerOneSaysSo)
{
    // The tallest scrolling capture of a 4K screen.
    EXPECT_GE(ImageFile::kMaxPixels, 3840.0 * 2160.0 * ScrollCapture::kMaxFrames);

    // 160 MB decoded: over Qt's default allocation limit of 128 MiB.
    QTemporaryDir dir;
    const QString large = dir.filePath("large.png");
    {
        // The file closes at the end of this block, which flushes the buffered bytes before they
        // are read back.
        QFile file(large);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(test::greyPng(4000, 10000));
    }
    const ImageFile::Read read = ImageFile::read(large);
    ASSERT_TRUE(read.ok()) << read.message(large).toStdString();
    EXPECT_EQ(read.image.size(), QSize(4000, 10000));
    // The last pixel of the last row shows that the decoding reached the end; 0x80 is the grey
    // that greyPng writes.
    EXPECT_EQ(QColor(read.image.pixel(3999, 9999)), QColor(0x80, 0x80, 0x80));

    // At 4 bytes a pixel this would take 3.6 GB. It also holds just one of its 30000 rows, so
    // tooLarge rather than damaged shows that the size decides before the missing rows do.
    const ImageFile::Read huge = ImageFile::decode(test::greyPng(30000, 30000, 1));
    EXPECT_EQ(huge.problem, Problem::tooLarge);
    EXPECT_TRUE(huge.message("big.png").startsWith("the image is larger than 1024 MB: big.png"))
        << huge.message("big.png").toStdString();
}

// Qt's image reader says "File not found" for every file it cannot open; the reason given
// is the system's, and the decoder's own only for a file that opens.
TEST(ImageFile, AFileThatDoesNotOpenGivesTheSystemsReason)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("a folder");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString loop = dir.filePath("loop");
    // A link that points to itself can never be resolved, so opening it fails with the system's
    // error for too many links.
    ASSERT_TRUE(QFile::link(loop, loop));
    const QString text = dir.filePath("notes.png");
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("hello");
    // Closed here so that "hello" is on disk before the copy below is taken.
    file.close();
    const QString locked = dir.filePath("locked.png");
    ASSERT_TRUE(QFile::copy(text, locked));
    ::chmod(QFile::encodeName(locked).constData(), 0);

    // Expects the same problem for every path and returns the reason for the caller to compare.
    // The check is an EXPECT because a fatal assertion cannot be used in a function that returns a
    // value.
    const auto reason = [](const QString& path) {
        const ImageFile::Read read = ImageFile::read(path);
        EXPECT_EQ(read.problem, ImageFile::Problem::notImage) << path.toStdString();
        return read.reason;
    };
    EXPECT_EQ(reason(dir.filePath("missing.png")), "No such file or directory");
    EXPECT_EQ(reason(folder), "Is a directory");
    EXPECT_EQ(reason(loop), "Too many levels of symbolic links");
    EXPECT_NE(reason(text), "File not found"); // opens: the decoder's own reason
    // Root reads any file whatever its mode.
    if (::geteuid() != 0) EXPECT_EQ(reason(locked), "Permission denied");
}

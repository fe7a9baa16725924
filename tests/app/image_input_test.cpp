// Every command that takes an image file refuses a damaged one, reads a large one Glimso
// could have written, and says when one is over the limit.
#include "app/command_line_test_support.h"
#include "capture/image_file_test_support.h"
#include "settings/settings_test_support.h"

#include <QDir>
#include <QImageReader>
#include <gtest/gtest.h>

using namespace glimso;

namespace {

// Returns the path even if the file could not be opened, so a failed write shows up as a different
// error from the command under test.
QString writeFile(const QDir& dir, const QString& name, const QByteArray& bytes)
{
    QFile file(dir.filePath(name));
    if (file.open(QIODevice::WriteOnly)) file.write(bytes);
    return file.fileName();
}

} // namespace

TEST(ImageInput, EveryCommandRefusesAJpegCutShortAndAnImageOverTheLimit)
{
    TempSettings temp;
    const auto settings = temp.open();
    const QDir dir(temp.dir.path());
    // Keeps whatever "save" might write inside the temporary folder, where the end of the test
    // looks for it.
    settings->setSaveFolderPath(dir.filePath("Shots"));
    const QByteArray jpeg = test::encoded(test::noiseImage(200, 150), "JPEG");
    const QString cut = writeFile(dir, "cut.jpg", jpeg.left(jpeg.size() * 2 / 3));
    // 900 million pixels, at four bytes each about 3433 MB, more than three times the limit named
    // in the error.
    const QString huge = writeFile(dir, "huge.png", test::greyPng(30000, 30000, 1));
    const QString out = dir.filePath("out.png");

    const struct {
        const char* name;
        QStringList args;
        const char* err;
    } cases[] = {
        {"save", {"save", cut}, "glimso: a damaged image: "},
        {"process", {"process", cut, "-o", out}, "glimso: a damaged image: "},
        {"stitch", {"stitch", cut, "-o", out}, "glimso: a damaged image: "},
        {"text", {"text", cut}, "glimso: a damaged image: "},
        {"save, too large", {"save", huge}, "glimso: the image is larger than 1024 MB: "},
        {"process, too large", {"process", huge, "-o", out}, "glimso: the image is larger than 1024 MB: "},
    };
    for (const auto& c : cases) {
        const test::CommandOutcome r = test::runCommand(*settings, c.args);
        // A run that would start the tray application has no code at all, and so fails this
        // comparison too.
        EXPECT_EQ(r.code, 2) << c.name << ": " << r.err.toStdString();
        EXPECT_TRUE(r.err.startsWith(c.err)) << c.name << ": " << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << c.name;
    }
    // Checked once after the loop: the commands with -o share this path, so a file left by one of
    // them is caught here.
    EXPECT_FALSE(QFileInfo::exists(out));
    // The save folder may have been created, but it must then be empty.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("Shots")) && !QDir(dir.filePath("Shots")).isEmpty());
}

TEST(ImageInput, AnImageLargerThanQtsDefaultLimitIsRead)
{
    TempSettings temp;
    const auto settings = temp.open();
    const QDir dir(temp.dir.path());
    // 160 MB decoded, as a scrolling capture of a few 4K screens is.
    const QString large = writeFile(dir, "large.png", test::greyPng(4000, 10000));
    const QString out = dir.filePath("out.jpg");
    const test::CommandOutcome r = test::runCommand(*settings, {"process", large, "-o", out});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    // The size is read from the file's header, so this check doesn't decode the large picture and
    // can't run into an image limit itself.
    EXPECT_EQ(QImageReader(out).size(), QSize(4000, 10000));
}

/*
 * Runs the save command against temporary settings and checks its exit code, both output streams,
 * the written image and the counter. A successful save prints the path and a newline; a refused or
 * failed one prints nothing there and explains itself on the error stream. Code 2 stands for bad
 * arguments or input, code 1 for a save that fails.
 */
#include "app/command_line_test_support.h"
#include "settings/settings_test_support.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

using namespace glimso;

namespace {
using Outcome = test::CommandOutcome;
constexpr auto run = &test::runCommand;
} // namespace

TEST(SaveCommand, SavesAnImageFileAsACaptureWould)
{
    TempSettings temp;
    const auto settings = temp.open();
    QTemporaryDir folder;
    // The test does not create Shots, so the save has to make it.
    settings->setSaveFolderPath(folder.filePath("Shots"));
    settings->setFileNameTemplate("{app} {id}");
    QImage image(12, 9, QImage::Format_ARGB32);
    image.fill(QColor(10, 200, 30, 77));
    const QString input = temp.dir.filePath("in.png");
    ASSERT_TRUE(image.save(input));

    const Outcome saved = run(*settings, {"save", input, "--app", "AC/DC Player"});
    EXPECT_EQ(saved.code, 0) << saved.err.toStdString();
    EXPECT_EQ(saved.out, folder.filePath("Shots/AC-DC Player 1.png") + "\n");
    // The output ends in a newline, which would spoil the path.
    const QImage written(saved.out.trimmed());
    ASSERT_EQ(written.size(), image.size());
    EXPECT_EQ(written.pixelColor(3, 3).alpha(), 77); // transparency kept
    EXPECT_NEAR(written.pixelColor(3, 3).green(), 200, 2);
    EXPECT_EQ(settings->nextID(), 2);
}

TEST(SaveCommand, RefusesWhatIsNotAnImageAndReportsSaveErrors)
{
    TempSettings temp;
    const auto settings = temp.open();
    // The name ends in .png but the content is text, so the suffix alone must not be enough.
    const QString text = temp.dir.filePath("notes.png");
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not pixels");
    file.close();
    const QString image = temp.dir.filePath("in.png");
    ASSERT_TRUE(QImage(3, 3, QImage::Format_RGB32).save(image));

    const struct {
        QStringList args;
        int code;
        QString err;
    } cases[] = {
        {{"save", text}, 2, "glimso: not an image: " + text},
        {{"save", temp.dir.filePath("missing.png")}, 2, "glimso: not an image: "},
        {{"save"}, 2, "glimso: save takes an image file"},
        {{"save", image, "--app"}, 2, "glimso: save takes an image file"},
        {{"save", image, image}, 2, "glimso: save takes an image file"},
    };
    for (const auto& c : cases) {
        const Outcome r = run(*settings, c.args);
        EXPECT_EQ(r.code, c.code) << c.args.join(' ').toStdString();
        // Compares the beginning, since the missing.png case gives the message without its path.
        EXPECT_TRUE(r.err.startsWith(c.err)) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty());
    }

    // A folder cannot exist below a regular file. The arguments are valid here, so the code is 1,
    // not 2.
    settings->setSaveFolderPath(text + "/Shots"); // a file in the way
    const Outcome failed = run(*settings, {"save", image});
    EXPECT_EQ(failed.code, 1);
    EXPECT_TRUE(
        failed.err.startsWith(QString::fromUtf8("glimso: Can't write to the save folder “")));
    EXPECT_TRUE(failed.out.isEmpty());
}

#include "app/command_line.h"
#include "app/sensitive_command.h"
#include "app/text_command.h"
#include "platform/fake/fake_text_recognizer.h"

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace glimso;

namespace {

struct Outcome {
    int code = -1;
    QString out, err;
};

Outcome text(FakeTextRecognizer& recognizer, const QStringList& args)
{
    Outcome r;
    QTextStream out(&r.out), err(&r.err);
    r.code = runTextCommand(args, out, err, recognizer);
    return r;
}

Outcome sensitive(const QByteArray& input, const QStringList& args = {})
{
    Outcome r;
    QByteArray bytes = input;
    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);
    QTextStream out(&r.out), err(&r.err);
    r.code = runSensitiveCommand(args, in, out, err);
    return r;
}

RecognizedLine line(const QString& text, double x, double y, double w, double h)
{
    return RecognizedLine{text, Rect(x, y, w, h), {}};
}

class TextCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        image = folder.filePath("shot.png");
        QImage(200, 100, QImage::Format_RGB32).save(image);
        recognizer.setLines({line("right", 120, 10, 50, 20), line("left", 10, 12, 50, 20), line("below", 10, 40, 50, 20),
                             line("far below", 10, 90, 80, 10)});
    }
    QTemporaryDir folder;
    QString image;
    FakeTextRecognizer recognizer;
};

} // namespace

TEST_F(TextCommand, PrintsTheTextLaidOutInRows)
{
    const Outcome r = text(recognizer, {image});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "left  right\nbelow\nfar below\n");
    ASSERT_EQ(recognizer.calls().size(), 1u);
    EXPECT_FALSE(recognizer.calls()[0].fast);
}

TEST_F(TextCommand, AtAPointPrintsItsParagraphElseEverything)
{
    EXPECT_EQ(text(recognizer, {image, "--at", "20,45"}).out, "left\nbelow\n");
    EXPECT_EQ(text(recognizer, {"--at", "15,92", image}).out, "far below\n");
    EXPECT_EQ(text(recognizer, {image, "--at", "100,80"}).out, "left  right\nbelow\nfar below\n");
}

TEST_F(TextCommand, JsonHasTheLinesWithTheirRectangles)
{
    const Outcome r = text(recognizer, {image, "--json"});
    EXPECT_EQ(r.code, 0);
    const QJsonObject o = QJsonDocument::fromJson(r.out.toUtf8()).object();
    EXPECT_EQ(o["text"].toString(), "left  right\nbelow\nfar below");
    const QJsonArray lines = o["lines"].toArray();
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0].toObject()["text"].toString(), "right");
    EXPECT_EQ(lines[0].toObject()["x"].toDouble(), 120);
    EXPECT_EQ(lines[0].toObject()["y"].toDouble(), 10);
    EXPECT_EQ(lines[0].toObject()["width"].toDouble(), 50);
    EXPECT_EQ(lines[0].toObject()["height"].toDouble(), 20);
}

TEST_F(TextCommand, NothingFoundPrintsNothing)
{
    recognizer.setLines({});
    const Outcome r = text(recognizer, {image});
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(r.out.isEmpty());
}

TEST_F(TextCommand, BadInput)
{
    QFile notImage(folder.filePath("notes.png"));
    ASSERT_TRUE(notImage.open(QIODevice::WriteOnly));
    notImage.write("not a picture");
    notImage.close();
    struct Case {
        const char* name;
        QStringList args;
        int code;
        const char* says;
    };
    const std::vector<Case> cases = {
        {"a file that is no image", {notImage.fileName()}, 2, "not an image"},
        {"a missing file", {folder.filePath("gone.png")}, 2, "not an image"},
        {"no file", {}, 2, "text takes one image file"},
        {"two files", {image, image}, 2, "text takes one image file"},
        {"a point without Y", {image, "--at", "10"}, 2, "--at takes X,Y"},
        {"a point that is no number", {image, "--at", "x,1"}, 2, "--at takes X,Y"},
        {"an unknown option", {image, "--fast"}, 2, "Unknown option"},
    };
    for (const Case& c : cases) {
        const Outcome r = text(recognizer, c.args);
        EXPECT_EQ(r.code, c.code) << c.name;
        EXPECT_TRUE(r.err.contains(c.says)) << c.name << ": " << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << c.name;
    }
    EXPECT_TRUE(recognizer.calls().empty()); // refused before any recognition
}

TEST_F(TextCommand, AnUnavailableRecognizerExitsWithOneAndSaysWhy)
{
    recognizer.failToStart("text recognition is not available: the Tesseract data for English is missing "
                           "(install the Debian package tesseract-ocr-eng)");
    const Outcome r = text(recognizer, {image});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("tesseract-ocr-eng"));
    EXPECT_TRUE(r.out.isEmpty());
}

TEST(SensitiveCommand, OneJsonArrayPerLine)
{
    const Outcome r = sensitive("call +1 (415) 555-0132 or bob@example.com\n"
                                "nothing here\n"
                                "\n"
                                "key AKIAIOSFODNN7EXAMPLE\r\n"
                                "\xF0\x9F\x98\x80 maria@example.org"); // no final line feed
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "[{\"kind\":\"phone\",\"location\":5,\"length\":17},"
                     "{\"kind\":\"email\",\"location\":26,\"length\":15}]\n"
                     "[]\n"
                     "[]\n"
                     "[{\"kind\":\"apiKey\",\"location\":4,\"length\":20}]\n"
                     "[{\"kind\":\"email\",\"location\":3,\"length\":17}]\n"); // the emoji is two UTF-16 units
}

TEST(SensitiveCommand, OddInput)
{
    EXPECT_EQ(sensitive("").out, "");
    EXPECT_EQ(sensitive(QByteArray("a\0b bob@example.com\n", 20)).out,
              "[{\"kind\":\"email\",\"location\":4,\"length\":15}]\n");
    EXPECT_EQ(sensitive("\xff\xfe bob@example.com\n").out, "[{\"kind\":\"email\",\"location\":3,\"length\":15}]\n");
    EXPECT_EQ(sensitive(QByteArray(100000, 'a') + "\n").out, "[]\n");
    const Outcome refused = sensitive("x\n", {"--json"});
    EXPECT_EQ(refused.code, 2);
    EXPECT_TRUE(refused.out.isEmpty());
}

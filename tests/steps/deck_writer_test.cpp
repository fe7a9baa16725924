// The deck as a zip: its entries, the images stored byte for byte, and what a failure
// leaves behind; and LibreOffice, a real consumer, opening it.
#include "steps/deck_writer.h"
#include "capture/image_file_test_support.h"
#include "steps/steps_test_support.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>
#include <zip.h>

using namespace glimso;
using glimso::test::readAll;
using glimso::test::writePng;

namespace {

// Name and data are copies, so an entry stays usable after its archive is closed. The method is
// libzip's compression number, to be compared with the ZIP_CM_ constants.
struct ZipEntry {
    QString name;
    int method;
    QByteArray data;
};

// Reads the whole archive into memory in the order of its directory, which the checks on the first
// entry and on folder order depend on. An archive that cannot be opened gives an empty vector, so
// check for that before calling front().
std::vector<ZipEntry> readZip(const QString& path)
{
    std::vector<ZipEntry> entries;
    int error = 0;
    zip_t* za = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (!za) return entries;
    for (zip_int64_t i = 0; i < zip_get_num_entries(za, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(za, zip_uint64_t(i), 0, &st);
        // st.size is the uncompressed size, which is what zip_fread delivers. A folder's entry has
        // size 0 and gives an empty array.
        QByteArray data(qsizetype(st.size), '\0');
        if (zip_file_t* f = zip_fopen_index(za, zip_uint64_t(i), 0)) {
            zip_fread(f, data.data(), st.size);
            zip_fclose(f);
        }
        // st.name points into memory the archive owns, so it has to be copied before zip_close.
        entries.push_back({QString::fromUtf8(st.name), int(st.comp_method), data});
    }
    zip_close(za);
    return entries;
}

// The result points into the caller's vector and holds only while that vector lives unchanged.
// Null means no entry has exactly this name, which is how the tests check that a part is absent.
const ZipEntry* find(const std::vector<ZipEntry>& entries, const QString& name)
{
    for (const ZipEntry& e : entries)
        if (e.name == name) return &e;
    return nullptr;
}

} // namespace

TEST(DeckWriter, ContentTypesComeFirstAndImagesAreStoredAsTheyAre)
{
    QTemporaryDir dir;
    // The returned bytes are what the deck's entries are compared with. Different colours and
    // proportions make a mix-up of the two images visible.
    const QByteArray first = writePng(dir.filePath("Step 01.png"), {64, 40}, Qt::red);
    const QByteArray second = writePng(dir.filePath("Step 02.png"), {40, 64}, Qt::blue);
    const QString deck = dir.filePath("deck.pptx");
    // An empty string means success and anything else is the error text, which a failed comparison
    // prints.
    ASSERT_EQ(DeckWriter::write({dir.filePath("Step 01.png"), dir.filePath("Step 02.png")}, deck, "t"), QString());

    const auto entries = readZip(deck);
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries.front().name, "[Content_Types].xml");
    // An entry is top level when its name has no slash, or a single one at its very end: "ppt/"
    // counts, while "ppt/media/" and "ppt/media/image1.png" have two slashes each and do not. The
    // comparison below fixes their order too.
    QStringList topLevel;
    for (const ZipEntry& e : entries)
        if (!e.name.contains(u'/') || (e.name.count(u'/') == 1 && e.name.endsWith(u'/'))) topLevel << e.name;
    EXPECT_EQ(topLevel, (QStringList{"[Content_Types].xml", "_rels/", "docProps/", "ppt/"}));
    // The entries lie side by side in the vector, so comparing addresses compares positions. For
    // "ppt/media/image1.png" the folder looked up is "ppt/media/", the name up to and including
    // its last slash.
    for (const ZipEntry& e : entries) // every folder's entry before what it holds
        if (e.name.contains(u'/') && !e.name.endsWith(u'/'))
            EXPECT_LT(&*std::find_if(entries.begin(), entries.end(), [&](const ZipEntry& f) {
                          return f.name == e.name.left(e.name.lastIndexOf(u'/') + 1);
                      }), &e) << e.name.toStdString();
    const ZipEntry* image1 = find(entries, "ppt/media/image1.png");
    const ZipEntry* image2 = find(entries, "ppt/media/image2.png");
    // An ASSERT, because the next lines dereference both pointers.
    ASSERT_TRUE(image1 && image2);
    EXPECT_EQ(image1->data, first);
    EXPECT_EQ(image2->data, second);
    // PNG data is compressed already, so it is stored as it is, while the XML of a slide is
    // deflated.
    EXPECT_EQ(image1->method, ZIP_CM_STORE);
    EXPECT_EQ(find(entries, "ppt/slides/slide2.xml")->method, ZIP_CM_DEFLATE);
    EXPECT_TRUE(find(entries, "ppt/slides/slide2.xml")->data.contains("name=\"Step 2\""));
}

// Writes two images and then one to the same path. Had the second write added to the archive, the
// first deck's slide2.xml and image2.png would still be found.
TEST(DeckWriter, AnEarlierDeckIsReplacedNotExtended)
{
    QTemporaryDir dir;
    writePng(dir.filePath("a.png"), {10, 10});
    writePng(dir.filePath("b.png"), {10, 10});
    const QString deck = dir.filePath("deck.pptx");
    ASSERT_EQ(DeckWriter::write({dir.filePath("a.png"), dir.filePath("b.png")}, deck, "t"), QString());
    ASSERT_EQ(DeckWriter::write({dir.filePath("a.png")}, deck, "t"), QString());
    const auto entries = readZip(deck);
    // This also shows that the archive was read at all: with an empty list the two checks for
    // absence below would pass by themselves.
    EXPECT_TRUE(find(entries, "ppt/slides/slide1.xml"));
    EXPECT_FALSE(find(entries, "ppt/slides/slide2.xml"));
    EXPECT_FALSE(find(entries, "ppt/media/image2.png"));
}

// The bad image comes second, after a good one, so the failure comes with part of the input
// already acceptable. The deck's path holds plain text beforehand, and its survival shows that a
// failed write leaves the target alone.
TEST(DeckWriter, AnImageThatIsNotAPngFailsAndLeavesEverythingAsItWas)
{
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    QTemporaryDir dir;
    // A real JPEG is later written under a .png name, so the content has to decide and not the
    // extension.
    QImage jpeg(8, 8, QImage::Format_RGB32);
    jpeg.fill(Qt::red);
    QByteArray jpegBytes;
    QBuffer buffer(&jpegBytes);
    buffer.open(QIODevice::WriteOnly);
    jpeg.save(&buffer, "JPEG");
    // The length 16 is passed because the literal contains zero bytes, and without a length the
    // array would end at the first of them. The data stop right after the letters IHDR, before any
    // width or height.
    const Case cases[] = {{"text", "not an image"}, {"jpeg", jpegBytes}, {"empty", QByteArray()},
                          {"truncated header", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16)}};
    writePng(dir.filePath("good.png"), {10, 10});
    const QString deck = dir.filePath("deck.pptx");
    {
        // The enclosing block closes the file, so its text is on disk before the first write.
        QFile earlier(deck);
        earlier.open(QIODevice::WriteOnly);
        earlier.write("an earlier deck");
    }
    for (const Case& c : cases) {
        QFile bad(dir.filePath("Step 02.png"));
        // Every case reuses this file, and truncating it drops the bytes of the case before.
        bad.open(QIODevice::WriteOnly | QIODevice::Truncate);
        bad.write(c.bytes);
        // Closing flushes the bytes, which the writer then reads through the path.
        bad.close();
        const QString error = DeckWriter::write({dir.filePath("good.png"), dir.filePath("Step 02.png")}, deck, "t");
        EXPECT_TRUE(error.contains("not a PNG image")) << c.name << ": " << error.toStdString();
        EXPECT_EQ(readAll(deck), "an earlier deck") << c.name;
        EXPECT_EQ(readAll(dir.filePath("Step 02.png")), c.bytes) << c.name;
        // Hidden files are listed too, so a leftover temporary file would show whatever its name.
        // The sort is case-sensitive, which puts "Step 02.png" before "deck.pptx".
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
                  (QStringList{"Step 02.png", "deck.pptx", "good.png"}))
            << c.name;
    }
}

// These files begin as a PNG does, so they get past the refusal tested above and fail with
// messages of their own. No deck exists beforehand, so none may exist afterwards.
TEST(DeckWriter, APngThatDoesNotDecodeWholeOrIsTooLargeToReadBackFails)
{
    QTemporaryDir dir;
    const QByteArray photo = test::encoded(test::noiseImage(300, 200), "PNG");
    const struct {
        const char* name;
        QByteArray bytes;
        const char* error;
    } cases[] = {
        {"cut short", photo.left(photo.size() / 2), "a damaged image: "},
        {"a header only", test::greyPng(300, 200, 0), "a damaged image: "},
        {"rows missing", test::greyPng(300, 200, 20), "a damaged image: "},
        {"30000 x 30000", test::greyPng(30000, 30000, 1), "the image is larger than 1024 MB: "},
    };
    writePng(dir.filePath("good.png"), {10, 10});
    const QString deck = dir.filePath("deck.pptx");
    for (const auto& c : cases) {
        QFile bad(dir.filePath("Step 02.png"));
        ASSERT_TRUE(bad.open(QIODevice::WriteOnly | QIODevice::Truncate));
        bad.write(c.bytes);
        bad.close();
        const QString error = DeckWriter::write({dir.filePath("good.png"), bad.fileName()}, deck, "t");
        // Only the start of the message is compared, so what follows the colon is left open.
        EXPECT_TRUE(error.startsWith(c.error)) << c.name << ": " << error.toStdString();
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
                  (QStringList{"Step 02.png", "good.png"}))
            << c.name;
    }
}

// Two targets that cannot become a file: one in a folder that does not exist, and one where a
// folder already stands. The final listing shows that "missing" was not created on the way and
// that the folder named deck.pptx is still listed.
TEST(DeckWriter, AFolderThatCannotTakeTheDeckFailsWithoutLeavingAnything)
{
    QTemporaryDir dir;
    writePng(dir.filePath("a.png"), {10, 10});
    EXPECT_FALSE(DeckWriter::write({dir.filePath("a.png")}, dir.filePath("missing/deck.pptx"), "t").isEmpty());
    QDir().mkdir(dir.filePath("deck.pptx")); // a folder in the deck's place
    EXPECT_FALSE(DeckWriter::write({dir.filePath("a.png")}, dir.filePath("deck.pptx"), "t").isEmpty());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
              (QStringList{"a.png", "deck.pptx"}));
}

// LibreOffice Impress converts the deck to PDF: one page per step, each with its picture.
TEST(DeckWriter, LibreOfficeOpensAThreeStepDeck)
{
    const QString soffice = QStandardPaths::findExecutable("soffice");
    const QString pdfimages = QStandardPaths::findExecutable("pdfimages");
    // A missing tool fails the test instead of skipping it, so the check cannot drop out
    // unnoticed.
    ASSERT_FALSE(soffice.isEmpty() || pdfimages.isEmpty()) << "scripts/install-deps installs LibreOffice and poppler-utils";
    QTemporaryDir dir;
    QStringList steps;
    // A landscape, a square and a tall image. With the hues 0, 100 and 200 below, no two pictures
    // are alike.
    const QSize sizes[] = {{640, 400}, {300, 300}, {200, 800}};
    for (int i = 0; i < 3; ++i) {
        steps << dir.filePath(QStringLiteral("Step 0%1.png").arg(i + 1));
        writePng(steps.last(), sizes[i], QColor::fromHsv(i * 100, 200, 200));
    }
    // The ampersand and angle brackets are special in XML, so a title put into the deck unescaped
    // would break the part that holds it.
    const QString deck = dir.filePath("Glimso Steps & <things>.pptx");
    ASSERT_EQ(DeckWriter::write(steps, deck, "Glimso Steps & <things>"), QString());

    // A profile and home of its own, so nothing of the user's LibreOffice is touched.
    QProcess office;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", dir.filePath("home"));
    office.setProcessEnvironment(env);
    // The arguments go to the program as a list with no shell between, so the spaces and signs in
    // the deck's name need no quoting.
    office.start(soffice, {"-env:UserInstallation=" + QUrl::fromLocalFile(dir.filePath("profile")).toString(),
                           "--headless", "--convert-to", "pdf", "--outdir", dir.filePath("out"), deck});
    // Three minutes in place of Qt's default of 30 seconds. The wait also returns false when the
    // program could not be started.
    ASSERT_TRUE(office.waitForFinished(180000)) << "LibreOffice did not finish";
    ASSERT_EQ(office.exitCode(), 0) << office.readAllStandardError().toStdString();
    // The converter keeps the deck's base name and changes only the extension.
    const QString pdf = dir.filePath("out/Glimso Steps & <things>.pdf");
    ASSERT_TRUE(QFile::exists(pdf)) << office.readAllStandardOutput().toStdString();

    QProcess info;
    info.start(QStandardPaths::findExecutable("pdfinfo"), {pdf});
    ASSERT_TRUE(info.waitForFinished(30000));
    // pdfinfo pads its columns with spaces; simplified() reduces each run to one, so the text can
    // be matched.
    EXPECT_TRUE(info.readAllStandardOutput().simplified().contains("Pages: 3"));
    QProcess list;
    list.start(pdfimages, {"-list", pdf});
    ASSERT_TRUE(list.waitForFinished(30000));
    // "page num type width height ...": one image on each of pages 1, 2 and 3.
    QStringList pages;
    // mid(2) skips the heading and the dashed rule under it. A page without a picture would be
    // missing from the list, and one with two would appear twice.
    for (const QByteArray& line : list.readAllStandardOutput().split('\n').mid(2))
        if (!line.trimmed().isEmpty()) pages << QString::fromLatin1(line.simplified().split(' ').value(0));
    EXPECT_EQ(pages, (QStringList{"1", "2", "3"}));
}

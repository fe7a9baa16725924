// The history folder: entries written whole, pruned to the newest 20, foreign files left
// alone, and copies to the clipboard.
#include "app/history_command.h"
#include "core/file_fault_support.h"
#include "diagnostics/app_log.h"
#include "core/fifo_test_support.h"
#include "platform/fake/fake_clipboard.h"
#include "steps/capture_history.h"
#include "steps/steps_test_support.h"

#include <QDir>
#include <QTextStream>
#include <QThread>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace glimso;
using glimso::test::readAll;
using glimso::test::writePng;

namespace {

QImage filled(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

QStringList names(const QList<HistoryPolicy::DatedFile>& entries)
{
    QStringList result;
    for (const auto& e : entries) result << QFileInfo(e.path).fileName();
    return result;
}

// Files made in the same millisecond could share a birth time; the order under test is
// the files' own.
void nextMillisecond() { QThread::msleep(2); }

} // namespace

TEST(CaptureHistory, TheTwentyFirstCaptureDeletesExactlyTheOldest)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("History");
    const QDateTime start = QDateTime::fromMSecsSinceEpoch(1700000000000, Qt::UTC);
    QStringList added;
    for (int i = 0; i < 21; ++i) {
        const auto path = CaptureHistory::add(folder, filled({8, 6}, Qt::red), {}, start.addMSecs(i));
        ASSERT_TRUE(path);
        added << QFileInfo(*path).fileName();
        nextMillisecond();
    }
    EXPECT_EQ(added.first(), "capture-1700000000000.png");
    const auto entries = CaptureHistory::entries(folder);
    ASSERT_EQ(entries.size(), 20);
    EXPECT_EQ(names(entries).first(), added.last());
    EXPECT_FALSE(QFile::exists(QDir(folder).filePath(added.first())));
    EXPECT_EQ(QImage(entries.first().path).size(), QSize(8, 6));
}

TEST(CaptureHistory, TwoCapturesInOneMillisecondBothStay)
{
    QTemporaryDir dir;
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(1700000000000, Qt::UTC);
    const auto a = CaptureHistory::add(dir.path(), filled({4, 4}, Qt::red), {}, now);
    const auto b = CaptureHistory::add(dir.path(), filled({4, 4}, Qt::blue), {}, now);
    ASSERT_TRUE(a && b);
    EXPECT_NE(*a, *b);
    EXPECT_EQ(CaptureHistory::entries(dir.path()).size(), 2);
}

TEST(CaptureHistory, ForeignFilesFoldersAndHiddenFilesAreNeverListedPrunedOrCleared)
{
    QTemporaryDir dir;
    const QStringList foreign = {"notes.txt", "Upper.PNG", ".hidden.png", "broken.png"};
    for (const QString& name : foreign) {
        QFile f(dir.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write("not an image");
    }
    QDir(dir.path()).mkdir("folder.png");
    for (int i = 0; i < 22; ++i) {
        CaptureHistory::add(dir.path(), filled({4, 4}, Qt::green));
        nextMillisecond();
    }
    const QStringList listed = names(CaptureHistory::entries(dir.path()));
    EXPECT_FALSE(listed.contains("notes.txt") || listed.contains("Upper.PNG") || listed.contains(".hidden.png")
                 || listed.contains("folder.png"));
    // A PNG that does not read is listed (last: the oldest) but never deleted; the
    // captures beyond it are pruned to 20.
    EXPECT_EQ(listed.size(), 21);
    EXPECT_EQ(listed.last(), "broken.png");
    CaptureHistory::clear(dir.path());
    EXPECT_EQ(names(CaptureHistory::entries(dir.path())), QStringList{"broken.png"});
    for (const QString& name : {"notes.txt", "Upper.PNG", ".hidden.png", "broken.png"})
        EXPECT_EQ(readAll(dir.filePath(name)), "not an image") << name.toStdString();
    EXPECT_TRUE(QFileInfo(dir.filePath("folder.png")).isDir());
}

TEST(CaptureHistory, AMissingFolderHasNoEntriesAndAFolderThatCannotBeMadeTakesNoCapture)
{
    QTemporaryDir dir;
    EXPECT_TRUE(CaptureHistory::entries(dir.filePath("none")).isEmpty());
    QFile blocker(dir.filePath("file"));
    blocker.open(QIODevice::WriteOnly);
    EXPECT_FALSE(CaptureHistory::add(dir.filePath("file/History"), filled({4, 4}, Qt::red)));
}

TEST(CaptureHistory, CopyOffersThePictureAndTheFileInOneWrite)
{
    QTemporaryDir dir;
    const QByteArray png = writePng(dir.filePath("capture-1.png"), {30, 20});
    FakeClipboard clipboard;
    ASSERT_TRUE(CaptureHistory::copyToClipboard(dir.filePath("capture-1.png"), clipboard));
    ASSERT_EQ(clipboard.writes().size(), 1);
    EXPECT_EQ(clipboard.current()->png, png);
    EXPECT_EQ(clipboard.current()->image.size(), QSize(30, 20));
    EXPECT_EQ(clipboard.current()->file, dir.filePath("capture-1.png"));

    // A file deleted after the menu was built, or one that is not an image: nothing changes.
    QFile(dir.filePath("capture-1.png")).remove();
    EXPECT_FALSE(CaptureHistory::copyToClipboard(dir.filePath("capture-1.png"), clipboard));
    QFile text(dir.filePath("capture-2.png"));
    text.open(QIODevice::WriteOnly);
    text.write("text");
    text.close();
    EXPECT_FALSE(CaptureHistory::copyToClipboard(dir.filePath("capture-2.png"), clipboard));
    writePng(dir.filePath("capture-3.png"), {30, 20});
    clipboard.setRefusing(true); // a clipboard that would not take it is not a copy either
    EXPECT_FALSE(CaptureHistory::copyToClipboard(dir.filePath("capture-3.png"), clipboard));
    EXPECT_EQ(clipboard.writes().size(), 1);
}

TEST(CaptureHistory, ThumbnailsFollowTheirEntry)
{
    QTemporaryDir dir;
    const auto path = CaptureHistory::add(dir.path(), filled({2000, 100}, Qt::red));
    ASSERT_TRUE(path);
    QImage thumbnail = CaptureHistory::thumbnail(*path);
    EXPECT_EQ(thumbnail.deviceIndependentSize(), QSizeF(120, 36));
    EXPECT_EQ(thumbnail.pixelColor(10, 10), QColor(Qt::red));
    // The entry replaced by a newer file: its thumbnail is made again.
    QThread::msleep(10); // past the file system's timestamp granularity
    writePng(*path, {100, 2000}, Qt::blue);
    thumbnail = CaptureHistory::thumbnail(*path);
    EXPECT_EQ(thumbnail.deviceIndependentSize(), QSizeF(20, 36));
    EXPECT_EQ(thumbnail.pixelColor(5, 5), QColor(Qt::blue));
    // An entry that no longer loads has none.
    QThread::msleep(10); // past the file system's timestamp granularity
    QFile f(*path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write("x");
    f.close();
    EXPECT_TRUE(CaptureHistory::thumbnail(*path).isNull());
}

// A history copy that cannot be written says why: in the log, and to the caller.
TEST(CaptureHistory, ACopyThatCannotBeWrittenSaysWhy)
{
    QTemporaryDir dir;
    const test::ReadOnlyFolder readOnly(dir.filePath("History"));
    if (!readOnly.ok()) GTEST_SKIP() << "no read-only folder can be made here";
    QString why;
    EXPECT_FALSE(CaptureHistory::add(dir.filePath("History"), filled({4, 4}, Qt::red), {},
                                     QDateTime::currentDateTimeUtc(), &why));
    EXPECT_EQ(why, readOnly.reason());
    const QStringList lines = AppLog::recentLines(5);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines.last().endsWith("[history] the capture was not kept in the history: " + readOnly.reason()))
        << lines.last().toStdString();
}

// A capture of Glimso's own name cut short (its end lost to a full disk or a crash) no
// longer reads: pruning leaves it, and the history command marks it.
TEST(CaptureHistory, ACapturesCutShortIsNeverPrunedAndIsMarked)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("History");
    const QDateTime start = QDateTime::fromMSecsSinceEpoch(1700000000000, Qt::UTC);
    const auto first = CaptureHistory::add(folder, filled({64, 48}, Qt::red), {}, start);
    ASSERT_TRUE(first);
    const QByteArray whole = readAll(*first);
    QFile cut(*first);
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly | QIODevice::Truncate));
    cut.write(whole.left(whole.size() - 20)); // the header and size still there
    cut.close();
    EXPECT_FALSE(CaptureHistory::isReadable(*first));
    nextMillisecond();
    for (int i = 1; i <= 21; ++i) {
        ASSERT_TRUE(CaptureHistory::add(folder, filled({8, 6}, Qt::blue), {}, start.addMSecs(i)));
        nextMillisecond();
    }
    EXPECT_TRUE(QFile::exists(*first)) << "an entry that does not read stays";
    EXPECT_TRUE(CaptureHistory::isReadable(CaptureHistory::entries(folder).first().path));

    QString out, err;
    QTextStream o(&out), e(&err);
    EXPECT_EQ(runHistoryCommand({}, o, e, folder), 0);
    o.flush();
    e.flush();
    EXPECT_TRUE(out.contains(*first + "\t(does not read as an image)\n")) << out.toStdString();
    EXPECT_EQ(err, "glimso: a history entry does not read as an image: " + *first + "\n");
    out.clear();
    EXPECT_EQ(runHistoryCommand({"--json"}, o, e, folder), 0);
    o.flush();
    EXPECT_EQ(out.count("\"readable\": false"), 1) << out.toStdString();
}

// A FIFO under an entry's name (here behind a symbolic link) is not read: pruning passes
// it by, and the menu gets neither a thumbnail nor a copy of it.
TEST(CaptureHistory, AnEntryThatIsAFifoIsNeverWaitedOn)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("History");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString fifo = dir.filePath("fifo");
    ASSERT_TRUE(test::makeFifo(fifo));
    const QString entry = QDir(folder).filePath("capture-1600000000000.png");
    ASSERT_TRUE(QFile::link(fifo, entry));
    nextMillisecond();
    const QDateTime start = QDateTime::fromMSecsSinceEpoch(1700000000000, Qt::UTC);
    FakeClipboard clipboard;
    const bool waited = test::waitsOnFifo({fifo}, [&] {
        // The twentieth capture makes 21 entries: the oldest, the link, is pruned.
        for (int i = 0; i < 20; ++i) {
            ASSERT_TRUE(CaptureHistory::add(folder, filled({4, 4}, Qt::blue), {}, start.addMSecs(i)));
            nextMillisecond();
        }
        EXPECT_TRUE(CaptureHistory::thumbnail(entry).isNull());
        EXPECT_FALSE(CaptureHistory::copyToClipboard(entry, clipboard));
    });
    EXPECT_FALSE(waited) << "the FIFO was opened and waited on";
    EXPECT_TRUE(QFileInfo(entry).isSymLink()) << "not a capture of Glimso's: it stays";
    EXPECT_EQ(CaptureHistory::entries(folder).size(), 21);
}

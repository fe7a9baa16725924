// The history folder: entries written whole, pruned to the newest 20, other files left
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

TEST(CaptureHistory, FilesThatAreNoEntriesAreNeverListedPrunedOrCleared)
{
    QTemporaryDir dir;
    const QStringList foreign = {"notes.txt", "Upper.PNG", ".hidden.png"};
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
    EXPECT_EQ(listed.size(), 20);
    EXPECT_FALSE(listed.contains("notes.txt") || listed.contains("Upper.PNG") || listed.contains(".hidden.png")
                 || listed.contains("folder.png"));
    CaptureHistory::clear(dir.path());
    EXPECT_TRUE(CaptureHistory::entries(dir.path()).isEmpty());
    for (const QString& name : foreign) EXPECT_EQ(readAll(dir.filePath(name)), "not an image") << name.toStdString();
    EXPECT_TRUE(QFileInfo(dir.filePath("folder.png")).isDir());
}

// A PNG of another name was listed and counted in the menu but never cleared or pruned:
// every entry the menu lists is cleared and pruned alike, and Clear takes the menu's
// thumbnails with it.
TEST(CaptureHistory, EveryListedEntryIsClearedAndPrunedAndClearTakesTheThumbnails)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("History");
    ASSERT_TRUE(QDir().mkpath(folder));
    writePng(QDir(folder).filePath("other.png"), {6, 4}, Qt::red);
    QFile broken(QDir(folder).filePath("broken.png"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not an image");
    broken.close();
    nextMillisecond();
    const auto capture = CaptureHistory::add(folder, filled({4, 4}, Qt::green));
    ASSERT_TRUE(capture);
    EXPECT_EQ(CaptureHistory::entries(folder).size(), 3);
    EXPECT_FALSE(CaptureHistory::thumbnail(QDir(folder).filePath("other.png")).isNull());
    const QString thumbnails = QDir(folder).filePath(".thumbnails");
    EXPECT_TRUE(QFileInfo(thumbnails).isDir());

    CaptureHistory::clear(folder);
    EXPECT_TRUE(CaptureHistory::entries(folder).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(thumbnails)) << "the thumbnails go too";
    EXPECT_TRUE(QFileInfo(folder).isDir());

    // The oldest go beyond 20, whoever wrote them.
    writePng(QDir(folder).filePath("other.png"), {6, 4}, Qt::red);
    QThread::msleep(30); // birth times tick coarser than milliseconds: clearly the oldest
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(CaptureHistory::add(folder, filled({4, 4}, Qt::green)));
        nextMillisecond();
    }
    EXPECT_EQ(CaptureHistory::entries(folder).size(), 20);
    EXPECT_FALSE(QFileInfo::exists(QDir(folder).filePath("other.png")));
}

// The thumbnails folder is only ever Glimso's: one that is a link loses the link, never
// what it points at.
TEST(CaptureHistory, ClearRemovesALinkedThumbnailsFolderAndNotWhereItPoints)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("History");
    const QString elsewhere = dir.filePath("elsewhere");
    ASSERT_TRUE(QDir().mkpath(folder) && QDir().mkpath(elsewhere));
    writePng(QDir(elsewhere).filePath("keep.png"), {4, 4}, Qt::red);
    ASSERT_TRUE(QFile::link(elsewhere, QDir(folder).filePath(".thumbnails")));
    CaptureHistory::clear(folder);
    EXPECT_FALSE(QFileInfo(QDir(folder).filePath(".thumbnails")).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(QDir(elsewhere).filePath("keep.png")));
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

// A capture cut short (its end lost to a full disk or a crash) no longer reads: the
// history command marks it, and it is pruned like any entry.
TEST(CaptureHistory, ACaptureCutShortIsMarkedAndPrunedLikeAnyEntry)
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

    nextMillisecond();
    for (int i = 1; i <= 20; ++i) {
        ASSERT_TRUE(CaptureHistory::add(folder, filled({8, 6}, Qt::blue), {}, start.addMSecs(i)));
        nextMillisecond();
    }
    EXPECT_FALSE(QFile::exists(*first)) << "the oldest, pruned";
    EXPECT_EQ(CaptureHistory::entries(folder).size(), 20);
}

// A FIFO under an entry's name (here behind a symbolic link) is not read: pruning removes
// the link without opening it, and the menu gets neither a thumbnail nor a copy of it.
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
    EXPECT_FALSE(QFileInfo(entry).isSymLink()) << "pruned: the link goes";
    EXPECT_TRUE(QFileInfo::exists(fifo)) << "and not what it points at";
    EXPECT_EQ(CaptureHistory::entries(folder).size(), 20);
}

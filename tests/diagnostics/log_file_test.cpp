#include "diagnostics/log_file.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <fcntl.h>
#include <sys/stat.h>

using namespace glimso;

namespace {

// Lines of 100 bytes (99 and a line feed), then a last line filling up to `size`.
QByteArray logOfSize(qint64 size)
{
    QByteArray bytes;
    for (int i = 0; bytes.size() + 100 <= size; ++i)
        bytes += QByteArray::number(i).leftJustified(99, '.') + '\n';
    // A remainder of one byte becomes a lone line feed. For 131000 there is no remainder: the file
    // is 1310 lines of 100 bytes.
    if (bytes.size() < size)
        bytes += QByteArray(size - bytes.size() - 1, 'z') + '\n';
    return bytes;
}

// A failed assertion here returns from this helper alone; the calling test goes on. The file is
// closed, and so flushed, when the function returns.
void write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class LogFileTest : public testing::Test {
protected:
    QTemporaryDir dir;
    // Initialized from dir, so it must stay declared after it.
    QString path = dir.filePath("Logs/glimso.log");
    void SetUp() override { QDir().mkpath(dir.filePath("Logs")); }
};

TEST_F(LogFileTest, LineReachingCapExactlyIsAppendedInPlace)
{
    // 131000 bytes, 71 characters and a line feed make 131072, which is still within the cap.
    const QByteArray old = logOfSize(131000);
    write(path, old);
    const QString line(71, u'n');
    LogFile::append(path, line);
    EXPECT_EQ(read(path), old + line.toUtf8() + '\n');
    EXPECT_EQ(read(path).size(), 131072);
}

TEST_F(LogFileTest, LinePastCapRewritesToThreeQuartersEndingWithIt)
{
    const QByteArray old = logOfSize(131000);
    write(path, old);
    // One byte more than the cap allows: 131000 + 72 + 1 = 131073.
    const QByteArray line(72, 'n');
    LogFile::append(path, QString::fromUtf8(line));
    const QByteArray now = read(path);
    EXPECT_LE(now.size(), 98304);
    // The new line takes 73 bytes, and 982 old lines of 100 fit beside it, giving 98273. One more
    // old line would pass 98304.
    EXPECT_GT(now.size(), 98304 - 100); // no more dropped than needed
    const QByteArray whole = old + line + '\n';
    EXPECT_TRUE(whole.endsWith(now));
    EXPECT_EQ(whole.at(whole.size() - now.size() - 1), '\n'); // cut between whole lines
}

TEST_F(LogFileTest, OverlongLineAtFullFileIsKeptWhole)
{
    write(path, logOfSize(131000));
    // With its line feed this is longer than the trimmed size by itself, so all old lines go, but
    // the new one is not cut.
    const QString line(100000, u'x');
    LogFile::append(path, line);
    EXPECT_EQ(read(path), line.toUtf8() + '\n');
}

TEST_F(LogFileTest, FileThatIsNotUtf8StartsAfreshWhenTrimmed)
{
    QByteArray old = logOfSize(131000);
    // The bad byte sits in the first line, which trimming would drop anyway, yet all the old
    // content is expected to go.
    old[10] = char(0xff);
    write(path, old);
    LogFile::append(path, QString(72, u'n'));
    EXPECT_EQ(read(path), QByteArray(72, 'n') + '\n');
}

TEST_F(LogFileTest, CreatesMissingFolders)
{
    const QString nested = dir.filePath("a/b/Logs/glimso.log");
    LogFile::append(nested, "first");
    LogFile::append(nested, "second");
    EXPECT_EQ(read(nested), "first\nsecond\n");
}

TEST_F(LogFileTest, UnwritablePlaceIsSilent)
{
    // A regular file stands where a folder is needed, so the path below it cannot be created.
    write(dir.filePath("plain"), "not a folder");
    const QString impossible = dir.filePath("plain/Logs/glimso.log");
    LogFile::append(impossible, "line");
    LogFile::append(impossible, QString(200000, u'x')); // the trimming path too
    EXPECT_FALSE(QFile::exists(impossible));
    EXPECT_TRUE(LogFile::recentLines(impossible, 10).isEmpty());
}

TEST_F(LogFileTest, RecentLinesAreTheLastNonEmptyOnesOldestFirst)
{
    write(path, "one\ntwo\n\nthree\nfour\n\nfive\n");
    // Empty lines are skipped before counting, so a limit of 2 gives "four" and "five" despite the
    // blank between them.
    EXPECT_EQ(LogFile::recentLines(path, 200), QStringList({"one", "two", "three", "four", "five"}));
    EXPECT_EQ(LogFile::recentLines(path, 2), QStringList({"four", "five"}));
    EXPECT_TRUE(LogFile::recentLines(dir.filePath("missing.log"), 200).isEmpty());
}

} // namespace

TEST_F(LogFileTest, ATrimLeavesNoCopyAndRemovesTheCopiesOfKilledOnes)
{
    // What trims killed at their rename left: an unlocked copy under the hidden name, and
    // an old copy under QSaveFile's name; a fresh one of those may still be written.
    const QString hidden = dir.filePath("Logs/.glimso-Kq3x9Z.tmp");
    const QString old = path + ".Old111";
    const QString fresh = path + ".New222";
    for (const QString& copy : {hidden, old, fresh}) write(copy, "a copy");
    timespec times[2];
    clock_gettime(CLOCK_REALTIME, &times[0]);
    times[0].tv_sec -= 120;
    times[1] = times[0];
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(old).constData(), times, 0), 0);

    write(path, logOfSize(LogFile::capBytes - 10));
    LogFile::append(path, QString(40, u'n'));
    EXPECT_LT(read(path).size(), LogFile::capBytes * 3 / 4 + 1);
    EXPECT_EQ(QDir(dir.filePath("Logs")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{"glimso.log", "glimso.log.New222"}));
}

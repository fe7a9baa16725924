#include "settings_test_support.h"

#include "diagnostics/app_log.h"

#include <QDir>
#include <QLockFile>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace glimso;

namespace {

QStringList siblings(const TempSettings& temp, const QString& tag)
{
    return QDir(temp.dir.path()).entryList({"Glimso.conf" + tag + "*"}, QDir::Files | QDir::System);
}

// Every Qt message while it lives, passed on to nobody.
struct CapturedMessages {
    static inline QStringList messages;
    QtMessageHandler previous;
    CapturedMessages()
    {
        messages.clear();
        previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext&, const QString& m) { messages << m; });
    }
    ~CapturedMessages() { qInstallMessageHandler(previous); }
};

} // namespace

// A file Glimso cannot read is moved aside with every byte, and the domain starts empty;
// the next write makes a new file and leaves the moved one alone.
TEST(UserDefaults, UnreadableFilesAreMovedAsideWhole)
{
    QByteArray randomBytes(64 * 1024, '\0');
    QRandomGenerator noise(11);
    for (char& c : randomBytes) c = char(noise.bounded(256));
    const struct {
        const char* what;
        QByteArray text;
    } cases[] = {
        {"random bytes", randomBytes},
        {"one very long line", QByteArray(8 * 1024 * 1024, 'x') + "\n"},
        {"an unterminated section", "format=heic\n[General\nnextFileID=7\n"},
        {"only values of the wrong type", "[General]\nformat=gif\nnextFileID=abc\ncopyToClipboard=maybe\n"},
        {"only keys Glimso does not know", "[General]\ncolour=blue\nsize=12\n"},
    };
    for (const auto& c : cases) {
        TempSettings temp(c.text);
        const auto s = temp.open();
        EXPECT_EQ(s->format(), ImageFormat::png) << c.what;
        EXPECT_EQ(s->nextID(), 1) << c.what;
        EXPECT_TRUE(s->readError().isEmpty()) << c.what;
        const QString aside = s->d().movedAsideTo();
        ASSERT_FALSE(aside.isEmpty()) << c.what;
        EXPECT_TRUE(QFileInfo(aside).fileName().startsWith("Glimso.conf.corrupt-")) << c.what;
        s->setNextID(5);
        EXPECT_EQ(temp.open()->nextID(), 5) << c.what;
        EXPECT_EQ(TempSettings::bytesOf(aside), c.text) << c.what;
    }
}

TEST(UserDefaults, ReadableFilesStayWhereTheyAre)
{
    const struct {
        const char* what;
        QByteArray text;
    } cases[] = {
        {"an empty file", ""},
        {"a section without keys", "[General]\n"},
        {"one readable value among damaged ones", "[General]\nformat=jpeg\nnextFileID=abc\ncolour=blue\n"},
        {"a value of another part of Glimso", "[General]\nonboardingCompleted=true\n"},
    };
    for (const auto& c : cases) {
        TempSettings temp;
        QFile f(temp.file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.text);
        f.close();
        const auto s = temp.open();
        EXPECT_TRUE(s->d().movedAsideTo().isEmpty()) << c.what;
        EXPECT_EQ(temp.text(), c.text) << c.what;
    }
}

// Two damaged files in a row (within the same second, as like as not) are both kept.
TEST(UserDefaults, MovingAsideNeverReplacesAnEarlierMovedFile)
{
    TempSettings temp("[General\nfirst\n");
    const QString first = temp.open()->d().movedAsideTo();
    QFile f(temp.file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[General\nsecond\n");
    f.close();
    const QString second = temp.open()->d().movedAsideTo();
    EXPECT_NE(first, second);
    EXPECT_EQ(TempSettings::bytesOf(first), "[General\nfirst\n");
    EXPECT_EQ(TempSettings::bytesOf(second), "[General\nsecond\n");
}

// A value QSettings cannot decode (a type of another program) reads as absent, quietly,
// and the original file is copied aside before QSettings first rewrites it.
TEST(UserDefaults, AFileQSettingsWouldRewriteWithLossesIsCopiedFirst)
{
    const QByteArray original = "[General]\nformat=jpeg\n"
                                "foreign=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\x4QFoo\\0)\n";
    TempSettings temp(original);
    CapturedMessages messages;
    const auto s = temp.open();
    EXPECT_EQ(s->format(), ImageFormat::jpeg);
    EXPECT_TRUE(s->d().movedAsideTo().isEmpty());
    EXPECT_EQ(temp.text(), original); // reading writes nothing
    s->setNextID(3);
    s->setNextID(4);
    EXPECT_TRUE(messages.messages.filter("QVariant").isEmpty()) << messages.messages.join('\n').toStdString();
    EXPECT_EQ(siblings(temp, ".backup-").size(), 1); // once, before the first write
    EXPECT_EQ(TempSettings::bytesOf(s->d().copiedAsideTo()), original);
    EXPECT_EQ(temp.open()->nextID(), 4);
    EXPECT_TRUE(AppLog::recentLines(20).filter("values of unknown types").size() >= 1);
}

// Nothing the file system refuses goes unsaid: the writer learns why, the domain keeps
// working in memory, and a later write succeeds once the obstacle is gone.
TEST(UserDefaults, AWriteThatDoesNotHappenSaysWhy)
{
    const struct {
        const char* what;
        const char* obstacle; // made a folder, or a file, in the settings file's way
        bool obstacleIsFolder;
        const char* reason;
    } cases[] = {
        {"a folder at the file's path", "Glimso.conf", true, "directory"},
        {"a file where its folder should be", "Glimso", false, "Not a directory"},
    };
    for (const auto& c : cases) {
        TempSettings temp;
        temp.file = temp.dir.filePath("Glimso/Glimso.conf");
        const QString obstacle = c.obstacleIsFolder ? temp.file : temp.dir.filePath(c.obstacle);
        if (c.obstacleIsFolder) {
            QDir().mkpath(obstacle);
        } else {
            QFile f(obstacle);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        const auto s = temp.open();
        // A folder is there but cannot be read as a file; a missing file reads as empty.
        EXPECT_EQ(s->readError().isEmpty(), !c.obstacleIsFolder) << c.what;
        QSignalSpy failures(s.get(), &AppSettings::writeFailed);
        s->setFormat(ImageFormat::jpeg);
        ASSERT_EQ(failures.count(), 1) << c.what;
        const QString reason = failures.first().first().toString();
        EXPECT_TRUE(reason.contains(c.reason, Qt::CaseInsensitive)) << c.what << ": " << reason.toStdString();
        EXPECT_EQ(s->lastWriteError(), reason) << c.what;
        EXPECT_EQ(s->format(), ImageFormat::jpeg) << c.what; // in memory until Glimso quits
        if (c.obstacleIsFolder) continue; // what could not be read is never written over

        QFile::remove(obstacle);
        s->setNextID(9);
        EXPECT_TRUE(s->lastWriteError().isEmpty()) << c.what;
        EXPECT_EQ(temp.open()->nextID(), 9) << c.what;
    }
}

// Dotfile managers keep the settings file elsewhere and link to it: writing keeps the link
// and replaces the target whole; a damaged target is left exactly as it was.
TEST(UserDefaults, ALinkedFileKeepsItsLink)
{
    TempSettings temp;
    QTemporaryDir dotfiles;
    const QString target = dotfiles.filePath("glimso.ini");
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[General]\nformat=jpeg\n");
    f.close();
    ASSERT_TRUE(QFile::link(target, temp.file));

    const auto s = temp.open();
    EXPECT_EQ(s->format(), ImageFormat::jpeg);
    s->setNextID(12);
    EXPECT_TRUE(QFileInfo(temp.file).isSymLink());
    EXPECT_EQ(QFileInfo(temp.file).symLinkTarget(), target);
    EXPECT_TRUE(TempSettings::bytesOf(target).contains("nextFileID=12"));
    EXPECT_EQ(QDir(dotfiles.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"glimso.ini"});

    // Damaged: the link itself is moved aside; the target is not touched.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[General\n");
    f.close();
    const auto damaged = temp.open();
    const QString aside = damaged->d().movedAsideTo();
    ASSERT_FALSE(aside.isEmpty());
    EXPECT_TRUE(QFileInfo(aside).isSymLink());
    damaged->setNextID(13);
    EXPECT_EQ(TempSettings::bytesOf(target), "[General\n");
}

TEST(UserDefaults, CopiesLeftByAWriteKilledAtItsRenameGoUnlessAWriterIsAtWork)
{
    TempSettings temp("[General]\nplaySound=false\n");
    const QString leftover = temp.file + ".Xy12Ab";
    const auto leave = [&] {
        QFile f(leftover);
        f.open(QIODevice::WriteOnly);
        f.write("[General]\nplaySound=true\n");
    };
    leave();
    {
        // Another process inside its write holds the lock: its copy may be in use.
        QLockFile writer(temp.file + ".lock");
        ASSERT_TRUE(writer.tryLock());
        const auto s = temp.open();
        EXPECT_TRUE(QFile::exists(leftover));
    }
    const auto s = temp.open();
    EXPECT_FALSE(QFile::exists(leftover)) << "opening the file";
    EXPECT_FALSE(s->playSound());
    leave();
    s->setPlaySound(true);
    EXPECT_FALSE(QFile::exists(leftover)) << "writing it";
    EXPECT_EQ(QDir(temp.dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"Glimso.conf"});
}

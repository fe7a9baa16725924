/*
 * Checks how captured bytes become a finished file: they are first staged under a hidden temporary
 * name, then published under the final one. Each test works in its own temporary folder and judges
 * the result by what is left on disk as well as by the returned Outcome. A staged path outlives a
 * publish that answers exists, so the same path can be tried again with another name, and it ends
 * with a successful publish or with discard.
 */
#include "capture/file_publisher.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <sys/stat.h>

using namespace glimso;
using Outcome = FilePublisher::Outcome;

namespace {

QByteArray contents(const QString& path)
{
    QFile f(path);
    // The marker keeps a file that cannot be opened apart from an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QStringList everything(const QString& folder)
{
    // Staged names begin with a dot, so without Hidden a leftover temporary file would go
    // unnoticed.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

} // namespace

TEST(FilePublisher, StagesAHiddenTemporaryFile)
{
    QTemporaryDir dir;
    // The expected mode depends on the umask: 0666 without the bits of 022 gives 0644. The umask
    // belongs to the whole process, so it is put back before an assertion can leave the test.
    const mode_t previous = ::umask(022);
    const FilePublisher::Staged staged = FilePublisher::stage(dir.path(), "pixels");
    ::umask(previous);
    ASSERT_EQ(staged.outcome, Outcome::done);
    const QString name = QFileInfo(staged.path).fileName();
    EXPECT_TRUE(name.startsWith(".glimso-") && name.endsWith(".tmp")) << name.toStdString();
    EXPECT_EQ(contents(staged.path), "pixels");
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(staged.path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);

    FilePublisher::discard(staged.path);
    EXPECT_TRUE(everything(dir.path()).isEmpty());
    EXPECT_EQ(FilePublisher::stage(dir.filePath("missing"), "x").outcome, Outcome::cannotCreate);
}

TEST(FilePublisher, EveryWayOfPublishingNeverReplacesAFile)
{
    using Publish = Outcome (*)(const QString&, const QString&);
    const struct {
        const char* name;
        Publish publish;
    } ways[] = {
        {"renameat2", FilePublisher::publish},
        {"link", FilePublisher::publishByLink},
        {"claim", FilePublisher::publishByClaim},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        QTemporaryDir dir;
        writeFile(dir.filePath("taken.png"), "theirs");
        ASSERT_TRUE(QDir(dir.path()).mkdir("folder.png"));
        const QString staged = FilePublisher::stage(dir.path(), "ours").path;

        EXPECT_EQ(way.publish(staged, dir.filePath("taken.png")), Outcome::exists);
        EXPECT_EQ(way.publish(staged, dir.filePath("folder.png")), Outcome::exists);
        EXPECT_EQ(contents(dir.filePath("taken.png")), "theirs");
        EXPECT_EQ(contents(staged), "ours"); // kept for the next name

        EXPECT_EQ(way.publish(staged, dir.filePath("free.png")), Outcome::done);
        EXPECT_EQ(contents(dir.filePath("free.png")), "ours");
        // The staged name is gone after success, and entryList sorts by name, which fixes the
        // order compared here.
        EXPECT_EQ(everything(dir.path()), (QStringList{"folder.png", "free.png", "taken.png"}));
    }
}

TEST(FilePublisher, AFailedPublishLeavesNoPlaceholder)
{
    QTemporaryDir dir;
    const QString staged = FilePublisher::stage(dir.path(), "ours").path;
    FilePublisher::discard(staged); // the rename now has nothing to move
    // Neither call may leave an a.png behind, not even an empty one that only held the name.
    EXPECT_EQ(FilePublisher::publishByClaim(staged, dir.filePath("a.png")), Outcome::failed);
    EXPECT_EQ(FilePublisher::publish(staged, dir.filePath("a.png")), Outcome::failed);
    EXPECT_TRUE(everything(dir.path()).isEmpty());
}

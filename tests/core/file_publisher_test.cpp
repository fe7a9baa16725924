/*
 * Checks how staged bytes get their final name in a folder, and what is left there when that fails
 * or the process dies. The tests stage into a fresh temporary folder, publish or replace, then
 * compare the whole listing, hidden entries included, so that a forgotten temporary file shows.
 * Code that has to die midway runs in a forked child, which shares the folder with the test and
 * reports through its wait status or a pipe. That status is checked before the listing, because a
 * child whose staging failed could leave a tidy folder too.
 */
#include "core/file_publisher.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace glimso;
using Outcome = FilePublisher::Outcome;
using FilePublisher::StagedFile;

namespace {

QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QStringList sorted(QStringList names)
{
    names.sort();
    return names;
}

QStringList everything(const QString& folder)
{
    // Hidden is needed for the dot names of temporary files and System for dangling links; without
    // them a leftover of either kind would go unnoticed.
    return sorted(QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort));
}

mode_t modeOf(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 0777 : 0;
}

Outcome publishByLink(StagedFile& staged, const QString& target)
{
    return FilePublisher::publishByLink(staged.path(), target);
}

Outcome publishByClaim(StagedFile& staged, const QString& target)
{
    return FilePublisher::publishByClaim(staged.path(), target);
}

// A forked process that is SIGKILLed, and reaped, when the test is done with it at the latest.
struct Child {
    pid_t pid = -1;
    ~Child() { kill(); }
    void kill()
    {
        // kill(-1) would signal every process this user may signal, and kill(0) the whole process
        // group. The guard also makes the destructor do nothing after an explicit kill().
        if (pid <= 0) return;
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        pid = -1;
    }
};

// Runs `work` in a forked process and waits for it; the exit status as waitpid gives it.
template <typename Work> int inChild(Work work)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        // When the work returns, _exit keeps the child from running the rest of the test a second
        // time, and from running destructors that would delete the folder the parent still uses.
        work();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}

} // namespace

TEST(FilePublisher, StagedBytesHaveNoNameUntilPublished)
{
    QTemporaryDir dir;
    // The mask is pinned around staging, so the mode expected below does not depend on how the run
    // was started: 0666 without the bits of 022 is 0644.
    const mode_t previous = ::umask(022);
    FilePublisher::Staged staged = FilePublisher::stage(dir.path(), "pixels");
    ::umask(previous);
    ASSERT_EQ(staged.outcome, Outcome::done);
    EXPECT_TRUE(staged.file.path().isEmpty());
    EXPECT_TRUE(everything(dir.path()).isEmpty());

    EXPECT_EQ(FilePublisher::publish(staged.file, dir.filePath("a.png")), Outcome::done);
    EXPECT_EQ(contents(dir.filePath("a.png")), "pixels");
    EXPECT_EQ(modeOf(dir.filePath("a.png")), 0644u);
    EXPECT_FALSE(staged.file.isStaged());
    EXPECT_EQ(FilePublisher::publish(staged.file, dir.filePath("b.png")), Outcome::failed);

    { FilePublisher::Staged dropped = FilePublisher::stage(dir.path(), "never published"); }
    // Covers two cases at once: the second publish of a spent file made no `b.png`, and the file
    // dropped unpublished at the end of its scope left no name.
    EXPECT_EQ(everything(dir.path()), QStringList{"a.png"});
    EXPECT_EQ(FilePublisher::stage(dir.filePath("missing"), "x").outcome, Outcome::cannotCreate);
}

TEST(FilePublisher, AKilledSaveLeavesNothingInTheFolder)
{
    QTemporaryDir dir;
    const int status = inChild([&] {
        const FilePublisher::Staged staged =
            FilePublisher::stage(dir.path(), QByteArray(1 << 20, 'x'));
        // Dying here, with `staged` still in scope, means no destructor can tidy up. If staging
        // failed, the child exits normally and the signal check below reports it.
        if (staged.outcome == Outcome::done) ::raise(SIGKILL);
    });
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "staging failed";
    EXPECT_EQ(everything(dir.path()), QStringList{});
}

TEST(FilePublisher, EveryWayOfPublishingNeverReplacesAnything)
{
    const struct {
        const char* name;
        FilePublisher::Staged (*stage)(const QString&, const QByteArray&);
        Outcome (*publish)(StagedFile&, const QString&);
    } ways[] = {
        {"unnamed, linkat", FilePublisher::stage, FilePublisher::publish},
        {"named, renameat2", FilePublisher::stageNamed, FilePublisher::publish},
        {"named, link", FilePublisher::stageNamed, publishByLink},
        {"named, claim", FilePublisher::stageNamed, publishByClaim},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        QTemporaryDir dir;
        writeFile(dir.filePath("taken.png"), "theirs");
        ASSERT_TRUE(QDir(dir.path()).mkdir("folder.png"));
        // The link's target does not exist, so a check that follows links would take this name for
        // free.
        ASSERT_TRUE(QFile::link(dir.filePath("nowhere"), dir.filePath("dangling.png")));
        FilePublisher::Staged staged = way.stage(dir.path(), "ours");
        ASSERT_EQ(staged.outcome, Outcome::done);

        // One staged file is tried on all three names and then on a free one, so an `exists`
        // outcome must also leave it fit to publish.
        for (const char* taken : {"taken.png", "folder.png", "dangling.png"})
            EXPECT_EQ(way.publish(staged.file, dir.filePath(taken)), Outcome::exists) << taken;
        EXPECT_EQ(contents(dir.filePath("taken.png")), "theirs");
        EXPECT_FALSE(QFileInfo::exists(dir.filePath("nowhere")));

        EXPECT_EQ(way.publish(staged.file, dir.filePath("free.png")), Outcome::done);
        EXPECT_EQ(contents(dir.filePath("free.png")), "ours");
        // `staged` is still alive here, so a hidden name that waits for its destructor to be
        // removed would show in this list.
        EXPECT_EQ(everything(dir.path()),
                  sorted({"dangling.png", "folder.png", "free.png", "taken.png"}));
    }
}

TEST(FilePublisher, AFailedWriteOrPublishLeavesNothing)
{
    // The process's file-size limit stands in for a full disk.
    for (const auto stage : {FilePublisher::stage, FilePublisher::stageNamed}) {
        QTemporaryDir dir;
        rlimit previous{};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
        // By default SIGXFSZ ends the process; ignored, it lets the write past the limit fail with
        // an error instead.
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = previous;
        // Only the soft limit is lowered, so an unprivileged process can raise it again. The text
        // staged below has 23 bytes: 16 fit and the rest cannot be written.
        small.rlim_cur = 16;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
        const FilePublisher::Staged staged = stage(dir.path(), "more than sixteen bytes");
        ::setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previousHandler);
        EXPECT_EQ(staged.outcome, Outcome::failed);
        EXPECT_EQ(everything(dir.path()), QStringList{});
    }

    QTemporaryDir dir;
    FilePublisher::Staged staged = FilePublisher::stageNamed(dir.path(), "ours");
    ::unlink(QFile::encodeName(staged.file.path()).constData()); // the rename has nothing to move
    EXPECT_EQ(FilePublisher::publishByClaim(staged.file.path(), dir.filePath("a.png")),
              Outcome::failed);
    EXPECT_EQ(FilePublisher::publish(staged.file, dir.filePath("a.png")), Outcome::failed);
    // Neither failed attempt may leave `a.png` behind, not even as an empty file.
    EXPECT_EQ(everything(dir.path()), QStringList{});
}

TEST(FilePublisher, StaleTemporaryFilesGoButALiveWritersStays)
{
    QTemporaryDir dir;
    const QString folder = dir.path();
    writeFile(dir.filePath("shot.png"), "a user's file");
    // This folder and the link below are named like temporary files but are not regular files; the
    // sweep has to leave both.
    ASSERT_TRUE(QDir(folder).mkdir(".glimso-folder.tmp"));
    ASSERT_TRUE(QFile::link(dir.filePath("shot.png"), dir.filePath(".glimso-linked.tmp")));

    // A writer that is alive while the sweep runs, and one killed before.
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    Child live;
    live.pid = ::fork();
    if (live.pid == 0) {
        ::close(fds[0]);
        const FilePublisher::Staged staged = FilePublisher::stageNamed(folder, "live");
        const QByteArray name = QFile::encodeName(QFileInfo(staged.file.path()).fileName());
        if (::write(fds[1], name.constData(), size_t(name.size())) != name.size()) ::_exit(1);
        ::close(fds[1]);
        ::pause();
        ::_exit(0);
    }
    ::close(fds[1]);
    char buffer[256] = {};
    // Blocks until the child has staged its file and sent the name. The parent's write end is
    // already closed, so a child that dies early gives 0 here instead of a wait without end.
    ASSERT_GT(::read(fds[0], buffer, sizeof buffer - 1), 0);
    ::close(fds[0]);
    const QString liveName = QString::fromLocal8Bit(buffer);
    const int killed = inChild([&] {
        const FilePublisher::Staged staged = FilePublisher::stageNamed(folder, "killed");
        if (staged.outcome == Outcome::done) ::raise(SIGKILL);
    });
    ASSERT_TRUE(WIFSIGNALED(killed));
    // The user's file, the folder, the link, the live writer's file and the killed writer's file.
    ASSERT_EQ(everything(folder).size(), 5) << everything(folder).join(' ').toStdString();

    FilePublisher::removeStaleTemporaries(folder);
    EXPECT_EQ(everything(folder),
              sorted({".glimso-folder.tmp", ".glimso-linked.tmp", liveName, "shot.png"}));

    // Once its writer is gone too, the next named stage sweeps it before writing.
    live.kill();
    // The kill() above also waited for the writer, so it is certainly gone when this stage looks
    // for stale files.
    const FilePublisher::Staged next = FilePublisher::stageNamed(folder, "next");
    ASSERT_EQ(next.outcome, Outcome::done);
    const QString nextName = QFileInfo(next.file.path()).fileName();
    EXPECT_EQ(everything(folder),
              sorted({".glimso-folder.tmp", ".glimso-linked.tmp", nextName, "shot.png"}));
    // `.glimso-linked.tmp` points at this file, so a sweep that worked through the link would have
    // damaged it.
    EXPECT_EQ(contents(dir.filePath("shot.png")), "a user's file");
}

TEST(FilePublisher, ReplacingRemovesWhatAReplaceKilledAtItsRenameLeft)
{
    QTemporaryDir dir;
    writeFile(dir.filePath("out.png"), "before");
    // The hidden name of a replace killed between its link and its rename.
    const int killed = inChild([&] {
        FilePublisher::Staged staged = FilePublisher::stage(dir.path(), "killed");
        if (staged.outcome != Outcome::done) return;
        const QByteArray name = QFile::encodeName(dir.filePath(".glimso-Kill3d.tmp"));
        // Gives the unnamed file a name through its descriptor. The /proc entry is a symbolic
        // link, so without AT_SYMLINK_FOLLOW the call would try to link that entry itself.
        if (::linkat(AT_FDCWD, ("/proc/self/fd/" + QByteArray::number(staged.file.descriptor())).constData(),
                     AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) == 0)
            ::raise(SIGKILL);
    });
    ASSERT_TRUE(WIFSIGNALED(killed));
    ASSERT_EQ(everything(dir.path()), sorted({".glimso-Kill3d.tmp", "out.png"}));

    FilePublisher::Staged staged = FilePublisher::stage(dir.path(), "after");
    ASSERT_EQ(FilePublisher::replace(staged.file, dir.filePath("out.png")), Outcome::done);
    EXPECT_EQ(contents(dir.filePath("out.png")), "after");
    EXPECT_EQ(everything(dir.path()), QStringList{"out.png"});

    // A free name takes the file at once.
    FilePublisher::Staged fresh = FilePublisher::stage(dir.path(), "new");
    ASSERT_EQ(FilePublisher::replace(fresh.file, dir.filePath("new.png")), Outcome::done);
    EXPECT_EQ(contents(dir.filePath("new.png")), "new");
    EXPECT_EQ(everything(dir.path()), sorted({"new.png", "out.png"}));
}

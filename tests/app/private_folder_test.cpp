/*
 * Checks PrivateFolder on real folders, looking at the returned path or error and at the
 * permission bits on disk. The tests first cover ensure() on one path, then how runtimeFolder()
 * picks between a given runtime folder and a fallback under the temporary folder, and last its
 * form without arguments, which reads the environment. Part of the second test runs only as root.
 */
#include "app/private_folder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace glimso;

namespace {

// Uses lstat, so a symbolic link is described itself and not its target. The struct starts zeroed,
// so a path that does not exist gives 0.
mode_t modeOf(const QString& path)
{
    struct stat info {};
    ::lstat(QFile::encodeName(path).constData(), &info);
    return info.st_mode & 07777;
}

} // namespace

TEST(PrivateFolder, OnlyAFolderOfThisUserAloneIsTrusted)
{
    QTemporaryDir temp;
    const QString missing = temp.filePath("new");
    EXPECT_TRUE(PrivateFolder::ensure(missing).ok());
    EXPECT_EQ(modeOf(missing), 0700u);

    // The mode is set by chmod after mkdir, because the umask would otherwise decide it.
    const QString open = temp.filePath("open");
    QDir().mkdir(open);
    ::chmod(QFile::encodeName(open).constData(), 0777);
    EXPECT_TRUE(PrivateFolder::ensure(open).ok());
    EXPECT_EQ(modeOf(open), 0700u) << "an open folder of ours is closed, not refused";

    // The target is the folder that passed above, so only the link itself can be the cause of the
    // refusal.
    const QString link = temp.filePath("link");
    QFile::link(missing, link);
    EXPECT_TRUE(PrivateFolder::ensure(link).error.contains("symbolic link"));

    const QString file = temp.filePath("file");
    QFile(file).open(QIODevice::WriteOnly);
    EXPECT_TRUE(PrivateFolder::ensure(file).error.contains("not a folder"));
}

TEST(PrivateFolder, WithoutARuntimeFolderATemporaryOneOfOurOwnIsUsedOrRefused)
{
    QTemporaryDir temp;
    // The fallback folder carries the user id in its name, so users sharing one temporary folder
    // get different ones.
    const QString base = temp.filePath(QStringLiteral("glimso-%1").arg(::getuid()));

    const QString own = temp.filePath("own");
    QDir().mkdir(own);
    ::chmod(QFile::encodeName(own).constData(), 0700);
    EXPECT_EQ(PrivateFolder::runtimeFolder(own, temp.path()).path, own + "/glimso");

    // Unset, relative, missing, or open to others: none is a runtime folder to trust.
    const QString open = temp.filePath("open");
    QDir().mkdir(open);
    ::chmod(QFile::encodeName(open).constData(), 0755);
    // The first pass has to create the fallback folder; the later ones find it there and must
    // accept it again.
    for (const QString& runtime : {QString(), QStringLiteral("relative/run"), temp.filePath("missing"), open}) {
        const PrivateFolder::Outcome folder = PrivateFolder::runtimeFolder(runtime, temp.path());
        ASSERT_TRUE(folder.ok()) << folder.error.toStdString();
        EXPECT_EQ(folder.path, base + "/glimso") << runtime.toStdString();
        EXPECT_EQ(modeOf(base), 0700u);
    }

    // Made beforehand by somebody else, who could swap what is inside: refused, and the
    // message says what to do.
    if (::getuid() != 0) GTEST_SKIP() << "giving a folder to another user needs root";
    // The loop above left this folder owned by the current user, so it is made anew before it is
    // given away.
    QDir(base).removeRecursively();
    QDir().mkdir(base);
    ::chmod(QFile::encodeName(base).constData(), 0777);
    ASSERT_EQ(::chown(QFile::encodeName(base).constData(), 65534, 65534), 0);
    const PrivateFolder::Outcome folder = PrivateFolder::runtimeFolder({}, temp.path());
    EXPECT_FALSE(folder.ok());
    EXPECT_TRUE(folder.error.contains("belongs to another user")) << folder.error.toStdString();
    EXPECT_TRUE(folder.error.contains("XDG_RUNTIME_DIR")) << folder.error.toStdString();
    // The refusal must come before anything is created inside the other user's folder.
    EXPECT_FALSE(QFileInfo::exists(base + "/glimso"));
}

TEST(PrivateFolder, TheRuntimeFolderComesFromTheEnvironment)
{
    // This binary's main gives every test a runtime folder of its own.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    ASSERT_FALSE(runtime.isEmpty());
    const PrivateFolder::Outcome folder = PrivateFolder::runtimeFolder();
    ASSERT_TRUE(folder.ok()) << folder.error.toStdString();
    EXPECT_EQ(folder.path, runtime + "/glimso");
}

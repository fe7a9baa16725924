#include "core/read_failure.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace glimso;

// The image reader says "File not found" for every file it cannot open; the reason given
// is the system's, and the reader's own only for a file that opens.
TEST(ReadFailure, TheSystemsReasonWhenTheFileDoesNotOpen)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("a folder");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString loop = dir.filePath("loop");
    ASSERT_TRUE(QFile::link(loop, loop));
    const QString text = dir.filePath("notes.png");
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("hello");
    file.close();
    const QString locked = dir.filePath("locked.png");
    ASSERT_TRUE(QFile::copy(text, locked));
    ::chmod(QFile::encodeName(locked).constData(), 0);

    EXPECT_EQ(ReadFailure::reason(dir.filePath("missing.png"), "File not found"), "No such file or directory");
    EXPECT_EQ(ReadFailure::reason(folder, "File not found"), "Is a directory");
    EXPECT_EQ(ReadFailure::reason(loop, "File not found"), "Too many levels of symbolic links");
    EXPECT_EQ(ReadFailure::reason(text, "Unsupported image format"), "Unsupported image format");
    // Root reads any file whatever its mode.
    if (::geteuid() != 0) EXPECT_EQ(ReadFailure::reason(locked, "File not found"), "Permission denied");
}

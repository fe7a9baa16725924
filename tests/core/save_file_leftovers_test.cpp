// The copies a save killed at its rename leaves beside a file: which names, which files.
#include "core/save_file_leftovers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

using namespace glimso;

namespace {

void writeFile(const QString& path, qint64 ageSeconds = 0)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
    // Closed before the times are set, because flushing the buffered byte afterwards would move
    // the modification time back to now.
    f.close();
    if (ageSeconds == 0) return;
    timespec times[2];
    clock_gettime(CLOCK_REALTIME, &times[0]);
    // times[0] is the access time and times[1] the modification time; both go back by the same
    // age.
    times[0].tv_sec -= ageSeconds;
    times[1] = times[0];
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

} // namespace

TEST(SaveFileLeftovers, OnlyTheFilesSixCharacterSuffixesAreLeftovers)
{
    // A dot and six letters or digits must follow the whole file name: lock has four, Ab3xY five
    // and Ab3xYz1 seven, while Ab3-Yz has the length but holds a hyphen.
    const std::pair<const char*, bool> cases[] = {
        {"Glimso.conf.Ab3xYz", true},     {"Glimso.conf.000000", true},  {"Glimso.conf.lock", false},
        {"Glimso.conf.Ab3xY", false},     {"Glimso.conf.Ab3xYz1", false}, {"Glimso.conf-Ab3xYz", false},
        {"Glimso.conf.Ab3-Yz", false},    {"Glimso.conf", false},         {"other.conf.Ab3xYz", false},
        {"Glimso.conf.backup-20250101", false},
    };
    for (const auto& [name, leftover] : cases)
        EXPECT_EQ(SaveFileLeftovers::isLeftoverName(name, "Glimso.conf"), leftover) << name;
}

TEST(SaveFileLeftovers, RemovesOldEnoughCopiesAndNothingElse)
{
    QTemporaryDir dir;
    const QDir d(dir.path());
    writeFile(d.filePath("glimso.log"));
    writeFile(d.filePath("glimso.log.Old111"), 120);
    writeFile(d.filePath("glimso.log.New222"));
    writeFile(d.filePath("glimso.log.lock"), 120);
    writeFile(d.filePath("other.log.Old333"), 120);
    ASSERT_TRUE(d.mkdir("glimso.log.Dir444"));
    ASSERT_TRUE(QFile::link(d.filePath("glimso.log"), d.filePath("glimso.log.Lnk555")));

    // Old111 alone goes: its 120 seconds exceed the limit of 60, while New222 is fresh and lock,
    // though as old, has the wrong length.
    EXPECT_EQ(SaveFileLeftovers::removeBeside(d.filePath("glimso.log"), std::chrono::minutes(1)), 1);
    QStringList left = d.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    left.sort();
    EXPECT_EQ(left, (QStringList{"glimso.log", "glimso.log.Dir444", "glimso.log.Lnk555", "glimso.log.New222",
                                 "glimso.log.lock", "other.log.Old333"}));

    // A caller holding the writers' lock takes the fresh one too.
    EXPECT_EQ(SaveFileLeftovers::removeBeside(d.filePath("glimso.log"), std::chrono::seconds(0)), 1);
    // The count of 1 also shows that Dir444 and Lnk555 stay because they are a folder and a link:
    // their names fit, and a limit of 0 no longer spares them for being new.
    EXPECT_FALSE(QFile::exists(d.filePath("glimso.log.New222")));
}

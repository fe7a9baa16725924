// The recorder's folder, its numbered steps and its end.
#include "steps/step_recorder.h"
#include "steps/steps_test_support.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace glimso;

namespace {

// The fill is needed because a new QImage of a given size starts with undefined pixels.
QImage step(QColor colour = Qt::magenta)
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// start() takes the time as an argument, so a fixed one makes the folder names predictable.
const QDateTime march7 = QDateTime(QDate(2025, 3, 7), QTime(14, 5, 9));

} // namespace

TEST(StepRecorder, NamesFollowTheStartTimeAndTheStepNumber)
{
    EXPECT_EQ(StepRecorder::folderName(march7), "Glimso Steps 2025-03-07 at 14.05.09");
    // The number is padded to two digits and simply grows longer from 100 on.
    const std::pair<int, const char*> cases[] = {{1, "Step 01.png"}, {9, "Step 09.png"}, {10, "Step 10.png"},
                                                 {99, "Step 99.png"}, {100, "Step 100.png"}, {1234, "Step 1234.png"}};
    for (const auto& [number, name] : cases) EXPECT_EQ(StepRecorder::stepFileName(number), name);
    // The deck lies inside the recording's folder and bears the folder's own name.
    EXPECT_EQ(StepRecorder::deckPath("/x/Glimso Steps 2025-03-07 at 14.05.09"),
              "/x/Glimso Steps 2025-03-07 at 14.05.09/Glimso Steps 2025-03-07 at 14.05.09.pptx");
}

TEST(StepRecorder, StartMakesTheSaveFolderTooAndTheSameSecondGetsANumber)
{
    QTemporaryDir dir;
    // Neither "not yet" nor "Saves" exists, so start() has two levels to create above its own
    // folder.
    const QString saves = dir.filePath("not yet/Saves");
    StepRecorder first, second;
    int changes = 0;
    first.onChange = [&] { ++changes; };
    ASSERT_TRUE(first.start(saves, march7));
    ASSERT_TRUE(second.start(saves, march7));
    EXPECT_EQ(*first.folder(), saves + "/Glimso Steps 2025-03-07 at 14.05.09");
    EXPECT_EQ(*second.folder(), saves + "/Glimso Steps 2025-03-07 at 14.05.09 (2)");
    EXPECT_TRUE(QFileInfo(*second.folder()).isDir());
    // Only the first recorder has the callback, so this counts one call for its one start.
    EXPECT_EQ(changes, 1);

    // The save folder's path leads to a plain file, in which no folder can be made. The failed
    // start must leave the recorder idle.
    StepRecorder blocked;
    QFile file(dir.filePath("a file"));
    file.open(QIODevice::WriteOnly);
    EXPECT_FALSE(blocked.start(dir.filePath("a file"), march7));
    EXPECT_FALSE(blocked.isActive());
}

TEST(StepRecorder, StepsAreNumberedAndAFailedWriteKeepsItsNumber)
{
    QTemporaryDir dir;
    StepRecorder recorder;
    EXPECT_FALSE(recorder.add(step())); // idle
    ASSERT_TRUE(recorder.start(dir.path(), march7));
    const QString folder = *recorder.folder();
    const auto first = recorder.add(step(Qt::red));
    ASSERT_TRUE(first);
    EXPECT_EQ(*first, folder + "/Step 01.png");
    // The picture is read back from disk, so this checks the written file and not the image in
    // memory.
    EXPECT_EQ(QImage(*first).pixelColor(0, 0), QColor(Qt::red));

    // The folder deleted during the recording: the step fails and says why, the recording
    // goes on.
    QDir(folder).removeRecursively();
    EXPECT_FALSE(recorder.add(step()));
    EXPECT_EQ(recorder.lastFailure(), "The folder no longer exists");
    EXPECT_TRUE(recorder.isActive());
    QDir().mkpath(folder);
    // The failed step used up no number, so this one is 02 and not 03. value_or turns a failed add
    // into an empty string, which fails the comparison instead of dereferencing an empty optional.
    EXPECT_EQ(recorder.add(step()).value_or(QString()), folder + "/Step 02.png");
    EXPECT_EQ(recorder.steps().size(), 2);
}

TEST(StepRecorder, AFileOfTheStepsNameIsKeptAndTheStepTakesTheNextFreeNumber)
{
    QTemporaryDir dir;
    StepRecorder recorder;
    ASSERT_TRUE(recorder.start(dir.path(), march7));
    const QDir folder(*recorder.folder());
    // The names leave a gap at 03. The steps take 03, skip the occupied 04 and go on with 05 and
    // 06, so a step's number can differ from its place in the list.
    for (const char* name : {"Step 01.png", "Step 02.png", "Step 04.png"}) {
        QFile mine(folder.filePath(name));
        ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
        mine.write("mine");
    }
    EXPECT_EQ(recorder.add(step()).value_or(QString()), folder.filePath("Step 03.png"));
    EXPECT_EQ(recorder.add(step()).value_or(QString()), folder.filePath("Step 05.png"));
    EXPECT_EQ(recorder.add(step()).value_or(QString()), folder.filePath("Step 06.png"));
    // Only the recorder's own steps count, not the three files found in the folder.
    EXPECT_EQ(recorder.steps().size(), 3);
    for (const char* name : {"Step 01.png", "Step 02.png", "Step 04.png"})
        EXPECT_EQ(glimso::test::readAll(folder.filePath(name)), "mine") << name;
}

// An empty recording's folder goes only when it is an empty folder still; otherwise the
// stop says what stood there instead.
TEST(StepRecorder, AnEmptyRecordingSaysWhyItsFolderStayed)
{
    QTemporaryDir dir;
    StepRecorder recorder;
    // Each case changes the folder between start and stop. The last field is the reason expected
    // from stop(), empty when the folder was removed as usual.
    const struct {
        const char* name;
        std::function<void(const QString&)> meanwhile;
        QString kept;
    } cases[] = {
        {"removed", [](const QString&) {}, ""},
        {"gone", [](const QString& f) { QDir(f).removeRecursively(); }, "is no longer there"},
        {"a file in its place",
         [](const QString& f) {
             // The folder has to go first, since no file can be created where a folder stands. The
             // file closes when the lambda returns and stays behind empty.
             QDir(f).removeRecursively();
             QFile file(f);
             file.open(QIODevice::WriteOnly);
         },
         "has something else in its place, which was kept"},
        {"a file of the user's in it", [](const QString& f) { QFile(f + "/notes.txt").open(QIODevice::WriteOnly); },
         "holds files that are not steps and was kept"},
    };
    int second = 0;
    for (const auto& c : cases) {
        // A new second for each case: the last two leave something at their path, and starting
        // there again in the same second would not get the plain name. Reusing one recorder also
        // shows that it can start again after every kind of stop.
        ASSERT_TRUE(recorder.start(dir.path(), march7.addSecs(++second)));
        const QString folder = *recorder.folder();
        c.meanwhile(folder);
        const auto stopped = recorder.stop();
        ASSERT_TRUE(stopped);
        EXPECT_EQ(stopped->folderKept, c.kept) << c.name;
        // Something may remain at the path only in the last two cases, and for the file put in the
        // folder's place it is that file which exists.
        EXPECT_EQ(QFileInfo::exists(folder), !c.kept.isEmpty() && c.kept != "is no longer there") << c.name;
    }
}

TEST(StepRecorder, StopEndsAtOnceAndAnEmptyRecordingLosesItsFolder)
{
    QTemporaryDir dir;
    StepRecorder recorder;
    // Stopping an idle recorder gives no result, while stopping a recording without steps gives
    // one with an empty list.
    EXPECT_FALSE(recorder.stop());
    ASSERT_TRUE(recorder.start(dir.path(), march7));
    const QString empty = *recorder.folder();
    const auto none = recorder.stop();
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->steps.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(empty));

    ASSERT_TRUE(recorder.start(dir.path(), march7.addSecs(1)));
    recorder.add(step());
    recorder.add(step());
    const auto two = recorder.stop();
    EXPECT_FALSE(recorder.isActive());
    // The recorder forgets its steps on stopping; the returned result still lists them, and the
    // files stay on disk.
    EXPECT_TRUE(recorder.steps().isEmpty());
    ASSERT_TRUE(two);
    EXPECT_EQ(two->steps.size(), 2);
    EXPECT_TRUE(QFile::exists(two->steps.last()));
}

/*
 * Saves images into temporary folders and then looks at what is left in the folder, on a fake
 * clipboard and in the settings. Saver::save takes its choices from the settings and may also
 * copy, writeFile works from a FileJob, and writeFileAt writes to an exact path; the tests enter
 * at whichever level shows the rule. SaveFixture holds the state a whole save shares, with a fresh
 * folder and store for each one made. Failures are mostly real ones from the system, such as a
 * file-size limit, a full file system or a process ended mid-write. After a failed save the folder
 * must hold what it held before.
 */
#include "capture/saver.h"
#include "core/image.h"
#include "platform/fake/fake_clipboard.h"
#include "core/file_fault_support.h"
#include "settings/settings_test_support.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QRandomGenerator>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace glimso;

namespace {

// Month, day, hour, minute and second are single digits, so the names show their zero padding:
// 2024-05-01 at 09.08.07.
const QDateTime kMayDay(QDate(2024, 5, 1), QTime(9, 8, 7));

// Opaque red on the left half, transparent on the right.
QImage sample(int w = 40, int h = 30)
{
    QImage image = makeImage(w, h);
    // The temporary painter ends with this statement, so nothing is painting on the image when it
    // is returned.
    QPainter(&image).fillRect(0, 0, w / 2, h, QColor(220, 30, 40));
    return image;
}

// Hidden and system entries count too, so a leftover temporary file or a dangling link shows up in
// a comparison. The order is by name, which expected lists have to follow.
QStringList everything(const QString& folder)
{
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// ASSERT_TRUE returns from this helper only: if the file cannot be made, the failure is recorded
// and the calling test goes on.
void touch(const QString& path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

// A settings store whose save folder is an empty temporary folder.
struct SaveFixture {
    // Declared before settings, whose initializer opens the store from it; members are destroyed
    // in reverse, so the store also closes first.
    TempSettings temp;
    std::unique_ptr<AppSettings> settings = temp.open();
    QTemporaryDir folder;
    FakeClipboard clipboard;

    SaveFixture() { settings->setSaveFolderPath(folder.path()); }
    Saver::SaveResult save(const std::optional<QString>& app = std::nullopt,
                           const QImage& image = sample())
    {
        // The settings are passed to be changed as well as read: a save with a numbered template
        // moves the next ID on.
        return Saver::save(image, app, *settings, clipboard);
    }
    QStringList files() const { return everything(folder.path()); }
};

} // namespace

TEST(Saver, NumberedTemplatesSkipTakenIdentifiersAndAdvanceNextID)
{
    // The counter starts at 5 with three digits. With 005 and 006 taken, the save lands on 007 and
    // stores 8, one past the number used rather than one past the old counter.
    const struct {
        QStringList existing;
        QString written;
        qint64 nextID;
    } cases[] = {
        {{}, "Safari 005.png", 6},
        {{"Safari 005.png"}, "Safari 006.png", 7},
        {{"Safari 005.png", "Safari 006.png"}, "Safari 007.png", 8},
    };
    for (const auto& c : cases) {
        SaveFixture f;
        f.settings->setFileNameTemplate("{app} {id}");
        f.settings->setNextID(5);
        f.settings->setIdDigits(3);
        for (const QString& name : c.existing) touch(QDir(f.folder.path()).filePath(name));
        const auto result = f.save(QStringLiteral("Safari"));
        ASSERT_TRUE(result.ok());
        EXPECT_EQ(*result.value(), QDir(f.folder.path()).filePath(c.written));
        EXPECT_EQ(f.settings->nextID(), c.nextID);
        EXPECT_EQ(f.temp.open()->nextID(), c.nextID); // persisted at once
    }
}

TEST(Saver, ANumberedTemplateTooLongForAFileNameStillNamesEachFileApart)
{
    SaveFixture f;
    // 300 letters are already more than a file name may hold, before the number and the extension
    // are added.
    f.settings->setFileNameTemplate(QString(300, u'a') + " {id}");
    const auto first = f.save();
    const auto second = f.save();
    ASSERT_TRUE(first.ok() && second.ok());
    EXPECT_NE(*first.value(), *second.value());
    // The letters are what gets shortened. Cutting at the end would drop the number, and both
    // saves would then ask for the same name.
    EXPECT_TRUE(first.value()->endsWith(" 1.png")) << first.value()->toStdString();
    // The limit counts UTF-8 bytes, not characters, and includes the extension.
    EXPECT_LE(QFileInfo(*second.value()).fileName().toUtf8().size(), 255);
}

TEST(Saver, UnnumberedTemplatesCountInParenthesesAndKeepNextID)
{
    SaveFixture f;
    Saver::FileJob job = Saver::FileJob::fromSettings(*f.settings);
    job.naming.text = "Shot {date}";
    // A fixed clock, so that {date} gives a known text.
    job.now = [] { return kMayDay; };
    // Something other than a file holding the name counts as taken too.
    ASSERT_TRUE(QDir(f.folder.path()).mkdir("Shot 2024-05-01 (3).png"));
    // The first name has no count and the second file is (2). The folder made above holds (3), so
    // the third file moves on to (4).
    const QStringList expected = {"Shot 2024-05-01.png", "Shot 2024-05-01 (2).png",
                                  "Shot 2024-05-01 (4).png"};
    for (const QString& name : expected) {
        const auto written = Saver::writeFile(sample(), std::nullopt, job);
        ASSERT_TRUE(written.ok());
        EXPECT_EQ(written.value().path, QDir(f.folder.path()).filePath(name));
        // Tells the caller that no number was spent, so the counter can stay where it is.
        EXPECT_FALSE(written.value().usedID);
    }

    // The same through a whole save: the second file gets its (2), and the next ID stays at 42
    // because the template has no {id}.
    f.settings->setFileNameTemplate("Shot");
    f.settings->setNextID(42);
    ASSERT_TRUE(f.save().ok());
    ASSERT_TRUE(f.save().ok());
    EXPECT_TRUE(f.files().contains("Shot (2).png"));
    EXPECT_EQ(f.settings->nextID(), 42);
}

TEST(Saver, NamesComeFromTheTemplateAndTheFormat)
{
    // A slash becomes a dash and a colon a dot, so "a/b:c" gives "a-b.c". No app at all reads
    // "Screen", while an empty app name leaves nothing, which becomes "_". A leading dot, which
    // would hide the file, is replaced by "_" as well, and a template of spaces falls back to the
    // default name with date and time.
    const struct {
        QString text;
        std::optional<QString> app;
        ImageFormat format;
        QString file;
    } cases[] = {
        {"a/b:c", std::nullopt, ImageFormat::png, "a-b.c.png"},
        {"{app}", "AC/DC Player", ImageFormat::jpeg, "AC-DC Player.jpg"},
        {"{app}", std::nullopt, ImageFormat::heic, "Screen.heic"},
        {"{app}", "", ImageFormat::png, "_.png"},
        {".{size}", std::nullopt, ImageFormat::png, "_.40x30.png"},
        {"   ", std::nullopt, ImageFormat::png, "Glimso 2024-05-01 at 09.08.07.png"},
    };
    for (const auto& c : cases) {
        // A new folder for each case, so no earlier file can push a name on to a count.
        QTemporaryDir folder;
        Saver::FileJob job;
        job.folder = folder.path();
        job.naming.text = c.text;
        job.format = c.format;
        job.now = [] { return kMayDay; };
        const auto written = Saver::writeFile(sample(), c.app, job);
        ASSERT_TRUE(written.ok()) << c.text.toStdString();
        EXPECT_EQ(everything(folder.path()), QStringList{c.file});
    }
}

TEST(Saver, JpegIsWhiteWhereTransparentWhileTheClipboardKeepsTransparency)
{
    SaveFixture f;
    f.settings->setFormat(ImageFormat::jpeg);
    f.settings->setFileNameTemplate("Shot");
    const QImage image = sample();
    const auto result = f.save(std::nullopt, image);
    ASSERT_TRUE(result.ok());
    EXPECT_TRUE(result.value()->endsWith("/Shot.jpg"));
    const QImage written(*result.value());
    ASSERT_EQ(written.size(), image.size());
    EXPECT_FALSE(written.hasAlphaChannel());
    // x = 35 lies in the transparent half and x = 5 in the red one. The bounds leave room for
    // JPEG's losses: white may come back as 250.
    EXPECT_GE(qRed(written.pixel(35, 15)), 250);
    EXPECT_GE(qBlue(written.pixel(35, 15)), 250);
    EXPECT_NEAR(qRed(written.pixel(5, 15)), 220, 8);

    ASSERT_EQ(f.clipboard.writes().size(), 1);
    // The copy is the image as passed in, not the one flattened onto white for the file.
    EXPECT_EQ(f.clipboard.current()->image, image);
    EXPECT_EQ(qAlpha(f.clipboard.current()->image.pixel(35, 15)), 0);
}

TEST(Saver, APngCaptureReachesTheClipboardAsTheFilesBytes)
{
    SaveFixture f;
    const auto result = f.save();
    ASSERT_TRUE(result.ok());
    QFile file(*result.value());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    ASSERT_EQ(f.clipboard.writes().size(), 1);
    // Equal bytes, not just equal pixels: the clipboard offers the very PNG that was written to
    // the file.
    EXPECT_EQ(f.clipboard.current()->png, file.readAll());
}

TEST(Saver, SaveToFileAndCopyToClipboardSwitches)
{
    const struct {
        bool toFile, toClipboard;
    } cases[] = {{true, true}, {true, false}, {false, true}, {false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.toFile << c.toClipboard);
        SaveFixture f;
        f.settings->setSaveToFile(c.toFile);
        f.settings->setCopyToClipboard(c.toClipboard);
        const auto result = f.save();
        ASSERT_TRUE(result.ok());
        // A save without a file still succeeds, with an empty optional in place of the path. That
        // includes the last case, where both switches are off and nothing is produced.
        EXPECT_EQ(result.value().has_value(), c.toFile);
        EXPECT_EQ(f.files().size(), c.toFile ? 1 : 0);
        EXPECT_EQ(f.clipboard.writes().size(), c.toClipboard ? 1 : 0);
        if (c.toClipboard) EXPECT_EQ(f.clipboard.current()->text, QString());
    }
}

// Without a file the copy is the capture, so a refused copy fails the save; with one, the
// file is the capture and stands.
TEST(Saver, ARefusedCopyFailsOnlyASaveWithoutAFile)
{
    for (const bool toFile : {false, true}) {
        SCOPED_TRACE(toFile);
        SaveFixture f;
        f.settings->setSaveToFile(toFile);
        f.clipboard.setRefusing(true);
        const auto result = f.save();
        EXPECT_EQ(f.files().size(), toFile ? 1 : 0);
        if (toFile) {
            ASSERT_TRUE(result.ok());
            // value(0) gives an empty string if the folder is empty, so a missing file fails the
            // comparison instead of reading out of range.
            EXPECT_EQ(*result.value(), QDir(f.folder.path()).filePath(f.files().value(0)));
            continue;
        }
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.error(), Saver::SaveError::clipboard());
        EXPECT_EQ(result.error().description(), "The screenshot could not be copied to the clipboard.");
    }
}

TEST(Saver, AFolderThatCannotBeMadeIsAFolderErrorNamedFromHome)
{
    QTemporaryDir home;
    // A plain file takes the place of the folder Pictures, so Shots cannot be made below it.
    // Unlike missing permissions, this stops root as well.
    touch(QDir(home.path()).filePath("Pictures"));
    SaveFixture f;
    const QString folder = home.path() + "/Pictures/Shots";
    f.settings->setSaveFolderPath(folder);

    // The file job carries the home folder the message abbreviates.
    Saver::FileJob job = Saver::FileJob::fromSettings(*f.settings);
    EXPECT_EQ(job.home, QDir::homePath());
    // Replaced by the temporary home, so that the message can be compared with a fixed
    // "~/Pictures/Shots".
    job.home = home.path();
    const auto written = Saver::writeFile(sample(), std::nullopt, job);
    ASSERT_FALSE(written.ok());
    EXPECT_EQ(written.error().kind(), Saver::SaveError::Kind::folder);
    EXPECT_EQ(written.error().path(), "~/Pictures/Shots");
    EXPECT_EQ(written.error().description(),
              QString::fromUtf8("Can't write to the save folder “~/Pictures/Shots”. Pick another one in "
                                "Settings. A file stands where one of its folders should be."));

    // The whole save fails the same way, named from this user's home, and copies nothing.
    const auto result = f.save();
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().kind(), Saver::SaveError::Kind::folder);
    // Here the real home applies, and where the temporary folder lies relative to it depends on
    // the machine, so the expected path is abbreviated by the same rule.
    EXPECT_EQ(result.error().path(), Saver::SaveError::folder(folder, QDir::homePath()).path());
    EXPECT_TRUE(f.clipboard.writes().isEmpty());
    EXPECT_EQ(everything(home.path()), QStringList{"Pictures"});
}

TEST(Saver, ErrorTextsAndHomeAbbreviation)
{
    EXPECT_EQ(Saver::SaveError::write().description(), "Could not write the image file.");
    // The home must match whole path components: "/home/adam" starts with the letters of
    // "/home/ada" but is another folder. A home of "/" shortens nothing, or all absolute paths
    // would begin with "~".
    const struct {
        QString path, home, expected;
    } cases[] = {
        {"/home/ada/Pictures", "/home/ada", "~/Pictures"},
        {"/home/ada", "/home/ada", "~"},
        {"/home/adam/Pictures", "/home/ada", "/home/adam/Pictures"},
        {"/srv/shots", "/home/ada", "/srv/shots"},
        {"/srv/shots", "/", "/srv/shots"},
    };
    for (const auto& c : cases) EXPECT_EQ(Saver::abbreviatingHome(c.path, c.home), c.expected);
}

TEST(Saver, AFailedWriteLeavesNothingBehindAndTheClipboardAlone)
{
    // An image the encoder refuses (wider than JPEG allows), and a file system that
    // refuses the bytes: the process's file-size limit stands in for a full disk.
    QImage tooWide(70000, 2, kImageFormat);
    tooWide.fill(Qt::red);
    SaveFixture encodeFails;
    encodeFails.settings->setFormat(ImageFormat::jpeg);
    // JPEG holds width and height in 16 bits, so 70000 cannot be expressed.
    const auto refused = encodeFails.save(std::nullopt, tooWide);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error(), Saver::SaveError::write("The image could not be encoded as JPG"));
    EXPECT_TRUE(encodeFails.files().isEmpty());
    EXPECT_TRUE(encodeFails.clipboard.writes().isEmpty());

    SaveFixture diskFull;
    diskFull.settings->setNextID(3);
    diskFull.settings->setFileNameTemplate("{id}");
    rlimit previous{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
    // By default SIGXFSZ ends the process. With the signal ignored, the write returns an error
    // instead, the "File too large" expected below.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = previous;
    // Only the soft limit is lowered. The hard one stays, so an unprivileged process may raise the
    // soft limit again afterwards.
    small.rlim_cur = 16; // less than any PNG
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is checked only after the limit and the handler are restored. Both apply to the
    // whole test process, and a failing ASSERT here would return with them still in place.
    const auto full = diskFull.save(std::nullopt, sample(400, 300));
    ::setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);
    ASSERT_FALSE(full.ok());
    EXPECT_EQ(full.error(), Saver::SaveError::write("File too large"));
    EXPECT_TRUE(diskFull.files().isEmpty());
    EXPECT_TRUE(diskFull.clipboard.writes().isEmpty());
    // The failed save spends no number: the next one may still use 3.
    EXPECT_EQ(diskFull.settings->nextID(), 3);
}

// Noise, so that its PNG is as large as its pixels.
QImage noise(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32);
    // A fixed seed gives the same noise on each run.
    QRandomGenerator random(7);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) image.setPixel(x, y, random.generate() | 0xff000000u);
    return image;
}

// A failed write says what happened after the fixed text: the system's reason or the limit
// that was hit.
TEST(Saver, AFailedWriteSaysWhy)
{
    // So many files of the name that no free one is left.
    SaveFixture crowded;
    crowded.settings->setFileNameTemplate("Shot");
    touch(crowded.folder.filePath("Shot.png"));
    // Shot.png and the counts 2 to 10000 make 1 + 9999 = 10000 files, the number the message
    // gives.
    for (int n = 2; n <= 10000; ++n) touch(crowded.folder.filePath(QStringLiteral("Shot (%1).png").arg(n)));
    const auto noName = crowded.save();
    ASSERT_FALSE(noName.ok());
    EXPECT_EQ(noName.error().description(),
              "Could not write the image file. 10000 files of that name are in the folder already.");

    // A file name longer than the file system takes, asked for by its path.
    QTemporaryDir dir;
    // An exact path is taken as it stands: 304 bytes of name are not shortened as a template's
    // text would be, and the system's refusal is reported.
    const auto tooLong = Saver::writeFileAt(sample(), dir.filePath(QString(300, u'n') + ".png"), ImageFormat::png, 0.9);
    ASSERT_FALSE(tooLong.ok());
    EXPECT_EQ(tooLong.error().description(), "Could not write the image file. File name too long.");
}

TEST(Saver, AFullDiskIsNamed)
{
    QTemporaryDir dir;
    const test::SmallFileSystem small(dir.filePath("small"), 64);
    if (!small.ok()) GTEST_SKIP() << "no file system can be mounted here";
    SaveFixture f;
    f.settings->setSaveFolderPath(dir.filePath("small"));
    // 400 × 300 pixels carry 360,000 bytes of random colour, which hardly compress, so the file
    // does not fit.
    const auto full = f.save(std::nullopt, noise(400, 300));
    ASSERT_FALSE(full.ok());
    EXPECT_EQ(full.error().description(), "Could not write the image file. No space left on device.");
    EXPECT_TRUE(everything(dir.filePath("small")).isEmpty());
}

// A script's own path in a folder that cannot be written is not the save folder's fault.
TEST(Saver, AReadOnlyFolderOfAnExactPathIsNotTheSaveFolder)
{
    QTemporaryDir dir;
    const test::ReadOnlyFolder readOnly(dir.filePath("ro"));
    if (!readOnly.ok()) GTEST_SKIP() << "no read-only folder can be made here";
    // The first path fails when the file is made, the second already when its subfolder is. Both
    // must be reported as the target's fault.
    for (const QString& path : {dir.filePath("ro/shot.png"), dir.filePath("ro/sub/shot.png")}) {
        const auto written = Saver::writeFileAt(sample(), path, ImageFormat::png, 0.9);
        ASSERT_FALSE(written.ok()) << path.toStdString();
        EXPECT_EQ(written.error().kind(), Saver::SaveError::Kind::target);
        const QString text = written.error().description();
        EXPECT_FALSE(text.contains("Settings")) << text.toStdString();
        EXPECT_TRUE(text.startsWith(QString::fromUtf8("Can't write to the folder “"))) << text.toStdString();
        EXPECT_TRUE(text.endsWith(readOnly.reason() + ".")) << text.toStdString();
    }
    // The save folder itself read-only: the fixed text, then the reason.
    SaveFixture f;
    // The same folder, now reached through the settings, so here the advice to pick another one
    // does apply.
    f.settings->setSaveFolderPath(dir.filePath("ro"));
    const auto saved = f.save();
    ASSERT_FALSE(saved.ok());
    EXPECT_TRUE(saved.error().description().endsWith("Pick another one in Settings. " + readOnly.reason() + "."))
        << saved.error().description().toStdString();
}

TEST(Saver, WrittenFilesDecodeToTheImage)
{
    QImage image = sample(41, 23);
    QPainter(&image).fillRect(20, 0, 5, 23, QColor(0, 120, 255, 100)); // half-transparent band
    for (const ImageFormat format : {ImageFormat::png, ImageFormat::jpeg, ImageFormat::heic}) {
        SaveFixture f;
        f.settings->setFormat(format);
        const auto result = f.save(std::nullopt, image);
        ASSERT_TRUE(result.ok());
        QFile file(*result.value());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // Twelve bytes are enough to tell the formats apart. JPEG and HEIC lose detail, so only
        // their signatures are checked, while PNG must match exactly.
        const QByteArray head = file.read(12);
        if (format == ImageFormat::png) {
            // Bringing both to one format makes their raw bytes comparable. At four bytes a pixel
            // the rows need no padding, which could otherwise differ.
            const QImage decoded = QImage(*result.value()).convertToFormat(QImage::Format_RGBA8888);
            const QImage expected = image.convertToFormat(QImage::Format_RGBA8888);
            ASSERT_EQ(decoded.size(), expected.size());
            EXPECT_EQ(QByteArrayView(decoded.constBits(), decoded.sizeInBytes()),
                      QByteArrayView(expected.constBits(), expected.sizeInBytes()));
        } else if (format == ImageFormat::jpeg) {
            EXPECT_TRUE(head.startsWith("\xFF\xD8\xFF"));
        } else {
            // A HEIC file opens with the length of its first box in four bytes, then the box type
            // "ftyp" and the brand "heic".
            EXPECT_EQ(head.mid(4, 8), "ftypheic");
        }
    }
}

TEST(Saver, ASaveKilledMidWriteLeavesOnlyWhatWasThere)
{
    // Noise, so the PNG is far larger than the file-size limit the killed process gets.
    QImage noise(128, 128, QImage::Format_ARGB32);
    QRandomGenerator random(11);
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x) noise.setPixel(x, y, random.generate());

    const struct {
        const char* name;
        bool toTemplate; // else to the -o file out.png, or through the link to it
        bool linked;
        QStringList after;
    } cases[] = {
        {"save folder", true, false, {"Shot.png"}},
        {"-o over a file", false, false, {"out.png"}},
        {"-o through a link", false, true, {"link.png", "out.png"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QDir folder(dir.path());
        QStringList before;
        if (!c.toTemplate) {
            QFile old(folder.filePath("out.png"));
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("old");
            old.close();
            // Mode 0600, looked for again at the end: replacing the contents must not change who
            // may read the file.
            ASSERT_TRUE(old.setPermissions(QFile::ReadOwner | QFile::WriteOwner)); // kept
            before = {"out.png"};
        }
        if (c.linked) {
            // The link's target is relative, so it is resolved from the folder the link is in.
            ASSERT_TRUE(QFile::link("out.png", folder.filePath("link.png")));
            // In front, because everything() sorts by name and "link.png" comes before "out.png".
            before.prepend("link.png");
        }
        // Run twice: in the child, where the limit cuts it short, and then in this process, where
        // it must succeed.
        const auto write = [&] {
            if (c.toTemplate) {
                Saver::FileJob job;
                job.folder = dir.path();
                job.naming.text = "Shot";
                return Saver::writeFile(noise, std::nullopt, job).ok();
            }
            const QString path = folder.filePath(c.linked ? "link.png" : "out.png");
            return Saver::writeFileAt(noise, path, ImageFormat::png, 0.9).ok();
        };

        // Writing beyond its file-size limit ends the process as a kill would.
        const pid_t pid = ::fork();
        if (pid == 0) {
            struct sigaction killed {};
            // _exit may be called from a signal handler and runs no destructors or exit handlers,
            // so the child cannot tidy up after itself, just as if it had been killed.
            killed.sa_handler = [](int) { ::_exit(42); };
            ::sigaction(SIGXFSZ, &killed, nullptr);
            // 128 × 128 pixels of random ARGB are 65,536 bytes, four times this limit of 16,384,
            // so the signal comes before the file is complete. The limit is set after the fork and
            // binds the child alone.
            const rlimit small{16 * 1024, 16 * 1024};
            ::setrlimit(RLIMIT_FSIZE, &small);
            ::_exit(write() ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        // A write that returned would end the child with 0 or 1, so 42 can only come from the
        // handler. Without this check, a save that was not interrupted would prove nothing.
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 42) << "not killed mid-write";
        // No cleanup ran in the child, so the unfinished data cannot have had a name in this
        // folder at that moment, not even a hidden one.
        EXPECT_EQ(everything(dir.path()), before);
        if (!c.toTemplate) {
            QFile old(folder.filePath("out.png"));
            ASSERT_TRUE(old.open(QIODevice::ReadOnly));
            // The old contents are whole, so the file was not truncated or written in place.
            EXPECT_EQ(old.readAll(), "old");
        }

        // The interrupted attempt must not stand in the way of the next one.
        ASSERT_TRUE(write());
        EXPECT_EQ(everything(dir.path()), c.after);
        // In each case the last name is the real file: Shot.png, or out.png even when it was
        // written through the link.
        const QString written = folder.filePath(c.after.last());
        EXPECT_EQ(QImage(written).size(), noise.size());
        if (!c.toTemplate) {
            struct stat st {};
            ASSERT_EQ(::stat(QFile::encodeName(written).constData(), &st), 0);
            EXPECT_EQ(st.st_mode & 0777, 0600u); // the replaced file's
            // Writing through the link replaces the file it points to and leaves the link itself.
            // In the unlinked case link.png does not exist, and isSymLink() is false as expected.
            EXPECT_EQ(QFileInfo(folder.filePath("link.png")).isSymLink(), c.linked);
        }
    }
}

/*
 * Checks the logic behind the settings window without opening the window: which rows show, how
 * values read as text, what state the save folder is in and which typed values are accepted. The
 * form functions get their inputs as arguments, including time and home folder, so the expected
 * texts are fixed. The folder checks look at real directories, and the last test writes through
 * SettingsFields into temporary settings and compares the stored text before and after.
 */
#include "settings/settings_form.h"
#include "settings_test_support.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace glimso;

TEST(OutputForm, RowsFollowFileSavingTheTemplateAndTheFormat)
{
    // The three flags are independent: the first follows file saving, the second needs the exact
    // token {id} in the template, and the third is on for the formats other than PNG. The second
    // and third stay on even when saving is off.
    const struct {
        bool save;
        const char* tmpl;
        ImageFormat format;
        OutputForm::Rows rows;
    } cases[] = {
        {true, "Glimso {date} at {time}", ImageFormat::png, {true, false, false}},
        {true, "Shot {id}", ImageFormat::png, {true, true, false}},
        {true, "Shot {ID}", ImageFormat::jpeg, {true, false, true}}, // tokens are case-sensitive
        {true, "Shot", ImageFormat::heic, {true, false, true}},
        {false, "Shot {id}", ImageFormat::jpeg, {false, true, true}},
        {false, "", ImageFormat::png, {false, false, false}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OutputForm::rows(c.save, c.tmpl, c.format), c.rows) << c.tmpl << " " << int(c.format);
}

TEST(OutputForm, QualityTruncatesAndMaxWidthSaysWhenThereIsNoLimit)
{
    // The percentage is cut off and not rounded, so 0.999 stays at 99 % and only a full 1.0 reads
    // 100 %.
    const struct { double quality; const char* text; } qualities[] = {
        {0.856, "85 %"}, {0.9, "90 %"}, {1.0, "100 %"}, {0.1, "10 %"}, {0.999, "99 %"},
    };
    for (const auto& q : qualities) EXPECT_EQ(OutputForm::qualityText(q.quality), q.text) << q.quality;
    // Zero and negative widths both mean that there is no limit; from 1 upwards the hint goes
    // away.
    for (qint64 width : {qint64(0), qint64(-5)}) EXPECT_EQ(OutputForm::maxWidthSuffix(width), "px (0 = no limit)");
    for (qint64 width : {qint64(1), qint64(1920)}) EXPECT_EQ(OutputForm::maxWidthSuffix(width), "px");
}

TEST(OutputForm, TheExampleFollowsTemplateFormatAndIdentifier)
{
    const QDateTime at(QDate(2025, 3, 7), QTime(14, 5, 9));
    // The identifier is padded to the digit count, so 7 with 3 digits becomes 007. Characters that
    // do not belong in a file name are replaced: the slash becomes a dash, and the time 14:05:09
    // is written with dots.
    const struct { const char* tmpl; qint64 next; qint64 digits; ImageFormat format; const char* line; } cases[] = {
        {"Glimso {date} at {time}", 1, 1, ImageFormat::png, "Example: Glimso 2025-03-07 at 14.05.09.png"},
        {"{app} {size}", 1, 1, ImageFormat::jpeg, "Example: Safari 1280x800.jpg"},
        {"Step {id}", 7, 3, ImageFormat::heic, "Example: Step 007.heic"},
        {"a/b", 1, 1, ImageFormat::png, "Example: a-b.png"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OutputForm::exampleLine(c.tmpl, c.next, c.digits, c.format, at), c.line) << c.tmpl;
}

TEST(OutputForm, PathsShowTheHomeFolderAsTilde)
{
    // The home folder has to match whole path components, or /home/anabel would be shortened as if
    // it lay in /home/ana. A trailing slash on the home path makes no difference, and a home of
    // "/" shortens nothing.
    const struct { const char* path; const char* home; const char* shown; } cases[] = {
        {"/home/ana/Downloads", "/home/ana", "~/Downloads"},
        {"/home/ana", "/home/ana/", "~"},
        {"/home/anabel/Shots", "/home/ana", "/home/anabel/Shots"},
        {"/srv/shots", "/", "/srv/shots"},
    };
    for (const auto& c : cases) EXPECT_EQ(OutputForm::displayedPath(c.path, c.home), c.shown) << c.path;
}

TEST(OutputForm, TheSaveFolderSaysWhenItCannotTakeCaptures)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("file");
    // The temporary QFile closes at the end of the statement and leaves an empty file behind, for
    // the two cases further down.
    QFile(file).open(QIODevice::WriteOnly);
    EXPECT_EQ(OutputForm::folderState(dir.path()), OutputForm::FolderState::usable);
    // Neither level exists yet, but the nearest existing parent is a writable folder, so both can
    // be created when needed.
    EXPECT_EQ(OutputForm::folderState(dir.filePath("new/deeper")), OutputForm::FolderState::madeAtNextSave);
    EXPECT_EQ(OutputForm::folderState(file), OutputForm::FolderState::notAFolder);
    // The parent is a plain file, so this folder can never be created; that is reported
    // differently from a path that merely does not exist yet.
    EXPECT_EQ(OutputForm::folderState(file + "/below"), OutputForm::FolderState::missing);
    EXPECT_EQ(OutputForm::folderStateText(OutputForm::FolderState::usable), "");
    EXPECT_EQ(OutputForm::folderStateText(OutputForm::FolderState::readOnly), "Folder is read-only");
    if (::geteuid() != 0) { // root writes anywhere
        EXPECT_EQ(OutputForm::folderState("/proc/1"), OutputForm::FolderState::readOnly);
        // Nothing can be created below /proc, so the missing path counts as missing and not as one
        // to be made at the next save.
        EXPECT_EQ(OutputForm::folderState("/proc/no-such/x"), OutputForm::FolderState::missing);
    }
}

TEST(GeneralForm, TheRelaunchRowShowsWhileTheLanguageDiffersFromTheLaunchOne)
{
    // Any difference counts, in either direction: leaving the system language and going back to it
    // both need a relaunch.
    EXPECT_TRUE(GeneralForm::showsRelaunch(AppLanguage::english, AppLanguage::system));
    EXPECT_FALSE(GeneralForm::showsRelaunch(AppLanguage::system, AppLanguage::system));
    EXPECT_TRUE(GeneralForm::showsRelaunch(AppLanguage::system, AppLanguage::turkish));
    EXPECT_EQ(SettingsLabels::label(AppLanguage::turkish), "Türkçe");
    EXPECT_EQ(SettingsLabels::label(OutputScale::native), "Native (HiDPI stays 2x)");
    // The label shows the number 1 padded to the chosen count of digits.
    EXPECT_EQ(SettingsLabels::idDigitsLabel(4), "0001");
}

TEST(SettingsTabs, NamesRoundTripAndOthersAreRefused)
{
    for (SettingsTab tab : {SettingsTab::general, SettingsTab::output, SettingsTab::style})
        EXPECT_EQ(SettingsTabs::fromName(SettingsTabs::name(tab)), tab);
    // Names have to match exactly, so a capital letter or a trailing space is enough to be
    // refused.
    for (const char* bad : {"", "General", "styles", "output "}) EXPECT_FALSE(SettingsTabs::fromName(bad)) << bad;
}

// The window's fields refuse what `glimso settings set` refuses, and then write nothing.
TEST(SettingsFields, RefusedTextsAreNotWritten)
{
    TempSettings temp;
    const auto s = temp.open();
    // The starting values equal the accepted values in the table for these three keys, so the
    // final checks fail if a refused text gets through and is not overwritten later.
    s->setFileNameTemplate("Shot {id}");
    s->setMaxWidth(800);
    s->setLossyQuality(0.5);
    const struct { const char* key; QString text; bool accepted; } cases[] = {
        {"fileNameTemplate", "", false},       {"fileNameTemplate", "   ", false},
        {"fileNameTemplate", "a\tb", false},   {"fileNameTemplate", "Shot {id}", true},
        {"maxWidth", "-1", false},             {"maxWidth", "1.5", false},
        {"maxWidth", "abc", false},            {"maxWidth", "800", true},
        {"nextFileID", "-1", false},           {"nextFileID", "12", true},
        {"lossyQuality", "0.05", false},       {"lossyQuality", "1.01", false},
        {"lossyQuality", "0.5", true},
    };
    for (const auto& c : cases) {
        // Taken afresh for each case, because an accepted value may change the stored text.
        // Comparing the raw text also catches a refused write that touches some other key.
        const QByteArray before = temp.text();
        // An empty result means the value was written; otherwise the result is the message to
        // show, the same one refusal gives for that key.
        const std::optional<QString> refused = SettingsFields::write(*s, c.key, c.text);
        EXPECT_EQ(!refused, c.accepted) << c.key << "=" << c.text.toStdString();
        if (refused) {
            EXPECT_EQ(*refused, SettingsFields::refusal(c.key));
            EXPECT_EQ(temp.text(), before) << c.key;
        }
    }
    EXPECT_EQ(s->fileNameTemplate(), "Shot {id}");
    EXPECT_EQ(s->maxWidth(), 800);
    EXPECT_EQ(s->nextID(), 12);
    EXPECT_EQ(s->lossyQuality(), 0.5);
    EXPECT_TRUE(SettingsFields::refusal("maxWidth").contains("100000"));
}

/*
 * Checks the autostart text helpers first, then drives LoginItem against real files in temporary
 * folders, and finally against the process's own config folder. The fixture tests share one
 * pattern: put files on disk, build a LoginItem from the folders and the executable, call
 * setEnabled or refresh, then compare the status, the last error, the signal counts and the bytes
 * on disk. The status is expected to follow the files, with the user's entry outranking the system
 * one of the same name. A file changed after the item was built is picked up through refresh().
 */
#include "app/launch_at_login.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace glimso;

namespace {

// A file that cannot be opened gives empty bytes, the same as an empty file, and textIsEnabled
// reads those as off.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Makes the parent folders first, and replaces any earlier text because WriteOnly truncates. The
// function returns void because ASSERT_TRUE needs that; a failed assert leaves only this helper,
// not the calling test.
void writeFile(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// A private user folder and one system folder for each test.
struct AutostartFixture : testing::Test {
    // The order of these members matters: each initializer below uses one declared above it.
    // Neither autostart folder exists at the start, so switching on has to create the user's one.
    QTemporaryDir root;
    autostart::Folders folders{root.path() + "/home/autostart", {root.path() + "/etc/autostart"}};
    QString userEntry = folders.user + "/glimso.desktop";
    QString systemEntry = folders.system[0] + "/glimso.desktop";
    // The space makes the path need quotes in the Exec line. Nothing has to exist at this path.
    QString executable = "/opt/My Apps/glimso";
};

} // namespace

TEST(AutostartTest, QuotesExecArguments)
{
    struct Case {
        const char* argument;
        const char* expected;
    };
    // The raw strings show the exact characters of the file, so \n in an expected value is a
    // backslash and an n. A backslash in the path becomes two by quoting and four by the value
    // escape. A percent sign is doubled because a single one starts a field code in Exec, but it
    // does not call for quotes. An empty argument needs the quotes to exist at all.
    const Case cases[] = {
        {"/usr/bin/glimso", "/usr/bin/glimso"},
        {"/opt/My Apps/glimso", R"("/opt/My Apps/glimso")"},
        {"/opt/100%/glimso", "/opt/100%%/glimso"},
        // Readers undo the value escapes before the quoting, so every quoting backslash
        // is itself escaped.
        {"/opt/a$b/glimso", R"("/opt/a\\$b/glimso")"},
        {"/opt/say \"hi\"/glimso", R"("/opt/say \\"hi\\"/glimso")"},
        {"/opt/a`b`/glimso", R"("/opt/a\\`b\\`/glimso")"},
        {"/opt/it's/glimso", R"("/opt/it's/glimso")"},
        {"/opt/a\\b/glimso", R"("/opt/a\\\\b/glimso")"},
        // A newline may not stand in a value; it becomes the value escape.
        {"/opt/a\nb/glimso", R"("/opt/a\nb/glimso")"},
        {"/opt/a=b/glimso", "/opt/a=b/glimso"},
        {"", R"("")"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(autostart::quoteExecArgument(QString::fromUtf8(c.argument)), QString::fromUtf8(c.expected))
            << c.argument;
}

TEST(AutostartTest, ReadsWhetherAnEntryStartsAtLogin)
{
    struct Case {
        const char* text;
        bool enabled;
    };
    // Hidden counts only as true or 1, with spaces around the equals sign allowed; yes leaves the
    // entry on. Hidden[de] is a different key, and keys in a comment or another group do not
    // count. Without a [Desktop Entry] group the text is off.
    const Case cases[] = {
        {"[Desktop Entry]\nType=Application\nExec=glimso\n", true},
        {"[Desktop Entry]\nHidden=true\n", false},
        {"[Desktop Entry]\nHidden = true\n", false},
        {"[Desktop Entry]\nHidden=1\n", false},
        {"[Desktop Entry]\nHidden=false\n", true},
        {"[Desktop Entry]\nHidden=yes\n", true},
        {"[Desktop Entry]\nHidden[de]=true\n", true},
        {"[Desktop Entry]\nX-GNOME-Autostart-enabled=false\n", false},
        {"[Desktop Entry]\nX-GNOME-Autostart-enabled=true\n", true},
        {"# Hidden=true\n[Desktop Entry]\nExec=glimso\n", true},
        {"[Desktop Entry]\nExec=glimso\n[Desktop Action x]\nHidden=true\n", true},
        {"[Other]\nExec=glimso\n", false},
        {"", false},
        {"\xff\xfe\x00garbage", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(autostart::textIsEnabled(QByteArray(c.text)), c.enabled) << c.text;
    // The writers and the reader must agree: what switching on writes reads as on, and the hiding
    // text reads as off.
    EXPECT_TRUE(autostart::textIsEnabled(autostart::entryText("/usr/bin/glimso", "Take screenshots")));
    EXPECT_FALSE(autostart::textIsEnabled(autostart::hiddenEntryText()));
}

TEST(AutostartTest, PrefersTheAppImageToItsMountedBinary)
{
    // The mount path of an AppImage lasts only while it runs, so an entry naming it would be dead
    // at the next login. An empty or relative second argument is ignored and the binary's own path
    // is used.
    EXPECT_EQ(autostart::executableToStart("/tmp/.mount_x/usr/bin/glimso", "/home/u/Glimso.AppImage"),
              "/home/u/Glimso.AppImage");
    EXPECT_EQ(autostart::executableToStart("/usr/bin/glimso", ""), "/usr/bin/glimso");
    EXPECT_EQ(autostart::executableToStart("/usr/bin/glimso", "relative.AppImage"), "/usr/bin/glimso");
}

TEST_F(AutostartFixture, SwitchingOnAndOffWritesAndRemovesTheEntry)
{
    LoginItem item(folders, executable);
    QSignalSpy statusSpy(&item, &LoginItem::statusChanged);
    EXPECT_EQ(item.status(), LoginItemStatus::notRegistered);

    item.setEnabled(true);
    EXPECT_EQ(item.status(), LoginItemStatus::enabled);
    EXPECT_TRUE(item.isEnabled());
    EXPECT_EQ(item.lastError(), std::nullopt);
    const QByteArray text = readAll(userEntry);
    // The newline on both sides makes this match a whole line, so a longer key or trailing text
    // would fail.
    EXPECT_TRUE(text.contains("\nExec=\"/opt/My Apps/glimso\"\n")) << text.constData();
    EXPECT_TRUE(text.contains("\nType=Application\n"));
    EXPECT_TRUE(text.contains("\nIcon=glimso\n"));
    EXPECT_EQ(QDir(folders.user).entryList(QDir::Files), QStringList{"glimso.desktop"}); // no leftovers

    item.setEnabled(false);
    EXPECT_EQ(item.status(), LoginItemStatus::notRegistered);
    EXPECT_FALSE(QFileInfo::exists(userEntry));
    // One signal for switching on and one for switching off.
    EXPECT_EQ(statusSpy.count(), 2);

    item.setEnabled(false); // already off: nothing to do, nothing announced
    EXPECT_EQ(item.lastError(), std::nullopt);
    EXPECT_EQ(statusSpy.count(), 2);
}

TEST_F(AutostartFixture, RefreshPicksUpChangesMadeElsewhere)
{
    LoginItem item(folders, executable);
    QSignalSpy statusSpy(&item, &LoginItem::statusChanged);

    // Another autostart manager turned it on, then off its own way.
    writeFile(userEntry, "[Desktop Entry]\nExec=glimso\n");
    item.refresh();
    EXPECT_EQ(item.status(), LoginItemStatus::enabled);
    writeFile(userEntry, "[Desktop Entry]\nExec=glimso\nX-GNOME-Autostart-enabled=false\n");
    // The first call sees the entry turned off and announces it; the second finds the same state
    // and must stay silent, which keeps the count at 2.
    item.refresh();
    item.refresh();
    EXPECT_EQ(item.status(), LoginItemStatus::notRegistered);
    EXPECT_EQ(statusSpy.count(), 2); // only real changes are announced

    // Switching on again replaces the disabled entry with a working one.
    item.setEnabled(true);
    EXPECT_EQ(item.status(), LoginItemStatus::enabled);
    EXPECT_TRUE(readAll(userEntry).contains("X-GNOME-Autostart-enabled=true"));
}

TEST_F(AutostartFixture, AnEntryFromTheSystemIsOverriddenNotTouched)
{
    const QByteArray systemText = "[Desktop Entry]\nType=Application\nExec=/usr/bin/glimso\n";
    writeFile(systemEntry, systemText);
    LoginItem item(folders, executable);
    EXPECT_EQ(item.status(), LoginItemStatus::enabled);

    // Removing nothing would keep it starting, so the user's folder hides it.
    item.setEnabled(false);
    EXPECT_EQ(item.status(), LoginItemStatus::notRegistered);
    // The system entry still exists, so off has to come from a user file with the same name whose
    // text reads as off.
    EXPECT_FALSE(autostart::textIsEnabled(readAll(userEntry)));

    item.setEnabled(true);
    EXPECT_EQ(item.status(), LoginItemStatus::enabled);
    // Neither switch may alter a byte of the system file.
    EXPECT_EQ(readAll(systemEntry), systemText);
}

TEST_F(AutostartFixture, AFailedSwitchKeepsTheStatusAndReportsWhy)
{
    // A file where the folder should be: the folder cannot be made, even by root.
    writeFile(folders.user, "not a folder");
    LoginItem item(folders, executable);
    QSignalSpy statusSpy(&item, &LoginItem::statusChanged);
    QSignalSpy errorSpy(&item, &LoginItem::lastErrorChanged);

    item.setEnabled(true);
    EXPECT_EQ(item.status(), LoginItemStatus::notRegistered);
    EXPECT_FALSE(item.isEnabled());
    ASSERT_TRUE(item.lastError().has_value());
    // The reason has to mention autostart, the last part of the blocked folder's path.
    EXPECT_TRUE(item.lastError()->contains("autostart")) << item.lastError()->toStdString();
    EXPECT_EQ(statusSpy.count(), 0);

    // Toggling again clears the old text first; success leaves it clear.
    QFile::remove(folders.user);
    // Drops the signal from the failed attempt, so the count below covers only the change from an
    // error to none.
    errorSpy.clear();
    item.setEnabled(true);
    EXPECT_EQ(item.lastError(), std::nullopt);
    EXPECT_EQ(errorSpy.count(), 1);
    EXPECT_EQ(item.status(), LoginItemStatus::enabled);
}

TEST_F(AutostartFixture, AnEntryThatCannotBeRemovedIsReported)
{
    // A folder in the entry's place cannot be removed as a file.
    writeFile(userEntry + "/keep", "x");
    LoginItem item(folders, executable);

    item.setEnabled(false);
    ASSERT_TRUE(item.lastError().has_value());
    EXPECT_TRUE(QFileInfo::exists(userEntry + "/keep"));

    // Switching on fails too, since a file cannot take the place of that folder; the error stays
    // set and the status stays off.
    item.setEnabled(true);
    EXPECT_TRUE(item.lastError().has_value());
    EXPECT_EQ(item.status(), LoginItemStatus::notRegistered);
}

TEST(LoginItemTest, UsesTheConfigFolderAndTheRunningBinary)
{
    // Relies on XDG_CONFIG_HOME being set for the test process; if it were unset, this path would
    // start at the root folder.
    const QString entry = qEnvironmentVariable("XDG_CONFIG_HOME") + "/autostart/glimso.desktop";
    LoginItem item;
    item.setEnabled(true);
    EXPECT_EQ(item.status(), LoginItemStatus::enabled);
    EXPECT_TRUE(readAll(entry).contains(
        "Exec=" + autostart::quoteExecArgument(QCoreApplication::applicationFilePath()).toUtf8()));
    // Also cleans up, because this test has no temporary folder of its own.
    item.setEnabled(false);
    EXPECT_FALSE(QFileInfo::exists(entry));
}

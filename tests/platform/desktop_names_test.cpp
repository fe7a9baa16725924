/*
 * Writes small desktop entries into two temporary data directories, builds one index over both and
 * looks names up by a pair of class strings. A pair that matches nothing usable gives an empty
 * string.
 */
#include "platform/x11/desktop_names.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace glimso;

namespace {

void write(const QString& dir, const QString& file, const QByteArray& text)
{
    // mkpath also succeeds when the directory exists, so several entries can go into one
    // directory.
    QDir().mkpath(dir + "/applications");
    QFile f(dir + "/applications/" + file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

} // namespace

TEST(DesktopNames, EntriesNameApplicationsByWmClassOrFileName)
{
    QTemporaryDir home, system;
    // The file name differs from the class, so only StartupWMClass can lead to this entry, and the
    // Name in the later action group must not replace XTerm.
    write(system.path(), "debian-xterm.desktop",
          "[Desktop Entry]\nName=XTerm\nStartupWMClass=XTerm\n[Desktop Action new]\nName=Other\n");
    write(system.path(), "gtk3-widget-factory.desktop", "[Desktop Entry]\nName=Widget Factory\n");
    write(system.path(), "editor.desktop", "[Desktop Entry]\nName=System Editor\n");
    write(system.path(), "gone.desktop", "[Desktop Entry]\nName=Gone\nHidden=true\n");
    // The user's own entry hides the system's one of the same file name.
    write(home.path(), "editor.desktop", "[Desktop Entry]\nName=My Editor\n");

    // The order of the directories is their precedence: home comes first, so its editor.desktop
    // wins.
    const auto index = DesktopNames::readIndex({home.path(), system.path()});
    EXPECT_EQ(DesktopNames::lookUp(index, "xterm", "XTerm"), "XTerm");
    EXPECT_EQ(DesktopNames::lookUp(index, "gtk3-widget-factory", "Gtk3-widget-factory"),
              "Widget Factory");
    EXPECT_EQ(DesktopNames::lookUp(index, "editor", "Editor"), "My Editor");
    EXPECT_EQ(DesktopNames::lookUp(index, "gone", "Gone"), "");
    EXPECT_EQ(DesktopNames::lookUp(index, "", ""), "");
    EXPECT_EQ(DesktopNames::lookUp(index, "unknown", "Unknown"), "");
}

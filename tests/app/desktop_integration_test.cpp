/*
 * Checks how Glimso registers itself with a Linux desktop for the current user. Two tests work on
 * plain text: the Exec lines of the desktop entry and the list of default applications, each
 * passed in and returned as a string. The last one installs for real and reads the files back from
 * the user's data folder.
 */
#include "app/desktop_integration.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <gtest/gtest.h>

using namespace glimso;

TEST(DesktopIntegration, EveryExecLinePointsAtTheBinary)
{
    // The path has a space, so it is quoted, while arguments such as %u stay outside the quotes.
    // The Exec line of the action group changes too, but TryExec keeps its value.
    const QString entry = DesktopIntegration::entryFor(
        "Name=Glimso\nExec=glimso %u\n[Desktop Action a]\nExec=glimso open glimso://capture\nTryExec=glimso\n",
        "/opt/my apps/glimso");
    EXPECT_EQ(entry, "Name=Glimso\nExec=\"/opt/my apps/glimso\" %u\n[Desktop Action a]\n"
                     "Exec=\"/opt/my apps/glimso\" open glimso://capture\nTryExec=glimso\n");
}

TEST(DesktopIntegration, TheSchemeHandlerIsAddedOrReplacedAndTheRestKept)
{
    // The rows go from an empty file to one without the group, one with the group but no handler,
    // and one with another handler. A new line goes at the end of its group, before the empty line
    // that parts it from the next.
    const struct {
        QString before, after;
    } cases[] = {
        {"", "[Default Applications]\nx-scheme-handler/glimso=glimso.desktop;\n"},
        {"[Added Associations]\ntext/plain=gedit.desktop;\n",
         "[Added Associations]\ntext/plain=gedit.desktop;\n\n[Default Applications]\n"
         "x-scheme-handler/glimso=glimso.desktop;\n"},
        {"[Default Applications]\ntext/html=firefox.desktop;\n\n[Added Associations]\nx=y;\n",
         "[Default Applications]\ntext/html=firefox.desktop;\nx-scheme-handler/glimso=glimso.desktop;\n"
         "\n[Added Associations]\nx=y;\n"},
        {"[Default Applications]\nx-scheme-handler/glimso=other.desktop;\n",
         "[Default Applications]\nx-scheme-handler/glimso=glimso.desktop;\n"},
        // The same key in another group is not ours to change.
        {"[Removed Associations]\nx-scheme-handler/glimso=glimso.desktop;\n",
         "[Removed Associations]\nx-scheme-handler/glimso=glimso.desktop;\n\n[Default Applications]\n"
         "x-scheme-handler/glimso=glimso.desktop;\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DesktopIntegration::withSchemeHandler(c.before), c.after) << c.before.toStdString();
}

TEST(DesktopIntegration, InstallsTheEntryIconAndHandlerForTheUser)
{
    QString report, error;
    ASSERT_TRUE(DesktopIntegration::installForUser("/usr/local/bin/glimso", &report, &error))
        << error.toStdString();
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    QFile entry(data + "/applications/glimso.desktop");
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(entry.readAll());
    // This path has no space, so it appears without quotes.
    EXPECT_TRUE(text.contains("Exec=/usr/local/bin/glimso %u\n"));
    // Matching the name and the Exec line together ties the command to the right action.
    EXPECT_TRUE(text.contains("Name=Capture Last Region Again\nExec=/usr/local/bin/glimso open glimso://recapture"));
    EXPECT_TRUE(text.contains("MimeType=x-scheme-handler/glimso;"));
    EXPECT_TRUE(QFile::exists(data + "/icons/hicolor/scalable/apps/glimso.svg"));
    // Three parts mean two line feeds, so the report has three lines and no line feed at the end.
    EXPECT_EQ(report.split('\n').size(), 3);
}

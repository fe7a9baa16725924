// What Glimso says when the desktop did not open a folder or a link.
#include "app/open_failure_text.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace glimso;

// The wording depends on two things: whether the target is a local file, which picks folder or
// page, and the reason for the failure.
TEST(OpenFailureText, SaysWhatFailedWhyAndWhereItIs)
{
    const QUrl folder = QUrl::fromLocalFile("/home/ada/Pictures/My Shots");
    const QUrl page("https://github.com/glimso/glimso/releases");
    EXPECT_EQ(OpenFailureText::title(folder), "Could not open the folder");
    EXPECT_EQ(OpenFailureText::title(page), "Could not open the page");
    const struct {
        QUrl target;
        OpenFailure why;
        // A fragment that the text must contain, not the whole text.
        const char* says;
    } rows[] = {
        {folder, OpenFailure::nothingToOpenWith, "No file manager is set up to open folders."},
        {page, OpenFailure::nothingToOpenWith, "No web browser is set up to open links."},
        {folder, OpenFailure::noOpener, "xdg-open, is missing"},
        {page, OpenFailure::noOpener, "xdg-utils"},
        {folder, OpenFailure::notFound, "The folder does not exist."},
        {folder, OpenFailure::failed, "The file manager reported an error."},
        {page, OpenFailure::failed, "The web browser reported an error."},
    };
    QSet<QString> texts;
    for (const auto& row : rows) {
        const QString text = OpenFailureText::text(row.target, row.why);
        // Adds the full text to a failure message, which tells the rows apart.
        SCOPED_TRACE(text.toStdString());
        EXPECT_TRUE(text.contains(QString::fromUtf8(row.says)));
        // Every text must end with the full path or address, so the user can still reach the place
        // by hand.
        EXPECT_TRUE(row.target.isLocalFile() ? text.endsWith("The folder is /home/ada/Pictures/My Shots.")
                                             : text.endsWith("The address is " + page.toString() + "."));
        texts << text;
    }
    // A set drops duplicates, so equal sizes prove that no two rows share a text, even where the
    // reason is the same.
    EXPECT_EQ(texts.size(), int(std::size(rows)));
}

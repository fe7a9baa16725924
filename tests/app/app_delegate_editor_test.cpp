/*
 * Feeds the controller real files from a temporary folder, through its edit calls and the
 * preview's click handler, and judges the result by the editor windows on screen. The windows are
 * looked up among the application's top-level widgets, which all tests of one process share. So a
 * test that opens an editor closes it again, or a later count would include it.
 */
#include "app_delegate_test_support.h"

#include "diagnostics/app_log.h"
#include "editor/editor_window.h"
#include "style/floating_preview.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace glimso;

namespace {

// A closed widget can stay in the top-level list until it is deleted, so the visibility check is
// what drops closed editors from the count.
QList<EditorWindow*> editors()
{
    QList<EditorWindow*> found;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* editor = qobject_cast<EditorWindow*>(widget); editor && editor->isVisible()) found << editor;
    return found;
}

} // namespace

TEST(AppDelegateEditor, OpensOneEditorPerFileAndRefusesOtherFiles)
{
    Controller c;
    QImage image(64, 48, QImage::Format_ARGB32);
    image.fill(Qt::white);
    const QString a = c.temp.dir.filePath("a.png");
    const QString b = c.temp.dir.filePath("b.png");
    ASSERT_TRUE(image.save(a) && image.save(b));
    EXPECT_TRUE(c.delegate.openEditor(a));
    EXPECT_TRUE(c.delegate.openEditor(b));
    EXPECT_EQ(editors().size(), 2);

    // The name ends in .png but the content is plain text, so the refusal has to come from reading
    // the file, not from its extension.
    QFile text(c.temp.dir.filePath("notes.png"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("hello");
    text.close();
    const EditReply reply = c.delegate.runEdit(text.fileName());
    EXPECT_FALSE(reply.ok);
    EXPECT_TRUE(reply.notImage);
    EXPECT_EQ(editors().size(), 2);
    for (auto* editor : editors()) editor->close();
}

// The log says what was wrong with the file, never where it is; the one who asked is told
// both.
TEST(AppDelegateEditor, ARefusalIsLoggedWithoutThePath)
{
    Controller c;
    // Folder and file name both carry words that the loop at the end looks for in the log.
    const QString folder = c.temp.dir.filePath("Secret Taxes 2025");
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile text(folder + "/salary-of-alice secret");
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("hello");
    text.close();
    const EditReply reply = c.delegate.runEdit(text.fileName());
    EXPECT_FALSE(reply.ok);
    EXPECT_TRUE(reply.error.startsWith("not an image")) << reply.error.toStdString();
    EXPECT_TRUE(reply.error.endsWith(": " + text.fileName())) << reply.error.toStdString(); // the reply names it
    const QStringList lines = AppLog::recentLines(3); // this refusal's
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines.last().contains("[editor] no editor opened: not an image")) << lines.last().toStdString();
    for (const QString& line : lines)
        for (const char* leak : {"Secret", "Taxes", "salary", "alice"})
            EXPECT_FALSE(line.contains(QLatin1String(leak))) << line.toStdString();
}

// A click on the floating preview opens the editor on its file; a file that went away
// meanwhile says why instead.
TEST(AppDelegateEditor, ThePreviewsClickOpensTheEditor)
{
    Controller c;
    QImage image(64, 48, QImage::Format_ARGB32);
    image.fill(Qt::white);
    const QString shot = c.temp.dir.filePath("shot.png");
    ASSERT_TRUE(image.save(shot));
    ASSERT_TRUE(c.delegate.floatingPreview().onClick);
    c.delegate.floatingPreview().onClick(shot);
    ASSERT_EQ(editors().size(), 1);
    EXPECT_TRUE(editors().first()->windowTitle().contains("shot.png"));
    editors().first()->close();

    // The first editor was closed above, so an empty list means that this click opened none. The
    // single notice also shows that the good click raised none.
    c.delegate.floatingPreview().onClick(c.temp.dir.filePath("gone.png"));
    EXPECT_TRUE(editors().isEmpty());
    EXPECT_EQ(c.notices.size(), 1);
}

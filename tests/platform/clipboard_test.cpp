#include "platform/desktop/qt_clipboard.h"
#include "platform/desktop/wl_copy_clipboard.h"
#include "platform/fake/fake_clipboard.h"
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QProcessEnvironment>
#include <QUrl>

using namespace glimso;

TEST(Clipboard, QtClipboardHoldsOnlyTheImageOrTheText)
{
    QImage image(5, 4, QImage::Format_ARGB32_Premultiplied);
    // The half-transparent fill makes the comparison below fail if the alpha channel is lost on
    // the way.
    image.fill(QColor(0, 0, 255, 128));
    QtClipboard clipboard;
    clipboard.setText("before");
    clipboard.setImage(image);
    // The clipboard owns this object and may replace it on the next write, so the check after the
    // second write asks for it again.
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->hasImage());
    EXPECT_FALSE(data->hasText());
    EXPECT_FALSE(data->hasUrls());
    // QImage equality also compares the pixel format, so the image read back is first converted to
    // the format of the original.
    EXPECT_EQ(qvariant_cast<QImage>(data->imageData()).convertToFormat(image.format()), image);

    clipboard.setText("after");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "after");
    EXPECT_FALSE(QGuiApplication::clipboard()->mimeData()->hasImage());
}

TEST(Clipboard, TheFakePlatformRecordsWrites)
{
    const auto platform = Platform::create();
    auto* fake = dynamic_cast<FakeClipboard*>(platform->clipboard.get());
    ASSERT_NE(fake, nullptr);
    EXPECT_EQ(fake->current(), nullptr);
    QImage image(2, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    fake->setImage(image);
    fake->setText("words");
    ASSERT_EQ(fake->writes().size(), 2);
    EXPECT_EQ(fake->writes()[0].image, image);
    EXPECT_EQ(fake->current()->text, "words");
    // Each write stands alone: the text entry has a null image although the write before it
    // carried one.
    EXPECT_TRUE(fake->current()->image.isNull());
}

TEST(Clipboard, AnImageFileGoesAsThePictureAndTheFileInOneWrite)
{
    QImage image(6, 3, QImage::Format_RGB32);
    image.fill(Qt::green);
    QtClipboard clipboard;
    // The first round passes bytes that are no decodable PNG, so they can come back unchanged only
    // if they were passed on as they are. The second round passes no bytes, and the picture must
    // then come from the 6 by 3 QImage.
    for (const QByteArray png : {QByteArray("\x89PNG-bytes"), QByteArray()}) {
        clipboard.setImageFile(png, image, "/home/u/History/capture 1.png");
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        ASSERT_NE(data, nullptr);
        if (png.isEmpty())
            EXPECT_EQ(qvariant_cast<QImage>(data->imageData()).size(), image.size());
        else
            EXPECT_EQ(data->data("image/png"), png);
        EXPECT_EQ(data->urls(), QList<QUrl>{QUrl::fromLocalFile("/home/u/History/capture 1.png")});
        EXPECT_EQ(data->data("x-special/gnome-copied-files"), "copy\nfile:///home/u/History/capture%201.png");
    }
}

// wl-copy that cannot set the clipboard (no compositor to talk to, or no wl-copy at all)
// is reported as a copy that did not land; the e2e wayland test sees the ones that do.
TEST(Clipboard, WlCopyThatCannotSetTheClipboardSaysSo)
{
#if defined(__SANITIZE_THREAD__)
    // QProcess starts wl-copy from a vfork-like child (clone with CLONE_VM) that runs on
    // this thread's memory before its exec, which the thread checker cannot follow: it
    // then misses the log queue's lock and reports a race that is not there.
    GTEST_SKIP() << "a vfork-started wl-copy confuses the thread checker";
#endif
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("WAYLAND_DISPLAY", "/nonexistent/wayland-0");
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    // Our own PATH (where wl-copy finds no compositor), and ones where it is not found.
    for (const QString& searchPath : {environment.value("PATH"), QStringLiteral("/nonexistent"), QString()}) {
        environment.insert("PATH", searchPath);
        WlCopyClipboard clipboard(environment);
        EXPECT_FALSE(clipboard.setText("words")) << searchPath.toStdString();
        EXPECT_FALSE(clipboard.setImage(image)) << searchPath.toStdString();
        EXPECT_FALSE(clipboard.setImageFile({}, image, "/tmp/x.png")) << searchPath.toStdString();
    }
}

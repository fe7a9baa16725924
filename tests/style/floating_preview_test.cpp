// The floating preview's window and its life on the offscreen platform: one at a time, kept
// while hovered, dismissed by a click (which opens the file), the close button or a drop.
#include "style/floating_preview.h"
#include "style/preview_thumb_view.h"

#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

using namespace glimso;

namespace {

QImage capture(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::darkCyan);
    return image;
}

} // namespace

TEST(FloatingPreview, ShowsAFocuslessUtilityWindowBottomRightThatTimesOut)
{
    FloatingPreview preview;
    preview.show(capture(1600, 900), "/tmp/a.png");
    PreviewThumbView* panel = preview.panel();
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->windowRole(), "preview");
    EXPECT_TRUE(panel->testAttribute(Qt::WA_ShowWithoutActivating));
    const Qt::WindowFlags flags = panel->windowFlags();
    // Qt's window types share bits, so the type is masked out and compared whole; testing single
    // flags could also match another type.
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_TRUE(flags.testFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus));
    EXPECT_FALSE(panel->accessibleName().isEmpty());
    EXPECT_EQ(panel->toolTip(), "Drag into a slide · click to edit");
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // QRect::bottomRight() is one pixel inside the true corner, since right() is left() + width()
    // - 1. Adding (1, 1) on both sides compares the real edges, 20 apart.
    EXPECT_EQ(panel->geometry().bottomRight() + QPoint(1, 1),
              area.bottomRight() + QPoint(1, 1) - QPoint(20, 20));
    // 1600 x 900 scales to 220 x 123.75; a widget has whole pixels, so the height becomes 124.
    EXPECT_EQ(panel->size(), QSize(220, 124));
    EXPECT_EQ(preview.pendingDismissMs(), 6000);
    EXPECT_FALSE(panel->grab().isNull());
}

TEST(FloatingPreview, HoverKeepsItAndLeavingGivesItThreeSeconds)
{
    FloatingPreview preview;
    preview.show(capture(400, 300), "/tmp/a.png");
    preview.panel()->setHovering(true);
    // No value means that no dismissal is scheduled: the hover cancels the countdown instead of
    // letting it run on.
    EXPECT_EQ(preview.pendingDismissMs(), std::nullopt);
    preview.panel()->setHovering(false);
    // Leaving starts a new count of 3000 and does not resume what was left of the 6000.
    EXPECT_EQ(preview.pendingDismissMs(), 3000);
}

TEST(FloatingPreview, ASecondCaptureReplacesTheFirst)
{
    FloatingPreview preview;
    preview.show(capture(400, 300), "/tmp/a.png");
    // QPointer turns null when the widget is deleted, so the checks below hold whether the first
    // panel is already gone or merely hidden and awaiting deletion.
    QPointer<PreviewThumbView> first = preview.panel();
    preview.show(capture(300, 400), "/tmp/b.png");
    ASSERT_TRUE(preview.panel());
    EXPECT_NE(preview.panel(), first.data());
    EXPECT_EQ(preview.panel()->file(), "/tmp/b.png");
    EXPECT_TRUE(!first || !first->isVisible());
    EXPECT_EQ(preview.pendingDismissMs(), 6000);
}

TEST(FloatingPreview, AClickOpensTheFileAndTheCloseButtonOnlyDismisses)
{
    FloatingPreview preview;
    QStringList opened;
    preview.onClick = [&opened](const QString& file) { opened << file; };

    preview.show(capture(400, 300), "/tmp/a.png");
    // The point lies well away from the close button in the top left corner, so press and release
    // count as a click on the picture.
    QTest::mouseClick(preview.panel(), Qt::LeftButton, {}, QPoint(150, 100));
    EXPECT_EQ(opened, QStringList{"/tmp/a.png"});
    EXPECT_FALSE(preview.panel());
    EXPECT_EQ(preview.pendingDismissMs(), std::nullopt);

    preview.show(capture(400, 300), "/tmp/b.png");
    // The close button takes a release only while it is shown, so the hover comes first; otherwise
    // this click would open the file.
    preview.panel()->setHovering(true);
    QTest::mouseClick(preview.panel(), Qt::LeftButton, {}, QPoint(15, 15));
    // The list still holds just the first file: closing must not call onClick.
    EXPECT_EQ(opened, QStringList{"/tmp/a.png"});
    EXPECT_FALSE(preview.panel());
}

TEST(FloatingPreview, ADragOffersTheFileAndThePng)
{
    QTemporaryDir folder;
    const QImage image = capture(40, 30);
    const QString saved = folder.filePath("some capture.png");
    ASSERT_TRUE(image.save(saved));
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();

    // The caller owns the returned QMimeData here; in a real drag QDrag would take it over.
    std::unique_ptr<QMimeData> data(PreviewThumbView::dragData(saved, image));
    EXPECT_TRUE(data->hasFormat("text/uri-list"));
    EXPECT_EQ(data->urls(), QList<QUrl>{QUrl::fromLocalFile(saved)});
    // Comparing bytes, not pixels, shows that the file was passed on without being encoded again.
    EXPECT_EQ(data->data("image/png"), bytes); // the saved PNG itself

    // A JPEG capture, or a file gone meanwhile: the picture is encoded from the image.
    for (const QString& other : {folder.filePath("shot.jpg"), folder.filePath("gone.png")}) {
        // Neither path gives a readable PNG, so decoding the data and finding 40 x 30 shows that
        // it came from the image.
        std::unique_ptr<QMimeData> encoded(PreviewThumbView::dragData(other, image));
        EXPECT_EQ(QImage::fromData(encoded->data("image/png"), "PNG").size(), QSize(40, 30));
    }
}

// The floating preview's window and its life on the offscreen platform: one at a time, kept
// while hovered and while dragged, dismissed by a click (which opens the file), the close
// button or a drop.
#include "style/floating_preview.h"
#include "style/preview_thumb_view.h"

#include <QApplication>
#include <QDrag>
#include <QContextMenuEvent>
#include <QFile>
#include <QMenu>
#include <QGuiApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QWindow>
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

// Its edge shows over a white window and over a dark one alike: a dark ring outside a
// light one.
TEST(FloatingPreview, TheEdgeShowsOverWhiteAndOverBlack)
{
    for (const QColor fill : {QColor(Qt::white), QColor(Qt::black)}) {
        FloatingPreview preview;
        QImage image(400, 300, QImage::Format_ARGB32_Premultiplied);
        image.fill(fill);
        preview.show(image, "/tmp/a.png");
        const QImage shot = preview.panel()->grab().toImage();
        const int x = shot.width() / 2;
        const int outer = shot.pixelColor(x, 0).lightness();
        const int inner = shot.pixelColor(x, 1).lightness();
        const int middle = shot.pixelColor(x, shot.height() / 2).lightness();
        SCOPED_TRACE(fill.name().toStdString());
        EXPECT_GT(std::max(std::abs(outer - middle), std::abs(inner - middle)), 80) << outer << " " << inner;
        EXPECT_LT(outer, inner) << "dark outside, light inside";
    }
}

// It never becomes the active window, so its tooltip must show regardless; the desktop is
// asked to put it on every workspace before it is shown.
TEST(FloatingPreview, ShowsItsTooltipInactiveAndAsksForEveryWorkspace)
{
    FloatingPreview preview;
    std::vector<std::pair<QWindow*, bool>> asked; // the window, and whether it was shown then
    preview.onAllWorkspaces = [&](QWindow* window) { asked.push_back({window, window && window->isVisible()}); };
    preview.show(capture(400, 300), "/tmp/a.png");
    PreviewThumbView* panel = preview.panel();
    EXPECT_TRUE(panel->testAttribute(Qt::WA_AlwaysShowToolTips));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].first, panel->windowHandle());
    EXPECT_FALSE(asked[0].second);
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

// The context menu's "Pin to Screen" pins the file and dismisses the thumbnail; while the
// menu shows, the pointer in it does not count as leaving.
TEST(FloatingPreview, TheContextMenuPinsTheFile)
{
    FloatingPreview preview;
    QStringList pinned, opened;
    preview.onPin = [&pinned](const QString& file) { pinned << file; };
    preview.onClick = [&opened](const QString& file) { opened << file; };
    preview.show(capture(400, 300), "/tmp/a.png");
    PreviewThumbView* view = preview.panel();
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(150, 100), view->mapToGlobal(QPoint(150, 100)));
    QApplication::sendEvent(view, &event);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_TRUE(menu);
    EXPECT_EQ(preview.pendingDismissMs(), std::nullopt);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(view, &leave);
    EXPECT_TRUE(view->hovering());
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions().first()->text(), QStringLiteral("Pin to Screen"));
    menu->actions().first()->trigger();
    menu->close();
    EXPECT_EQ(pinned, QStringList{"/tmp/a.png"});
    EXPECT_TRUE(opened.isEmpty());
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

namespace {

// Presses on the thumbnail and moves past the drag distance with the button held: the
// thumbnail starts its drag, which `execDrag` stands in for; then the button comes up.
void dragOut(QPointer<PreviewThumbView> panel)
{
    QTest::mousePress(panel, Qt::LeftButton, {}, QPoint(100, 60));
    QMouseEvent move(QEvent::MouseMove, QPointF(110, 60), panel->mapToGlobal(QPointF(110, 60)), Qt::NoButton,
                     Qt::LeftButton, {});
    QApplication::sendEvent(panel, &move);
    if (panel) QTest::mouseRelease(panel, Qt::LeftButton, {}, QPoint(110, 60));
}

void runDeferredDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

} // namespace

// While its drag runs nothing takes the thumbnail away: the pointer leaving with the drag
// starts no timer, and the next capture's thumbnail waits for the drag's end to remove it.
// After the drop the window, which owns the dragged data, lives on hidden until the
// platform lets go of the drag.
TEST(FloatingPreview, ADragHoldsTheThumbnailUntilTheDropsDataIsTaken)
{
    FloatingPreview preview;
    preview.show(capture(400, 300), "/tmp/a.png");
    QPointer<PreviewThumbView> first = preview.panel();
    first->setHovering(true);
    QPointer<QDrag> dragged;
    bool ran = false;
    first->execDrag = [&](QDrag& drag) {
        ran = true;
        dragged = &drag;
        EXPECT_EQ(drag.mimeData()->urls(), QList<QUrl>{QUrl::fromLocalFile("/tmp/a.png")});
        first->setHovering(false);
        EXPECT_EQ(preview.pendingDismissMs(), std::nullopt) << "no dismissal may be pending during a drag";
        preview.show(capture(300, 400), "/tmp/b.png");
        runDeferredDeletes();
        EXPECT_TRUE(first && first->isVisible()) << "the dragged thumbnail must stay until its drag ends";
        return Qt::CopyAction;
    };
    dragOut(first);
    ASSERT_TRUE(ran);
    runDeferredDeletes();
    ASSERT_TRUE(first) << "the dropped data's owner must outlive the drop";
    EXPECT_FALSE(first->isVisible());
    EXPECT_NE(preview.panel(), first.data());
    EXPECT_EQ(preview.panel()->file(), "/tmp/b.png");
    EXPECT_EQ(preview.pendingDismissMs(), 6000) << "the old thumbnail's drop leaves the new one alone";

    ASSERT_TRUE(dragged);
    delete dragged.data(); // what the platform does once the receiver has finished
    runDeferredDeletes();
    EXPECT_FALSE(first);
}

TEST(FloatingPreview, ADropDismissesAndADragThatDropsNowhereKeepsIt)
{
    FloatingPreview preview;
    preview.show(capture(400, 300), "/tmp/a.png");
    QPointer<PreviewThumbView> panel = preview.panel();
    panel->setHovering(true);
    panel->execDrag = [&](QDrag&) {
        panel->setHovering(false);
        return Qt::IgnoreAction;
    };
    dragOut(panel);
    runDeferredDeletes();
    ASSERT_EQ(preview.panel(), panel.data());
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(preview.pendingDismissMs(), 3000) << "as if the pointer had just left";

    // The next drag is one of its own, and its drop takes the thumbnail away.
    QPointer<QDrag> dragged;
    panel->execDrag = [&](QDrag& drag) {
        dragged = &drag;
        return Qt::CopyAction;
    };
    dragOut(panel);
    ASSERT_TRUE(dragged);
    EXPECT_FALSE(preview.panel());
    EXPECT_EQ(preview.pendingDismissMs(), std::nullopt);
    runDeferredDeletes();
    EXPECT_TRUE(panel && !panel->isVisible());
    delete dragged.data();
    runDeferredDeletes();
    EXPECT_FALSE(panel);
}

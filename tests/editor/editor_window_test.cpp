#include "editor/editor_window.h"

#include "capture/image_encoders.h"
#include "core/fifo_test_support.h"
#include "core/image.h"
#include "editor/editor_canvas_view.h"
#include "platform/fake/fake_clipboard.h"
#include "platform/fake/fake_sound_service.h"
#include "settings/app_settings.h"
#include "settings/settings_test_support.h"

#include <QAbstractButton>
#include <QApplication>
#include <QWheelEvent>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QImageReader>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <cmath>
#include <sys/stat.h>

using namespace glimso;

namespace {

const QColor kGrey(200, 200, 200);

// An editor on a grey PNG in a temporary folder, with fake services.
struct EditorFixture : ::testing::Test {
    TempSettings temp;
    std::unique_ptr<AppSettings> settings = temp.open();
    FakeClipboard clipboard;
    FakeSoundService sounds;
    QTemporaryDir folder;
    QStringList errors;
    // The names "Save changes to NAME?" asked about, and the answer it gets.
    QStringList asked;
    EditorCloseRule::Answer answer = EditorCloseRule::Answer::discard;

    QString writeImage(const QString& name, QSize size = {400, 300})
    {
        QImage image(size, QImage::Format_ARGB32);
        image.fill(kGrey);
        const QString path = folder.filePath(name);
        // QImage picks the format from the suffix, so the same helper makes PNG and JPEG files.
        EXPECT_TRUE(image.save(path));
        return path;
    }

    QPointer<EditorWindow> open(const QString& path)
    {
        QString error;
        QPointer<EditorWindow> window = EditorWindow::open(path, {*settings, clipboard, sounds}, &error);
        EXPECT_TRUE(window) << error.toStdString();
        if (window) window->showError = [this](const QString&, const QString& message) { errors << message; };
        if (window) window->askSaveChanges = [this](const QString& name) {
            asked << name;
            return answer;
        };
        return window;
    }

    // Drags on the canvas between two image points.
    static void drag(EditorWindow& window, QPointF from, QPointF to)
    {
        EditorCanvasView& canvas = window.canvas();
        const QRectF fitted = canvas.fittedRect();
        // View pixels per image pixel. If a picture 400 wide is fitted to 600, k is 1.5 and image
        // point (100, 150) lies 150 right of and 225 below the fitted corner.
        const double k = fitted.width() / canvas.image().width();
        const auto view = [&](QPointF p) { return (fitted.topLeft() + p * k).toPoint(); };
        QTest::mousePress(&canvas, Qt::LeftButton, {}, view(from));
        // The stop halfway gives the canvas a drag in steps rather than a single jump.
        QTest::mouseMove(&canvas, view((from + to) / 2));
        QTest::mouseMove(&canvas, view(to));
        QTest::mouseRelease(&canvas, Qt::LeftButton, {}, view(to));
    }

    // Compares colours exactly and ignores alpha, so it suits lossless files only; JPEG would
    // alter the grey by itself. If area is given, it grows to enclose the changed pixels and
    // should start as an empty QRect.
    static int changedPixels(const QImage& image, QRect* area = nullptr)
    {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (QColor(image.pixel(x, y)) != kGrey) {
                    ++count;
                    if (area) *area |= QRect(x, y, 1, 1);
                }
        return count;
    }
};

} // namespace

TEST_F(EditorFixture, WindowIsNamedForTheFileAndItsControls)
{
    auto window = open(writeImage("shot.png"));
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Edit · shot.png"));
    EXPECT_EQ(window->windowRole(), QStringLiteral("editor"));
    QStringList names;
    for (auto* button : window->findChildren<QAbstractButton*>()) {
        names << button->accessibleName();
        // A button with neither an icon nor a text would be blank on screen.
        EXPECT_FALSE(button->icon().isNull() && button->text().isEmpty()) << button->accessibleName().toStdString();
    }
    for (const char* name : {"Arrow (A)", "Crop (C)", "Undo", "Copy", "Save"})
        EXPECT_TRUE(names.contains(QString::fromUtf8(name))) << name;
    window->close();
}

TEST_F(EditorFixture, NonImageIsRefusedWithBeep)
{
    // The suffix promises a PNG, so the refusal has to come from the content.
    QFile file(folder.filePath("notes.png"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    file.close();
    QString error;
    EXPECT_FALSE(EditorWindow::open(file.fileName(), {*settings, clipboard, sounds}, &error));
    EXPECT_TRUE(error.startsWith("not an image")) << error.toStdString();
    EXPECT_EQ(sounds.played(), QStringList{"beep"});
}

// The editor may be asked to open any path (a preview's file, `glimso edit`): a FIFO
// there is refused, not waited on.
TEST_F(EditorFixture, AFifoIsRefusedWithoutWaitingOnIt)
{
    const QString fifo = folder.filePath("shot.png");
    ASSERT_TRUE(test::makeFifo(fifo));
    QString error;
    EditorWindow* window = nullptr;
    const bool waited = test::waitsOnFifo(
        {fifo}, [&] { window = EditorWindow::open(fifo, {*settings, clipboard, sounds}, &error); });
    EXPECT_FALSE(waited) << "the FIFO was opened and waited on";
    EXPECT_FALSE(window);
    EXPECT_EQ(error, QStringLiteral("not an image (not a regular file)"));
    EXPECT_EQ(sounds.played(), QStringList{"beep"});
}

TEST_F(EditorFixture, CanvasShowsTheDraggedArrowAndSaveWritesItOnlyThere)
{
    const QString path = writeImage("shot.png");
    auto window = open(path);
    ASSERT_TRUE(window);
    drag(*window, {100, 150}, {300, 150});
    ASSERT_EQ(window->canvas().model().annotations().size(), 1u);

    // The canvas draws the mark where the image shows it.
    const QImage shown = window->canvas().grab().toImage();
    const QRectF fitted = window->canvas().fittedRect();
    const double k = fitted.width() / 400;
    // The middle of the arrow. The grabbed picture is in device pixels while the canvas works in
    // logical ones, hence the last factor.
    const QPoint onShaft = (fitted.topLeft() + QPointF(200, 150) * k).toPoint() * shown.devicePixelRatio();
    // The background has 200 in each channel, so more red and much less green can only be the
    // arrow.
    EXPECT_GT(QColor(shown.pixel(onShaft)).red(), 200);
    EXPECT_LT(QColor(shown.pixel(onShaft)).green(), 120);

    ASSERT_TRUE(window->saveResult());
    // Lets the event loop run, where a deferred deletion is carried out; after that the pointer
    // must be null.
    QTest::qWait(0);
    EXPECT_FALSE(window);
    const QImage saved(path);
    QRect area;
    EXPECT_GT(changedPixels(saved, &area), 200);
    // The arrow runs from x 100 to 300 at y 150. The allowed area, x 90 to 309 and y 120 to 179,
    // leaves room for the head and the line width but not for stray drawing.
    EXPECT_TRUE(QRect(90, 120, 220, 60).contains(area)) << area.x() << "," << area.y() << " " << area.width() << "x" << area.height();
    ASSERT_TRUE(clipboard.current());
    EXPECT_EQ(clipboard.current()->image.size(), QSize(400, 300));
}

TEST_F(EditorFixture, UndoThenSaveGivesBackTheOriginalPixels)
{
    const QString path = writeImage("shot.png");
    auto window = open(path);
    ASSERT_TRUE(window);
    drag(*window, {100, 150}, {300, 150});
    const QRectF fitted = window->canvas().fittedRect();
    const QPoint onShaft = (fitted.topLeft() + QPointF(200, 150) * (fitted.width() / 400)).toPoint();
    // Grabs the canvas anew on each call, so the same spot can be compared before and after the
    // undo.
    const auto shownAtShaft = [&] {
        const QImage shown = window->canvas().grab().toImage();
        return QColor(shown.pixel(onShaft * shown.devicePixelRatio()));
    };
    EXPECT_NE(shownAtShaft(), kGrey);
    QTest::keyClick(&window->canvas(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(window->canvas().model().annotations().empty());
    // The cached layers follow the undo: the canvas shows the bare image again.
    EXPECT_EQ(shownAtShaft(), kGrey);
    ASSERT_TRUE(window->saveResult());
    // PNG is lossless, so even one changed pixel would mean that something of the mark was saved.
    EXPECT_EQ(changedPixels(QImage(path)), 0);
}

TEST_F(EditorFixture, ToolKeysSwitchTheStripAndShiftDoesNot)
{
    auto window = open(writeImage("shot.png"));
    ASSERT_TRUE(window);
    QTest::keyClick(&window->canvas(), Qt::Key_C);
    EXPECT_EQ(window->canvas().model().tool(), EditorTool::crop);
    // T alone would choose the text tool. With Shift the crop tool must stay, and the drag below
    // relies on it.
    QTest::keyClick(&window->canvas(), Qt::Key_T, Qt::ShiftModifier);
    EXPECT_EQ(window->canvas().model().tool(), EditorTool::crop);
    drag(*window, {50, 50}, {250, 150});
    ASSERT_TRUE(window->saveResult());
    // The crop from (50, 50) to (250, 150) leaves 200 by 100 in the file.
    EXPECT_EQ(QImageReader(folder.filePath("shot.png")).size(), QSize(200, 100));
}

TEST_F(EditorFixture, JpegIsSavedAsJpegAndPngKeepsTransparency)
{
    const QString jpg = writeImage("shot.jpg");
    auto window = open(jpg);
    ASSERT_TRUE(window);
    drag(*window, {10, 10}, {200, 200});
    ASSERT_TRUE(window->saveResult());
    EXPECT_EQ(QImageReader(jpg).format(), "jpeg");

    QImage clear(50, 40, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    const QString png = folder.filePath("clear.png");
    ASSERT_TRUE(clear.save(png));
    window = open(png);
    ASSERT_TRUE(window);
    drag(*window, {5, 5}, {45, 35});
    ASSERT_TRUE(window->saveResult());
    const QImage saved(png);
    EXPECT_TRUE(saved.hasAlphaChannel());
    // At x 25 the arrow from (5, 5) to (45, 35) passes y 20, so a pixel at y 2 is well clear of it
    // and must still be transparent.
    EXPECT_EQ(qAlpha(saved.pixel(25, 2)), 0);
}

TEST_F(EditorFixture, FailedSaveKeepsTheMarksTheWindowAndTheFile)
{
    enum class Fault { removed, readOnly, replacedByFolder };
    struct Row { const char* name; Fault fault; };
    for (const Row row : {Row{"gone.png", Fault::removed}, Row{"locked.png", Fault::readOnly},
                          Row{"folder.png", Fault::replacedByFolder}}) {
        // Root writes read-only files; that row only means something for a user.
        if (row.fault == Fault::readOnly && ::geteuid() == 0) continue;
        const QString path = writeImage(QString::fromLatin1(row.name));
        auto window = open(path);
        ASSERT_TRUE(window);
        drag(*window, {100, 150}, {300, 150});
        // Read before the fault is set up, for comparing with the read-only file afterwards.
        const QByteArray before = [&] { QFile f(path); f.open(QIODevice::ReadOnly); return f.readAll(); }();
        // The folder row needs this too, since a folder cannot be made where a file of that name
        // exists.
        if (row.fault != Fault::readOnly) QFile::remove(path);
        // Writing is barred but reading is not, so the content can still be checked below.
        if (row.fault == Fault::readOnly) ::chmod(path.toLocal8Bit().constData(), 0444);
        if (row.fault == Fault::replacedByFolder) ASSERT_TRUE(QDir().mkdir(path));
        errors.clear();
        EXPECT_FALSE(window->saveResult()) << row.name;
        EXPECT_TRUE(window && window->isVisible());
        EXPECT_EQ(window->canvas().model().annotations().size(), 1u);
        EXPECT_EQ(errors.size(), 1);
        EXPECT_TRUE(errors.value(0).contains(QString::fromLatin1(row.name)));
        // Only the read-only row still has a file here. A removed file must not be created again
        // by the failed save, and the folder must not be replaced.
        EXPECT_EQ(QFileInfo(path).isFile(), row.fault == Fault::readOnly);
        if (row.fault == Fault::readOnly) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), before);
        }
        // The picture reaches the clipboard even though the file could not be written.
        ASSERT_TRUE(clipboard.current());
        window->close();
    }
}

TEST_F(EditorFixture, ACopyThatDidNotLandIsNeverReportedAsOnTheClipboard)
{
    settings->setPlaySound(true);
    clipboard.setRefusing(true);
    const QString path = writeImage("shot.png");
    auto window = open(path);
    ASSERT_TRUE(window);
    drag(*window, {100, 150}, {300, 150});
    // Exactly one message, which has to report the failed copy and must not claim in the same
    // breath that the picture is on the clipboard.
    const auto saysNotCopied = [&] {
        return errors.size() == 1 && errors[0].contains("could not be copied to the clipboard")
            && !errors[0].contains("is on the clipboard");
    };

    window->copyResult();
    EXPECT_TRUE(saysNotCopied()) << errors.join('|').toStdString();

    // Neither the file nor the copy: the window stays with the marks.
    QFile::remove(path);
    errors.clear();
    EXPECT_FALSE(window->saveResult());
    EXPECT_TRUE(saysNotCopied()) << errors.join('|').toStdString();
    EXPECT_TRUE(window && window->isVisible());

    // The file but not the copy: saved, and the user is told the copy is missing.
    writeImage("shot.png");
    errors.clear();
    EXPECT_TRUE(window->saveResult());
    EXPECT_TRUE(saysNotCopied()) << errors.join('|').toStdString();
    EXPECT_TRUE(errors.value(0).contains("shot.png"));
    // The file was put back in plain grey, so these changed pixels show that this save wrote the
    // marks despite the refused copy.
    EXPECT_GT(changedPixels(QImage(path)), 200);
    // One beep for each of the three attempts: the copy, the save that failed and the save without
    // a copy.
    EXPECT_EQ(sounds.played(), QStringList(3, "beep"));
    EXPECT_TRUE(clipboard.writes().isEmpty());
}

TEST_F(EditorFixture, HeicOpensAndIsSavedAsHeic)
{
    QImage source = makeImage(120, 80);
    source.fill(kGrey);
    const auto bytes = ImageEncoders::heic(source, 0.9);
    // The encoder returns nothing where HEIC is not supported, and the test is then skipped rather
    // than failed.
    if (!bytes) GTEST_SKIP() << "no HEIC encoder here";
    const QString path = folder.filePath("shot.heic");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(*bytes);
    file.close();
    auto window = open(path);
    ASSERT_TRUE(window);
    drag(*window, {10, 10}, {100, 60});
    ASSERT_TRUE(window->saveResult());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // A HEIC file opens with a four-byte box length, then "ftyp" and the brand "heic", so the
    // eight bytes from offset 4 identify it.
    EXPECT_EQ(file.read(16).mid(4, 8), QByteArray("ftypheic"));
    // The read above consumed 16 bytes, so the rest is compared with the original from offset 16.
    // A difference shows that the file was really rewritten.
    EXPECT_NE(file.readAll(), bytes->mid(16));
}

TEST_F(EditorFixture, TextOfAnyScriptIsDrawnAndSaved)
{
    const QString path = writeImage("text.png");
    auto window = open(path);
    ASSERT_TRUE(window);
    const QString words = QStringLiteral("مرحبا 👋 e\u0301\nשלום");
    // Answers in place of the user when the canvas asks for text. The words mix right-to-left
    // scripts, an emoji, a combining accent and a line break.
    window->canvas().askText = [&] { return std::optional<QString>(words); };
    QTest::keyClick(&window->canvas(), Qt::Key_T);
    const QRectF fitted = window->canvas().fittedRect();
    QTest::mouseClick(&window->canvas(), Qt::LeftButton, {}, (fitted.topLeft() + QPointF(20, 20)).toPoint());
    ASSERT_EQ(window->canvas().model().annotations().size(), 1u);
    EXPECT_EQ(window->canvas().model().annotations()[0].text, words);
    ASSERT_TRUE(window->saveResult());
    QRect area;
    EXPECT_GT(changedPixels(QImage(path), &area), 100);
    // The text must grow down and to the right from the clicked spot; the slack allows for the
    // edges of the glyphs.
    EXPECT_GE(area.top(), 15);
    EXPECT_GE(area.left(), 10);
}

// The editor could not be made smaller than 588 × 290, its tool strip's width: the smallest
// window is the smallest canvas and the strip, 560 × 240 + 50, and a strip wider than that
// (a larger font) scrolls.
TEST_F(EditorFixture, TheSmallestWindowIsTheSmallestCanvasAndTheStripScrollsBeyondIt)
{
    auto window = open(writeImage("shot.png", {100, 50}));
    ASSERT_TRUE(window);
    EXPECT_EQ(window->minimumSize(), QSize(560, 290));
    EXPECT_LE(window->minimumSizeHint().width(), 560);
    window->resize(560, 290);
    QCoreApplication::processEvents();
    EXPECT_EQ(window->size(), QSize(560, 290));
    auto* strip = window->findChild<QScrollArea*>();
    ASSERT_TRUE(strip);
    EXPECT_FALSE(strip->horizontalScrollBar()->isVisible()) << "everything fits as it is";
    EXPECT_EQ(strip->height(), 50);

    QFont large = window->font();
    large.setPointSizeF(large.pointSizeF() * 4);
    window->setFont(large);
    window->resize(560, 290);
    QCoreApplication::processEvents();
    EXPECT_EQ(window->size(), QSize(560, 290));
    EXPECT_TRUE(strip->horizontalScrollBar()->isVisible());
    EXPECT_GT(strip->height(), 50) << "the scroll bar takes room of its own";
    QAbstractButton* save = nullptr;
    for (auto* button : window->findChildren<QAbstractButton*>())
        if (button->accessibleName() == "Save") save = button;
    ASSERT_TRUE(save);
    strip->ensureWidgetVisible(save);
    EXPECT_TRUE(strip->viewport()->rect().contains(save->geometry().translated(strip->widget()->pos()))) << "reachable";
    window->close();
}

TEST_F(EditorFixture, ATallCaptureOpensReadableAndScrolls)
{
    auto window = open(writeImage("tall.png", {300, 6000}));
    ASSERT_TRUE(window);
    EditorCanvasView& canvas = window->canvas();
    const double dpr = canvas.devicePixelRatioF();
    // 100 % when it fits the width, from the top, with a bar to scroll the rest.
    EXPECT_NEAR(canvas.view().scale, 1 / dpr, 1e-9);
    EXPECT_FALSE(canvas.verticalBar().isHidden());
    EXPECT_TRUE(canvas.horizontalBar().isHidden());
    EXPECT_EQ(canvas.verticalBar().value(), 0);
    const double top = canvas.fittedRect().top();

    QWheelEvent wheel(QPointF(100, 100), canvas.mapToGlobal(QPointF(100, 100)), {}, QPoint(0, -240),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&canvas, &wheel);
    EXPECT_LT(canvas.fittedRect().top(), top);
    EXPECT_GT(canvas.verticalBar().value(), 0);
    canvas.verticalBar().setValue(canvas.verticalBar().maximum());
    EXPECT_NEAR(canvas.fittedRect().bottom(), canvas.height() - 12, 1.0);
    window->close();
}

TEST_F(EditorFixture, CtrlWheelZoomsAboutThePointerAndMarksStayInImagePixels)
{
    auto window = open(writeImage("shot.png", {400, 300}));
    ASSERT_TRUE(window);
    EditorCanvasView& canvas = window->canvas();
    EXPECT_TRUE(canvas.view().fit);
    const QPointF pointer = canvas.fittedRect().topLeft() + QPointF(120, 90) * canvas.view().scale;
    const double before = canvas.view().scale;
    QWheelEvent wheel(pointer, canvas.mapToGlobal(pointer), {}, QPoint(0, 360), Qt::NoButton, Qt::ControlModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&canvas, &wheel);
    const double after = canvas.view().scale;
    EXPECT_NEAR(after / before, std::pow(1.25, 3), 1e-9);
    const QPointF still = (pointer - canvas.fittedRect().topLeft()) / after;
    EXPECT_NEAR(still.x(), 120, 1e-6);
    EXPECT_NEAR(still.y(), 90, 1e-6);

    // Dragged while zoomed, the arrow is where it was drawn on the image.
    drag(*window, {110, 90}, {150, 90});
    ASSERT_EQ(canvas.model().annotations().size(), 1u);
    const Annotation& mark = canvas.model().annotations().front();
    EXPECT_NEAR(mark.start.x, 110, 1.0);
    EXPECT_NEAR(mark.end.x, 150, 1.0);
    EXPECT_NEAR(mark.start.y, 90, 1.0);
    const QImage shown = canvas.grab().toImage();
    const QPoint onShaft = (canvas.fittedRect().topLeft() + QPointF(130, 90) * after).toPoint() * shown.devicePixelRatio();
    EXPECT_GT(QColor(shown.pixel(onShaft)).red(), 200);
    EXPECT_LT(QColor(shown.pixel(onShaft)).green(), 120);

    // Ctrl+1 shows 100 %, Ctrl+0 fits again.
    QTest::keyClick(&canvas, Qt::Key_1, Qt::ControlModifier);
    EXPECT_NEAR(canvas.view().scale, 1 / canvas.devicePixelRatioF(), 1e-9);
    QTest::keyClick(&canvas, Qt::Key_0, Qt::ControlModifier);
    EXPECT_TRUE(canvas.view().fit);
    EXPECT_DOUBLE_EQ(canvas.view().scale, before);
    QTest::keyClick(&canvas, Qt::Key_Plus, Qt::ControlModifier);
    const double plus = canvas.view().scale;
    EXPECT_GT(plus, before);
    QTest::keyClick(&canvas, Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_NEAR(canvas.view().scale, plus / 1.25, 1e-9);
    window->close();
}

TEST_F(EditorFixture, SpaceDragPansInsteadOfMarking)
{
    auto window = open(writeImage("shot.png", {400, 300}));
    ASSERT_TRUE(window);
    EditorCanvasView& canvas = window->canvas();
    canvas.zoomTo(4, QPointF(0, 0));
    const QPointF origin = canvas.fittedRect().topLeft();
    QTest::keyPress(&canvas, Qt::Key_Space);
    QTest::mousePress(&canvas, Qt::LeftButton, {}, QPoint(200, 200));
    QTest::mouseMove(&canvas, QPoint(150, 170));
    QTest::mouseRelease(&canvas, Qt::LeftButton, {}, QPoint(150, 170));
    QTest::keyRelease(&canvas, Qt::Key_Space);
    EXPECT_TRUE(canvas.model().annotations().empty());
    EXPECT_EQ(canvas.fittedRect().topLeft(), origin + QPointF(-50, -30));
    window->close();
}

TEST_F(EditorFixture, CtrlShiftZAndCtrlYRedo)
{
    auto window = open(writeImage("shot.png"));
    ASSERT_TRUE(window);
    EditorCanvasView& canvas = window->canvas();
    drag(*window, {100, 150}, {300, 150});
    drag(*window, {100, 50}, {300, 50});
    QTest::keyClick(&canvas, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(&canvas, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(canvas.model().annotations().empty());
    QTest::keyClick(&canvas, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(canvas.model().annotations().size(), 1u);
    QTest::keyClick(&canvas, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(canvas.model().annotations().size(), 2u);
    EXPECT_FALSE(sounds.played().contains(QStringLiteral("beep")));
    QTest::keyClick(&canvas, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(sounds.played().count(QStringLiteral("beep")), 1); // nothing left to redo
    window->close();
}

TEST_F(EditorFixture, ClosingWithUnsavedMarksAsksAndFollowsTheAnswer)
{
    const QString path = writeImage("shot.png");
    // Nothing marked: no question.
    {
        auto window = open(path);
        ASSERT_TRUE(window);
        window->close();
        QTest::qWait(0);
        EXPECT_FALSE(window);
        EXPECT_TRUE(asked.isEmpty());
    }
    // Cancel keeps the window and its marks; Don't Save closes and leaves the file alone.
    auto window = open(path);
    ASSERT_TRUE(window);
    drag(*window, {100, 150}, {300, 150});
    answer = EditorCloseRule::Answer::cancel;
    EXPECT_FALSE(window->close());
    EXPECT_EQ(asked, QStringList{"shot.png"});
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->canvas().model().annotations().size(), 1u);
    answer = EditorCloseRule::Answer::discard;
    EXPECT_TRUE(window->close());
    QTest::qWait(0);
    EXPECT_FALSE(window);
    EXPECT_EQ(changedPixels(QImage(path)), 0);

    // Save writes the marks, then closes.
    window = open(path);
    ASSERT_TRUE(window);
    drag(*window, {100, 150}, {300, 150});
    answer = EditorCloseRule::Answer::save;
    EXPECT_TRUE(window->close());
    QTest::qWait(0);
    EXPECT_FALSE(window);
    EXPECT_GT(changedPixels(QImage(path)), 200);
    EXPECT_EQ(asked.size(), 3);
}

TEST_F(EditorFixture, UndoingEveryMarkLeavesNothingToSave)
{
    auto window = open(writeImage("shot.png"));
    ASSERT_TRUE(window);
    drag(*window, {100, 150}, {300, 150});
    QTest::keyClick(&window->canvas(), Qt::Key_Z, Qt::ControlModifier);
    window->close();
    QTest::qWait(0);
    EXPECT_FALSE(window);
    EXPECT_TRUE(asked.isEmpty());
}

TEST_F(EditorFixture, SaveAsWritesANewFileInItsFormatAndEditsIt)
{
    const QString path = writeImage("shot.png");
    auto window = open(path);
    ASSERT_TRUE(window);
    drag(*window, {100, 150}, {300, 150});
    QString suggested;
    window->askSaveAsPath = [&](const QString& from) {
        suggested = from;
        return folder.filePath("copy.jpg");
    };
    EXPECT_TRUE(window->saveResultAs());
    EXPECT_EQ(suggested, QFileInfo(path).absoluteFilePath());
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible()) << "the window goes on with the new file";
    EXPECT_EQ(window->path(), QFileInfo(folder.filePath("copy.jpg")).absoluteFilePath());
    EXPECT_TRUE(window->windowTitle().contains("copy.jpg"));
    QImageReader reader(folder.filePath("copy.jpg"));
    EXPECT_EQ(reader.format(), "jpeg");
    const QImage copy = reader.read();
    ASSERT_FALSE(copy.isNull());
    EXPECT_GT(QColor(copy.pixel(200, 150)).red(), 180);
    EXPECT_LT(QColor(copy.pixel(200, 150)).green(), 140);
    EXPECT_EQ(changedPixels(QImage(path)), 0) << "the original is untouched";

    // Saved: closing asks nothing. A new mark is unsaved again, and Save then writes the
    // new file.
    drag(*window, {100, 50}, {300, 50});
    ASSERT_TRUE(window->saveResult());
    QTest::qWait(0);
    EXPECT_FALSE(window);
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_GT(QColor(QImage(folder.filePath("copy.jpg")).pixel(200, 50)).red(), 180);
    EXPECT_EQ(changedPixels(QImage(path)), 0);

    // A cancelled dialog writes nothing.
    window = open(path);
    ASSERT_TRUE(window);
    window->askSaveAsPath = [](const QString&) { return QString(); };
    EXPECT_FALSE(window->saveResultAs());
    EXPECT_TRUE(window->isVisible());
    window->close();
}

TEST_F(EditorFixture, AWideTallCaptureScrollsOnlyDownAndAFittedViewNeedsNoBars)
{
    auto window = open(writeImage("wide.png", {1000, 8000}));
    ASSERT_TRUE(window);
    EditorCanvasView& canvas = window->canvas();
    EXPECT_FALSE(canvas.view().fit);
    EXPECT_LT(canvas.view().scale * canvas.devicePixelRatioF(), 1.0);
    EXPECT_FALSE(canvas.verticalBar().isHidden());
    EXPECT_TRUE(canvas.horizontalBar().isHidden()) << "as wide as the canvas beside the bar";
    EXPECT_LE(canvas.fittedRect().right(), canvas.verticalBar().x());

    // Fitted, then made smaller: still fitted, with no bars.
    QTest::keyClick(&canvas, Qt::Key_0, Qt::ControlModifier);
    window->resize(window->width(), window->minimumHeight());
    QCoreApplication::processEvents();
    EXPECT_TRUE(canvas.view().fit);
    EXPECT_TRUE(canvas.verticalBar().isHidden());
    EXPECT_TRUE(canvas.horizontalBar().isHidden());
    EXPECT_NEAR(canvas.fittedRect().height(), canvas.height() - 24, 1e-6);
    window->close();
}

/*
 * Exercises pin windows as real widgets, driven by synthetic keys, clicks and wheel events, with
 * fakes recording clipboard writes and sounds. Tests open a pin directly, from a file or through
 * the editor's action, then check its size, its pixels or which pins remain. Closing a pin deletes
 * it later through the event queue, so tests flush that queue before checking that it is gone.
 */
#include "editor/pin_window.h"

#include "editor/editor_window.h"
#include "platform/fake/fake_clipboard.h"
#include "platform/fake/fake_sound_service.h"
#include "settings/app_settings.h"
#include "settings/settings_test_support.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

using namespace glimso;

namespace {

struct PinFixture : ::testing::Test {
    FakeClipboard clipboard;
    FakeSoundService sounds;
    QTemporaryDir folder;

    // The single green pixel in a red field marks a known position, so a shifted or badly scaled
    // picture can be told from a correct one.
    static QImage picture()
    {
        QImage image(120, 80, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::red);
        image.setPixel(10, 10, qRgb(0, 255, 0));
        return image;
    }

    // The QPointer turns null once the window is destroyed, which is how tests notice a closed
    // pin. The check here does not stop the test, so callers assert again before using the
    // pointer.
    QPointer<PinWindow> pin()
    {
        QPointer<PinWindow> window = PinWindow::pin(picture(), clipboard, sounds, QStringLiteral("shot.png"));
        EXPECT_TRUE(window);
        return window;
    }

    // Hidden windows are skipped, so a pin that is closed but not yet deleted is not counted.
    static QList<PinWindow*> pins()
    {
        QList<PinWindow*> found;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* pin = qobject_cast<PinWindow*>(w); pin && pin->isVisible()) found << pin;
        return found;
    }

    // Pins left open would be counted by the next test. Deleting inside the loop is fine because
    // pins() returns its own list, and the fixture's fakes are still alive at this point.
    void TearDown() override
    {
        for (PinWindow* pin : pins()) delete pin;
    }
};

// Does not wait: it delivers the pending deferred deletions at once, which ordinary event
// processing may hold back, and then reports whether the pointer has become null.
bool waitForDeletion(const QPointer<PinWindow>& window)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return !window;
}

} // namespace

TEST_F(PinFixture, ABorderlessWindowAboveTheOthersAtTheImagesSize)
{
    const QPointer<PinWindow> window = pin();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(window->windowRole(), QStringLiteral("pin"));
    EXPECT_EQ(window->accessibleName(), QStringLiteral("Pinned · shot.png"));
    const double scale = window->devicePixelRatio();
    // Window sizes are in logical units, so at a device pixel ratio of 2 the 120 by 80 image opens
    // as 60 by 40.
    EXPECT_EQ(window->size(), QSize(qRound(120 / scale), qRound(80 / scale)));
    const QImage shown = window->grab().toImage();
    EXPECT_EQ(QColor(shown.pixel(qRound(10 * scale), qRound(10 * scale))), QColor(0, 255, 0));
    EXPECT_EQ(QColor(shown.pixel(qRound(11 * scale), qRound(10 * scale))), QColor(Qt::red));
}

TEST_F(PinFixture, CtrlCCopiesTheImageAndTheWheelZoomsAboutThePointer)
{
    const QPointer<PinWindow> window = pin();
    ASSERT_TRUE(window);
    QTest::keyClick(window.data(), Qt::Key_C, Qt::ControlModifier);
    ASSERT_EQ(clipboard.writes().size(), 1);
    EXPECT_EQ(clipboard.writes().first().image.size(), QSize(120, 80));
    EXPECT_EQ(clipboard.writes().first().image.pixel(10, 10), qRgb(0, 255, 0));
    clipboard.setRefusing(true);
    QTest::keyClick(window.data(), Qt::Key_C, Qt::ControlModifier);
    // Exactly one beep is expected, so this also proves that the earlier, successful copy was
    // silent.
    EXPECT_EQ(sounds.played(), QStringList{"beep"});

    const QSize before = window->size();
    const QPoint local(30, 20);
    const QPoint global = window->mapToGlobal(local);
    // Qt reports wheel angles in eighths of a degree, so 120 is 15 degrees, one notch of a common
    // mouse wheel.
    QWheelEvent wheel(local, global, {}, {0, 120}, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(window.data(), &wheel);
    EXPECT_NEAR(window->geometryModel().zoom(), PinGeometry::kWheelStep, 1e-9);
    // The widget's width is a whole number, so it may differ from the exact product by up to a
    // unit.
    EXPECT_NEAR(window->width(), before.width() * PinGeometry::kWheelStep, 1);
    // Ctrl+0 is 100 % again.
    QTest::keyClick(window.data(), Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(window->size(), before);
}

TEST_F(PinFixture, EscAndADoubleClickCloseOnePinAndLeaveTheOther)
{
    QPointer<PinWindow> first = pin();
    QPointer<PinWindow> second = pin();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(pins().size(), 2);
    QTest::keyClick(first.data(), Qt::Key_Escape);
    EXPECT_TRUE(waitForDeletion(first));
    EXPECT_EQ(pins(), QList<PinWindow*>{second.data()});
    QTest::mouseDClick(second.data(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(waitForDeletion(second));
    EXPECT_TRUE(pins().isEmpty());
}

TEST_F(PinFixture, AFileThatIsNotAnImageIsNotPinned)
{
    // The name promises a PNG but the content is plain text, so the refusal has to come from
    // reading the file.
    const QString path = folder.filePath("notes.png");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("just some notes\n");
    file.close();
    QString error;
    EXPECT_FALSE(PinWindow::open(path, clipboard, sounds, &error));
    EXPECT_TRUE(error.startsWith("not an image")) << error.toStdString();
    EXPECT_EQ(sounds.played(), QStringList{"beep"});
    EXPECT_TRUE(pins().isEmpty());

    const QString png = folder.filePath("shot.png");
    ASSERT_TRUE(picture().save(png));
    const QPointer<PinWindow> window = PinWindow::open(png, clipboard, sounds, &error);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->accessibleName(), QStringLiteral("Pinned · shot.png"));
}

// "Pin to Screen" (Ctrl+P) in the editor pins the image as the editor would copy it.
TEST_F(PinFixture, TheEditorPinsItsImage)
{
    TempSettings temp;
    const auto settings = temp.open();
    const QString png = folder.filePath("shot.png");
    ASSERT_TRUE(picture().save(png));
    QPointer<EditorWindow> editor = EditorWindow::open(png, {*settings, clipboard, sounds});
    ASSERT_TRUE(editor);
    QAction* action = nullptr;
    // The action is found by its visible text, so renaming the menu entry makes the assertion
    // below fail.
    for (QAction* a : editor->actions())
        if (a->text() == QStringLiteral("Pin to Screen")) action = a;
    ASSERT_TRUE(action);
    EXPECT_EQ(action->shortcut(), QKeySequence(QStringLiteral("Ctrl+P")));
    action->trigger();
    ASSERT_EQ(pins().size(), 1);
    EXPECT_EQ(pins().first()->geometryModel().imagePixels(), (Size{120, 80}));
    EXPECT_TRUE(editor->isVisible()); // the editor stays open
    // TearDown only collects pins, so the editor has to be deleted here, while the settings it was
    // given still exist.
    delete editor;
}

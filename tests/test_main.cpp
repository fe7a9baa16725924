#include "environment_guard.h"
#include "platform/tesseract/tesseract_recognizer.h"

#include <QApplication>
#include <QWidget>
#include <QTemporaryDir>
#include <QTranslator>
#include <gtest/gtest.h>

namespace {

// A test leaves no window on screen: one left open by a test (an alert that outlived what
// opened it, say) is a fault of that test's code, and would also stand over the next test's
// windows and take its keys. It is reported on the test that left it, then closed.
class NoWindowLeftBehind : public testing::EmptyTestEventListener {
    void OnTestEnd(const testing::TestInfo&) override
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (!widget->isVisible()) continue;
            ADD_FAILURE() << "a window was left open: " << widget->metaObject()->className() << " \""
                          << widget->windowTitle().toStdString() << "\" role "
                          << widget->windowRole().toStdString();
            widget->close();
            widget->hide();
        }
    }
};

} // namespace

// Every unit test runs with its own XDG folders, so no test reads or writes the user's
// real settings, log or history. The environment is set here, before any thread starts,
// and never again.
int main(int argc, char** argv)
{
    glimso::TesseractRecognizer::limitThreadsBeforeStart();
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8());
    qputenv("XDG_CACHE_HOME", (home.path() + "/cache").toUtf8());
    qputenv("XDG_STATE_HOME", (home.path() + "/state").toUtf8());
    qputenv("XDG_RUNTIME_DIR", home.path().toUtf8());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("GLIMSO_PLATFORM", "fake");
    QApplication app(argc, argv);
    // As in Glimso: texts with a count take their English singular from this translation.
    QTranslator english;
    if (english.load(QStringLiteral(":/i18n/glimso_en.qm"))) app.installTranslator(&english);
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new NoWindowLeftBehind);
    testing::UnitTest::GetInstance()->listeners().Append(glimso::test::environmentGuard());
    return RUN_ALL_TESTS();
}

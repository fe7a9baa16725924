#include "environment_guard.h"
#include "platform/tesseract/tesseract_recognizer.h"

#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The x11 checks run inside the private X session, with their own XDG folders like every
// other test, and Qt on that session's display; the environment is set before any thread
// starts, and never again.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        fprintf(stderr, "glimso_x11_tests needs an X display: run it through scripts/x11-session\n");
        return 1;
    }
    glimso::TesseractRecognizer::limitThreadsBeforeStart();
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8());
    qputenv("XDG_CACHE_HOME", (home.path() + "/cache").toUtf8());
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(glimso::test::environmentGuard());
    return RUN_ALL_TESTS();
}

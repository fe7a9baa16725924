#include "platform/tesseract/tesseract_recognizer.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTranslator>
#include <gtest/gtest.h>

// Every unit test runs with its own XDG folders, so no test reads or writes the user's
// real settings, log or history.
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
    return RUN_ALL_TESTS();
}

// The running Glimso's reading of the textLanguages setting.
#include "app/recognition_languages.h"

#include "settings/app_settings.h"
#include "settings/settings_test_support.h"

#include <gtest/gtest.h>

using namespace glimso;

// The app's reading of the setting on this computer, where Debian's English and Turkish
// data are installed: a Turkish interface reads Turkish first, an English one English alone.
TEST(TextLanguages, TheInterfaceLanguageChoosesForAuto)
{
    TempSettings temp;
    const auto s = temp.open();
    s->setLanguage(AppLanguage::turkish);
    EXPECT_EQ(recognitionLanguages(*s), "tur+eng");
    s->setLanguage(AppLanguage::english);
    EXPECT_EQ(recognitionLanguages(*s), "eng");
    s->setTextLanguages("eng+tur");
    EXPECT_EQ(recognitionLanguages(*s), "eng+tur");
}

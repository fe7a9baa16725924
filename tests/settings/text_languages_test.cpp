// Which languages text recognition reads: the setting's own list, or for "auto" the
// user's language (where its data is installed) and English.
#include "settings/text_languages.h"


#include <gtest/gtest.h>

using namespace glimso;

TEST(TextLanguages, AutoIsTheUsersInstalledLanguageAndEnglish)
{
    const auto installed = [](const QString& code) { return code == u"tur" || code == u"eng" || code == u"deu"; };
    struct Case {
        const char* setting;
        QStringList locales;
        const char* languages;
    };
    const Case cases[] = {
        {"auto", {"tr-TR", "en-US"}, "tur+eng"},
        {"auto", {"tr"}, "tur+eng"},
        {"auto", {"de_DE"}, "deu+eng"},
        {"auto", {"en-GB"}, "eng"},
        {"auto", {"fr-FR"}, "eng"},   // no French data installed
        {"auto", {"C"}, "eng"},
        {"auto", {}, "eng"},
        {"tur", {"en-US"}, "tur"},    // a list of the user's is taken as it is
        {"eng+tur", {"de-DE"}, "eng+tur"},
        {"eng+eng", {"tr-TR"}, "tur+eng"}, // not valid: as auto
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextLanguages::resolve(c.setting, c.locales, installed), c.languages)
            << c.setting << " " << c.locales.join(',').toStdString();
    EXPECT_EQ(TextLanguages::codeForLocale("zh-TW"), "chi_tra");
    EXPECT_EQ(TextLanguages::codeForLocale("zh_CN"), "chi_sim");
    EXPECT_EQ(TextLanguages::codeForLocale("xx"), "");
}


/*
 * Checks how the interface language is chosen and which texts the tr and en translations give once
 * loaded. The first test calls the choosing function alone; the next two load a QTranslator,
 * install it on the application, ask for texts and take it out again, since an installed
 * translator applies to the whole application. The last test depends on that removal, because it
 * expects the English source text when no translation could be installed.
 */
#include "app/status_menu.h"
#include "app/translations.h"
#include "editor/editor_tool.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QTranslator>
#include <gtest/gtest.h>

using namespace glimso;

TEST(Translations, LanguageFollowsTheSettingElseTheFirstSystemLanguage)
{
    struct Case {
        AppLanguage setting;
        QStringList system;
        const char* expected;
    };
    // An explicit setting wins even over an empty list. Under system, the region, separator and
    // case of the first entry make no difference: tr, tr-TR and TR_tr all give tr. A language
    // without a translation, such as de-DE, gives en.
    const Case cases[] = {
        {AppLanguage::english, {"tr-TR", "tr"}, "en"},
        {AppLanguage::turkish, {"en-US"}, "tr"},
        {AppLanguage::turkish, {}, "tr"},
        {AppLanguage::system, {"tr-TR", "en-US"}, "tr"},
        {AppLanguage::system, {"tr"}, "tr"},
        {AppLanguage::system, {"TR_tr"}, "tr"},
        {AppLanguage::system, {"en-GB", "tr-TR"}, "en"}, // only the first counts
        {AppLanguage::system, {"de-DE"}, "en"},
        {AppLanguage::system, {"trk"}, "en"}, // not Turkish, only starting alike
        {AppLanguage::system, {"C"}, "en"},
        {AppLanguage::system, {}, "en"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Translations::languageFor(c.setting, c.system), QString::fromLatin1(c.expected))
            << rawValue(c.setting).toStdString() << " " << c.system.join(',').toStdString();
}

TEST(Translations, TurkishTranslationGivesTheTrayMenuAndCountsInTurkish)
{
    QTranslator turkish;
    ASSERT_TRUE(turkish.load(Translations::resourcePath("tr")));
    ASSERT_TRUE(QCoreApplication::installTranslator(&turkish));
    // Removes the translator on every way out, also when an ASSERT returns early. It is declared
    // after `turkish` and so destroyed before it, which keeps the reference valid.
    struct Uninstall {
        QTranslator& t;
        ~Uninstall() { QCoreApplication::removeTranslator(&t); }
    } uninstall{turkish};

    // Made only after the translator is installed: a QAction keeps the text it was given, so
    // installing later would not change it by itself.
    StatusMenu menu;
    EXPECT_EQ(menu.captureTextItem->text(), "Metin Yakala…");
    EXPECT_EQ(menu.settingsItem->text(), "Ayarlar…");
    EXPECT_EQ(menu.quitItem->text(), "Glimso'dan Çık");
    EXPECT_EQ(menu.historyMenu->title(), "Son Yakalamalar");
    EXPECT_EQ(StatusMenu::captureTitle("Ctrl+Alt+P"), "Alan Yakala…  (Ctrl+Alt+P)");
    EXPECT_EQ(StatusMenu::stopStepsTitle(3), "Adım Kaydını Durdur (şu ana dek 3)…");
    QStringList delays;
    for (const QAction* item : menu.delayItems) delays << item->text();
    EXPECT_EQ(delays, QStringList({"3 saniye", "5 saniye", "10 saniye"}));

    // A count picks Turkish's one form for one and for many.
    for (const auto& [n, expected] : {std::pair{1, "1 adım kaydedildi"}, std::pair{5, "5 adım kaydedildi"}})
        EXPECT_EQ(QCoreApplication::translate("glimso::AppDelegate", "Recorded %n steps", nullptr, n), expected);
    // Texts marked where they are listed come out translated where they are shown.
    EXPECT_EQ(QCoreApplication::translate("glimso::EditorWindow", kEditorTools[0].tooltip), "Ok (A)");
}

TEST(Translations, EnglishGivesTheSingularOfCounts)
{
    // The source texts are plural only. Without this translation Qt would just put the number in,
    // giving "Recorded 1 steps".
    QTranslator english;
    ASSERT_TRUE(english.load(Translations::resourcePath("en")));
    QCoreApplication::installTranslator(&english);
    for (const auto& [n, expected] : {std::pair{1, "Recorded 1 step"}, std::pair{5, "Recorded 5 steps"}})
        EXPECT_EQ(QCoreApplication::translate("glimso::AppDelegate", "Recorded %n steps", nullptr, n), expected);
    EXPECT_EQ(QCoreApplication::translate("glimso::StatusMenu", "%n seconds", nullptr, 1), "1 second");
    QCoreApplication::removeTranslator(&english);
}

TEST(Translations, AMissingOrDamagedTranslationLeavesEnglish)
{
    QTemporaryDir folder;
    QFile damaged(folder.filePath("glimso_tr.qm"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("not a translation");
    damaged.close();
    // For tr the folder holds a file that is no translation, for xx it holds none; both must be
    // reported as false.
    for (const QString& language : {QStringLiteral("tr"), QStringLiteral("xx")})
        EXPECT_FALSE(Translations::install(*QCoreApplication::instance(), language, folder.path()))
            << language.toStdString();
    EXPECT_EQ(StatusMenu().quitItem->text(), "Quit Glimso");
}

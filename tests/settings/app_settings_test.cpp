/*
 * Checks how stored preferences are read, written, announced and reset. The tests open an
 * AppSettings store on a temporary settings file, fill it through setters or with INI text written
 * beforehand, then look at the getters, the changed signal and the raw file text. A second store
 * opened on the same file shows what a later launch would read. Reading is forgiving: an
 * unreadable value gives its default, and the file keeps its text until that property is written.
 */
#include "app/translation_test_support.h"
#include "settings_test_support.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace glimso;

// Pins the values a user gets with no settings file. Defaults are not written on reading, so
// changing one in the code also changes it for existing users who never set that value.
TEST(AppSettings, AFreshDomainReadsTheDefaults)
{
    TempSettings temp;
    const auto s = temp.open();
    EXPECT_EQ(s->saveFolderPath(), AppSettings::downloadsFolderPath());
    EXPECT_TRUE(s->saveFolderPath().endsWith("/Downloads"));
    EXPECT_EQ(s->fileNameTemplate(), "Glimso {date} at {time}");
    EXPECT_EQ(s->format(), ImageFormat::png);
    EXPECT_TRUE(s->copyToClipboard());
    EXPECT_TRUE(s->saveToFile());
    EXPECT_TRUE(s->playSound());
    EXPECT_EQ(s->nextID(), 1);
    EXPECT_EQ(s->idDigits(), 1);
    // The modifiers are bits in one number: 6400 is 6144 plus 256, so both default shortcuts use
    // the P key and differ only by the Super bit.
    EXPECT_EQ(s->hotKey(), (HotKeyCombo{35, 6144, "P"}));
    EXPECT_EQ(s->recaptureHotKey(), (HotKeyCombo{35, 6400, "P"}));
    EXPECT_FALSE(s->styleEnabled());
    EXPECT_EQ(s->style(), StylePreset::standard());
    EXPECT_TRUE(s->stylePresets().isEmpty());
    EXPECT_EQ(s->outputScale(), OutputScale::native);
    EXPECT_EQ(s->maxWidth(), 0);
    EXPECT_EQ(s->lossyQuality(), 0.9);
    EXPECT_EQ(s->sizeLock(), SizeLock::off);
    EXPECT_EQ(s->spotlight(), SpotlightMode::off);
    EXPECT_EQ(s->spotlightAmount(), 0.5);
    // The flags are joined with ||, so a failure here says that some flag defaults to true, but
    // not which one.
    EXPECT_FALSE(s->keepHistory() || s->showPreview() || s->snapToEdges() || s->openEditor()
                 || s->autoRedact() || s->showNotification());
    EXPECT_EQ(s->autoHighlight(), AutoHighlightMode::off);
    EXPECT_EQ(s->deviceFrame(), DeviceFrameKind::none);
    EXPECT_EQ(s->language(), AppLanguage::system);
    EXPECT_EQ(s->textLanguages(), "auto");
    // Reading writes nothing.
    EXPECT_FALSE(QFile::exists(temp.file));
}

// Writes with one store and reads with another. Values such as heic and 1280 differ from the
// defaults png and 0, so a value that was never saved cannot pass by luck.
TEST(AppSettings, EveryPreferencePersistsAndAnnouncesItsChange)
{
    TempSettings temp;
    StylePreset custom = StylePreset::makeNew();
    custom.name = "Mine";
    custom.background = BackgroundKind::solid;
    {
        const auto s = temp.open();
        // The spy has to be connected before the first setter, or the count and the first name
        // checked below would be wrong.
        QSignalSpy spy(s.get(), &AppSettings::changed);
        // A comma separates list items in Qt's INI format, so this path checks that such a value
        // comes back as one string.
        s->setSaveFolderPath("/tmp/shots, with comma");
        s->setFileNameTemplate("Shot {date}");
        s->setFormat(ImageFormat::heic);
        s->setCopyToClipboard(false);
        s->setNextID(42);
        s->setIdDigits(-3);
        s->setHotKey({96, 768, "F5"});
        s->setStyle(custom);
        s->setStylePresets({custom, StylePreset::standard()});
        s->setMaxWidth(1280);
        s->setLossyQuality(0.55);
        s->setSizeLock(SizeLock::r16x9);
        s->setSpotlight(SpotlightMode::blur);
        s->setKeepHistory(true);
        s->setAutoHighlight(AutoHighlightMode::arrow);
        s->setDeviceFrame(DeviceFrameKind::laptop);
        s->setLanguage(AppLanguage::turkish);
        s->setTextLanguages("tur+eng");
        // Eighteen setter calls give eighteen signals: the shortcut takes three keys in the file
        // but is announced once. A setter added above has to raise this number.
        EXPECT_EQ(spy.count(), 18);
        // The signal's argument is the property's name, by which a listener can tell what changed.
        EXPECT_EQ(spy.first().first().toString(), "saveFolderPath");
    }
    const auto s = temp.open();
    EXPECT_EQ(s->saveFolderPath(), "/tmp/shots, with comma");
    EXPECT_EQ(s->fileNameTemplate(), "Shot {date}");
    EXPECT_EQ(s->format(), ImageFormat::heic);
    EXPECT_FALSE(s->copyToClipboard());
    EXPECT_EQ(s->nextID(), 42);
    EXPECT_EQ(s->idDigits(), -3); // the store never clamps
    EXPECT_EQ(s->hotKey(), (HotKeyCombo{96, 768, "F5"}));
    EXPECT_EQ(s->style(), custom);
    EXPECT_EQ(s->stylePresets(), (QList<StylePreset>{custom, StylePreset::standard()}));
    EXPECT_EQ(s->maxWidth(), 1280);
    EXPECT_EQ(s->lossyQuality(), 0.55);
    EXPECT_EQ(s->sizeLock(), SizeLock::r16x9);
    EXPECT_EQ(s->spotlight(), SpotlightMode::blur);
    EXPECT_TRUE(s->keepHistory());
    EXPECT_EQ(s->autoHighlight(), AutoHighlightMode::arrow);
    EXPECT_EQ(s->deviceFrame(), DeviceFrameKind::laptop);
    EXPECT_EQ(s->language(), AppLanguage::turkish);
    // The launch language is fixed when a store is opened. This store was opened after Turkish had
    // been written, so here it agrees with the current language.
    EXPECT_EQ(s->launchLanguage(), AppLanguage::turkish);
    EXPECT_EQ(s->textLanguages(), "tur+eng");
    // Stored forms: raw enum strings, the language among them.
    EXPECT_TRUE(temp.text().contains("format=heic"));
    EXPECT_TRUE(temp.text().contains("language=turkish"));
}

// Following the system is stored as the absence of the key, not as a word of its own, so choosing
// it must remove what an earlier choice wrote.
TEST(AppSettings, LanguageRoundTripsAndSystemRemovesIt)
{
    TempSettings temp;
    for (AppLanguage language : {AppLanguage::english, AppLanguage::turkish}) {
        const auto s = temp.open();
        s->setLanguage(language);
        EXPECT_EQ(s->d().stringValue("language"), rawValue(language));
        EXPECT_EQ(s->launchLanguage(), AppLanguage::system); // changes only at the next launch
        s->setLanguage(AppLanguage::system); // back, then forward again in a fresh store
        EXPECT_FALSE(s->d().contains("language"));
        s->setLanguage(language);
        // Opened while s is still alive: the write has to be visible to another store without
        // waiting for s to be destroyed.
        EXPECT_EQ(temp.open()->launchLanguage(), language);
        // Clears the key for the next pass. Otherwise the Turkish pass would open with English as
        // its launch language and fail the check for system above.
        s->setLanguage(AppLanguage::system);
    }
    // Unknown or foreign values read as the system's language.
    for (const char* ini : {"language=tr\n", "language=de\n", "AppleLanguages=tr\n"}) {
        // The stored word is the enum's raw value, such as turkish, so the code tr is as unknown
        // as de, and the AppleLanguages key does not decide the language.
        TempSettings other(QByteArray("[General]\nformat=png\n") + ini);
        EXPECT_EQ(other.open()->language(), AppLanguage::system) << ini;
    }
}

// Hand-edited, damaged or foreign values read as absent (their defaults), never crash.
TEST(AppSettings, UnreadableValuesReadAsTheirDefaults)
{
    // Good and bad lines share one file, so a bad value may cost only its own property:
    // fileIDDigits=3 still reads as 3 right after nextFileID=abc, which falls back to 1.
    TempSettings temp("[General]\n"
                      "format=gif\n"
                      "copyToClipboard=maybe\n"
                      "keepHistory=1\n"
                      "showPreview=TRUE\n"
                      "nextFileID=abc\n"
                      "fileIDDigits=3\n"
                      "maxWidth=1.5\n"
                      "lossyQuality=nan\n"
                      "spotlightAmount=0.25\n"
                      "sizeLock=\n"
                      "fileNameTemplate=a, b\n"
                      "style=@ByteArray({\"name\":\"broken\"})\n"
                      "stylePresets=not json\n"
                      "language=turkish\n");
    const auto s = temp.open();
    EXPECT_EQ(s->format(), ImageFormat::png);
    // The word maybe is no boolean, so the default true stands. The next two flags default to
    // false, so true there proves that 1 and TRUE were understood.
    EXPECT_TRUE(s->copyToClipboard());
    EXPECT_TRUE(s->keepHistory());
    EXPECT_TRUE(s->showPreview());
    EXPECT_EQ(s->nextID(), 1);
    EXPECT_EQ(s->idDigits(), 3);
    // 1.5 is not cut down to 1: a number that is not whole counts as unreadable for an integer
    // setting.
    EXPECT_EQ(s->maxWidth(), 0);
    EXPECT_EQ(s->lossyQuality(), 0.9);
    EXPECT_EQ(s->spotlightAmount(), 0.25);
    EXPECT_EQ(s->sizeLock(), SizeLock::off);
    EXPECT_EQ(s->fileNameTemplate(), "a, b");
    // The stored object has a name and nothing else. It is refused as a whole; the missing fields
    // are not filled in around the name.
    EXPECT_EQ(s->style(), StylePreset::standard());
    EXPECT_TRUE(s->stylePresets().isEmpty());
    EXPECT_EQ(s->language(), AppLanguage::turkish);
    // Bad data stays until the property is written.
    EXPECT_TRUE(temp.text().contains("broken"));
}

TEST(AppSettings, StoredShortcuts)
{
    // 4294967295 is the largest number 32 bits can hold and is kept, while 4294967296 is one too
    // many. Narrowing it unchecked would give 0, which is the valid code of the A key, so the
    // range has to be checked first.
    const struct { const char* ini; HotKeyCombo capture; } cases[] = {
        {"hotKeyCode=96\nhotKeyModifiers=768\nhotKeyLabel=F5\n", {96, 768, "F5"}},
        // Code and modifiers without a label: the default.
        {"hotKeyCode=96\nhotKeyModifiers=768\n", HotKeyCombo::defaultCapture()},
        // Values that do not fit 32 bits, or do not parse: the default.
        {"hotKeyCode=4294967296\nhotKeyModifiers=768\nhotKeyLabel=F5\n", HotKeyCombo::defaultCapture()},
        {"hotKeyCode=-1\nhotKeyModifiers=768\nhotKeyLabel=F5\n", HotKeyCombo::defaultCapture()},
        {"hotKeyCode=x\nhotKeyModifiers=768\nhotKeyLabel=F5\n", HotKeyCombo::defaultCapture()},
        {"hotKeyCode=4294967295\nhotKeyModifiers=0\nhotKeyLabel=Q\n", {4294967295u, 0, "Q"}},
        // A label with absent numbers reads them as 0, as an absent integer always does.
        {"hotKeyLabel=A\n", {0, 0, "A"}},
    };
    for (const auto& c : cases) {
        TempSettings temp(QByteArray("[General]\n") + c.ini);
        const auto s = temp.open();
        EXPECT_EQ(s->hotKey(), c.capture) << c.ini;
        // No case stores anything for recapture, so whatever happens to the capture keys must not
        // spill over into the other slot.
        EXPECT_EQ(s->recaptureHotKey(), HotKeyCombo::defaultRecapture()) << c.ini;
    }
}

TEST(AppSettings, ResetAllRestoresDefaultsButKeepsPresetsAndOtherKeys)
{
    TempSettings temp;
    const auto s = temp.open();
    const QList<StylePreset> presets{StylePreset::makeNew()};
    s->setStylePresets(presets);
    s->setFormat(ImageFormat::jpeg);
    s->setNextID(99);
    s->setHotKey({0, 256, "A"});
    StylePreset changed = StylePreset::standard();
    changed.padding = 0;
    s->setStyle(changed);
    s->setLanguage(AppLanguage::english);
    // Written by key name, not through a typed setter, so that the reset meets entries which are
    // not preferences. These two and the preset list have to survive it.
    s->store("lastRegion", QByteArray(R"({"rect":[[0,0],[1,1]]})"));
    s->d().setBool("onboardingCompleted", true);

    s->resetAll();
    EXPECT_EQ(s->format(), ImageFormat::png);
    EXPECT_EQ(s->nextID(), 1);
    EXPECT_EQ(s->hotKey(), HotKeyCombo::defaultCapture());
    EXPECT_EQ(s->style(), StylePreset::standard());
    EXPECT_EQ(s->language(), AppLanguage::system);
    EXPECT_FALSE(s->d().contains("language"));
    EXPECT_EQ(s->stylePresets(), presets);
    EXPECT_TRUE(s->d().contains("lastRegion"));
    EXPECT_EQ(s->d().boolValue("onboardingCompleted"), true);
}

TEST(AppSettings, AnUnwritableFolderDoesNotCrash)
{
    // On Linux /proc is a virtual file system in which no folder can be created, even by root, so
    // saving fails. The new value must still be served for the rest of the run.
    AppSettings s(std::make_unique<UserDefaults>("/proc/no-such-folder/Glimso.conf"));
    s.setFormat(ImageFormat::jpeg);
    EXPECT_EQ(s.format(), ImageFormat::jpeg);
}

TEST(AppSettings, AnUnreadableSavedPresetIsLeftOutAndTheOthersKept)
{
    StylePreset good = StylePreset::makeNew();
    good.name = "Good";
    QJsonObject broken = StylePresetJson::toJson(StylePreset::makeNew());
    // One missing field makes this preset undecodable, and the 42 added below is valid JSON but no
    // object. Both are skipped, so three stored entries read as one.
    broken.remove("shadowOpacity");
    const QByteArray list = "[" + StylePresetJson::encode(good) + ","
        + QJsonDocument(broken).toJson(QJsonDocument::Compact) + ",42]";
    TempSettings temp;
    // The store is a temporary that is destroyed at the end of this statement, before the file is
    // opened again.
    temp.open()->store("stylePresets", list);

    const auto s = temp.open();
    EXPECT_EQ(s->stylePresets(), QList<StylePreset>{good});
    // The stored text stays as it was until the list is written; a file holding it alone
    // still counts as a settings file.
    EXPECT_TRUE(temp.text().contains("42"));
    EXPECT_TRUE(s->d().movedAsideTo().isEmpty());
}

// A style written by hand beyond the sliders' ranges is read held to them, so captures are
// styled as near to it as the ranges allow; the file keeps what the user wrote.
TEST(AppSettings, AnOutOfRangeStoredStyleIsHeldToTheRanges)
{
    StylePreset wild = StylePreset::standard();
    wild.padding = 1e9;
    wild.cornerRadius = -3;
    wild.shadowOpacity = 7;
    wild.color1 = {2, -1, 0.5, 1};
    // Encoding writes the numbers as they are. The ranges are applied on reading, which is why the
    // file can still hold 1000000000 at the end.
    const QByteArray json = StylePresetJson::encode(wild);
    TempSettings temp;
    {
        const auto writer = temp.open();
        writer->store("style", json);
        writer->store("stylePresets", "[" + json + "]");
    }
    const auto s = temp.open();
    // Starts from wild so that only out-of-range values may differ: 1e9 comes down to 160, -3 goes
    // up to 0, 7 comes down to 1, and the colour's 2 and -1 become 1 and 0 while its 0.5 stays.
    StylePreset held = wild;
    held.padding = 160;
    held.cornerRadius = 0;
    held.shadowOpacity = 1;
    held.color1 = {1, 0, 0.5, 1};
    EXPECT_EQ(s->style(), held);
    EXPECT_EQ(s->stylePresets(), QList<StylePreset>{held});
    EXPECT_TRUE(StyleRanges::contains(s->style()));
    EXPECT_TRUE(temp.text().contains("1000000000")) << "the file is kept as it is";
}

// The Turkish interface kept the English default "Glimso {date} at {time}": a user who chose
// no template gets the interface language's, and a template of the user's own stays.
TEST(AppSettings, TheDefaultFileNameTemplateIsTheInterfaceLanguages)
{
    TempSettings temp;
    const auto s = temp.open();
    {
        // Turkish is in use only while this object lives. The store was opened before it, so the
        // default must be worked out at each read and not remembered from opening.
        InterfaceLanguage turkish(QStringLiteral("tr"));
        EXPECT_EQ(s->fileNameTemplate(), "Glimso {date} saat {time}");
        EXPECT_FALSE(s->d().contains("fileNameTemplate")) << "the default is not written";

        s->setFileNameTemplate("Shot {id}");
        EXPECT_EQ(s->fileNameTemplate(), "Shot {id}");
        // This text equals the English default but not the default in use. It is stored because it
        // was set, so it must not be taken for an unset value and replaced by the Turkish one.
        s->setFileNameTemplate("Glimso {date} at {time}"); // the user's own, even in English
        EXPECT_EQ(temp.open()->fileNameTemplate(), "Glimso {date} at {time}");

        // A reset forgets the user's: the default of whichever language is in use.
        QSignalSpy changes(s.get(), &AppSettings::changed);
        s->resetAll();
        // The spy was connected after the setters above, so this signal comes from the reset. It
        // is needed because the visible template changes even though no new value is stored.
        EXPECT_TRUE(changes.contains(QVariantList{"fileNameTemplate"}));
        EXPECT_FALSE(s->d().contains("fileNameTemplate"));
        EXPECT_EQ(s->fileNameTemplate(), "Glimso {date} saat {time}");
    }
    EXPECT_EQ(s->fileNameTemplate(), "Glimso {date} at {time}");
    // The command line, which prints English, is given the interface language's default.
    s->setDefaultFileNameTemplate(Translations::defaultFileNameTemplate("tr"));
    // The reset removed the key, so the default given here shows through, although the interface
    // is English again by now.
    EXPECT_EQ(s->fileNameTemplate(), "Glimso {date} saat {time}");
    // A language code without a template of its own, here xx, gets the English one.
    for (const char* language : {"en", "xx"})
        EXPECT_EQ(Translations::defaultFileNameTemplate(QString::fromLatin1(language)), "Glimso {date} at {time}")
            << language;
}

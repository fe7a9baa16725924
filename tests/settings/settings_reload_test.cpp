#include "settings/settings_file_watch.h"
#include "settings_test_support.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSaveFile>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace glimso;

namespace {

// Replaces the file as another program would: a new file renamed over the old one.
void replaceFile(const QString& path, const QByteArray& text)
{
    QSaveFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    ASSERT_TRUE(file.commit());
}

QStringList properties(const QSignalSpy& spy)
{
    QStringList out;
    for (const QList<QVariant>& call : spy) out << call.first().toString();
    return out;
}

bool pumpUntil(const std::function<bool()>& done)
{
    const QDeadlineTimer limit(5000);
    while (!done() && !limit.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

} // namespace

TEST(SettingsReload, AnotherStoresWritesAreTakenInAndOnlyRealChangesAnnounced)
{
    TempSettings temp;
    const auto resident = temp.open();
    const auto other = temp.open(); // as `glimso settings set` would
    resident->setFormat(ImageFormat::jpeg);
    QSignalSpy changed(resident.get(), &AppSettings::changed);
    QSignalSpy elsewhere(resident.get(), &AppSettings::changedElsewhere);

    // Its own writes read back unchanged.
    resident->reload();
    EXPECT_EQ(changed.count(), 0);

    other->setPlaySound(false);
    other->setFormat(ImageFormat::jpeg); // the same value: no change
    other->setHotKey({96, 768, "F5"});
    other->setLanguage(AppLanguage::turkish);
    resident->reload();
    EXPECT_EQ(properties(changed), (QStringList{"playSound", "hotKey", "language"}));
    EXPECT_EQ(properties(elsewhere), properties(changed));
    EXPECT_FALSE(resident->playSound());
    EXPECT_EQ(resident->hotKey(), (HotKeyCombo{96, 768, "F5"}));
    EXPECT_EQ(resident->language(), AppLanguage::turkish);
    EXPECT_EQ(resident->launchLanguage(), AppLanguage::system); // the language it started in

    changed.clear();
    resident->reload();
    EXPECT_EQ(changed.count(), 0);
}

TEST(SettingsReload, AReplacedFileIsReadAndABrokenOneChangesNothing)
{
    TempSettings temp("[General]\nplaySound=true\nmaxWidth=10\n");
    const auto s = temp.open();
    QSignalSpy changed(s.get(), &AppSettings::changed);
    replaceFile(temp.file, "[General]\nplaySound=false\nmaxWidth=640\nkeepHistory=true\n");
    s->reload();
    EXPECT_EQ(properties(changed), (QStringList{"playSound", "maxWidth", "keepHistory"}));
    EXPECT_EQ(s->maxWidth(), 640);

    // A half-saved hand edit: nothing changes, and the file is left where it is.
    changed.clear();
    replaceFile(temp.file, "[General\nplaySound=true\n");
    s->reload();
    EXPECT_EQ(changed.count(), 0);
    EXPECT_FALSE(s->playSound());
    EXPECT_TRUE(QFile::exists(temp.file));

    // A removed file reads as the defaults.
    replaceFile(temp.file, "[General]\nplaySound=false\nmaxWidth=640\nkeepHistory=true\n");
    s->reload();
    QFile::remove(temp.file);
    s->reload();
    EXPECT_TRUE(s->playSound());
    EXPECT_EQ(s->maxWidth(), 0);
}

TEST(SettingsReload, TheWatchReloadsAfterEveryReplacementOfTheFile)
{
    TempSettings temp;
    const auto resident = temp.open();
    resident->setPlaySound(true); // the file exists and is watched
    SettingsFileWatch watch(*resident, temp.file);
    const auto other = temp.open();
    // Twice: the second replacement must be seen through the watch made after the first.
    for (bool sound : {false, true}) {
        other->setPlaySound(sound);
        EXPECT_TRUE(pumpUntil([&] { return resident->playSound() == sound; })) << sound;
    }
    // A first write into a folder that had no file yet.
    TempSettings fresh;
    const auto empty = fresh.open();
    SettingsFileWatch freshWatch(*empty, fresh.file);
    replaceFile(fresh.file, "[General]\nmaxWidth=320\n");
    EXPECT_TRUE(pumpUntil([&] { return empty->maxWidth() == 320; }));
}

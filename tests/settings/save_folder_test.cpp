#include "settings/save_folder.h"

#include <gtest/gtest.h>

using namespace glimso;

TEST(SaveFolder, TheDefaultFollowsTheEnvironmentBeforeTheAccount)
{
    const struct {
        SaveFolder::Sources sources;
        QString expected;
    } cases[] = {
        // XDG_DOWNLOAD_DIR first, then user-dirs.dirs, then $HOME/Downloads.
        {{"/data/dl", "/home/u/Téléchargements", "/home/u", "/home/acct", "/tmp"}, "/data/dl"},
        {{"", "/home/u/Téléchargements", "/home/u", "/home/acct", "/tmp"}, "/home/u/Téléchargements"},
        {{"", "", "/sandbox/home", "/home/acct", "/tmp"}, "/sandbox/home/Downloads"},
        {{"", "", "/sandbox/home/", "/home/acct", "/tmp"}, "/sandbox/home/Downloads"},
        // Relative values mean nothing and are passed over.
        {{"dl", "rel", "/home/u", "/home/acct", "/tmp"}, "/home/u/Downloads"},
        // The password database only when HOME is unset; Qt's answer then means nothing.
        {{"", "/Downloads", "", "/home/acct", "/tmp"}, "/home/acct/Downloads"},
        {{"/data/dl", "", "", "/home/acct", "/tmp"}, "/data/dl"},
        {{"", "", "", "", "/tmp"}, "/tmp"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SaveFolder::defaultPath(c.sources), c.expected) << c.expected.toStdString();
}

TEST(SaveFolder, TypedFoldersAreTakenInTheHomeFolder)
{
    const struct {
        QString text;
        std::optional<QString> expected;
    } cases[] = {
        {"/srv/shots", "/srv/shots"},
        {"/srv//shots/../pics/", "/srv/pics"},
        {"~", "/home/u"},
        {"~/Shots", "/home/u/Shots"},
        {"Shots/2024", "/home/u/Shots/2024"},
        {"./Shots", "/home/u/Shots"},
        {"~other/x", "/home/u/~other/x"},
        {"", std::nullopt},
        {"/srv/a\nb", std::nullopt},
        {QString("/srv/") + QChar(0x9b), std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SaveFolder::fromUserText(c.text, "/home/u"), c.expected) << c.text.toStdString();
    // Without a usable home, a relative folder has nothing to be taken in.
    EXPECT_EQ(SaveFolder::fromUserText("Shots", ""), std::nullopt);
}

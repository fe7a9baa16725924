/*
 * Checks how a system name is read from os-release text: PRETTY_NAME wins over NAME, quotes are
 * stripped, and empty text gives "Linux".
 */
#include "diagnostics/system_info.h"

#include <gtest/gtest.h>

using namespace glimso;

TEST(SystemInfo, PrettyNameFromOsRelease)
{
    EXPECT_EQ(SystemInfo::prettyNameFromOsRelease(
                  "NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n"),
              "Debian GNU/Linux 12 (bookworm)");
    EXPECT_EQ(SystemInfo::prettyNameFromOsRelease("NAME='Arch Linux'\n"), "Arch Linux");
    EXPECT_EQ(SystemInfo::prettyNameFromOsRelease(""), "Linux");
}

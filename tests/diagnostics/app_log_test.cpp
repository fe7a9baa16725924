/*
 * Checks how log lines are built and what of them reaches the log file. The format tests pass a
 * fixed moment to entry() and timestamp(), so their expected text is exact. The last two tests
 * write with info() and read back with recentLines(), marking their lines with a new UUID to tell
 * them from those of earlier runs. They look at the newest lines, so nothing else may log between
 * the write and the read.
 */
#include "diagnostics/app_log.h"

#include "diagnostics/current_user.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QRegularExpression>
#include <QUuid>

using namespace glimso;

namespace {

const QDateTime march7(QDate(2025, 3, 7), QTime(14, 5, 9, 123));

TEST(AppLog, LineIsTimestampCategoryAndMessage)
{
    const auto line = AppLog::entry("capture", "done 2880x1800 px, file png, clipboard true", march7);
    EXPECT_EQ(line.fileLine,
              "2025-03-07 14:05:09.123 [capture] done 2880x1800 px, file png, clipboard true");
    EXPECT_EQ(line.systemMessage, "[capture] done 2880x1800 px, file png, clipboard true");
    // A line break in the category becomes a space, so one entry stays one line.
    EXPECT_EQ(AppLog::entry("a\nb", "m", march7).systemMessage, "[a b] m");
}

// Restores the default locale whatever the test does.
struct DefaultLocale {
    // A default-constructed QLocale is a copy of the current default, and members are initialized
    // before the constructor's body runs, so this holds the old default and not the one set there.
    QLocale saved;
    explicit DefaultLocale(const QLocale& locale) { QLocale::setDefault(locale); }
    ~DefaultLocale() { QLocale::setDefault(saved); }
};

class AppLogTimestamp : public testing::TestWithParam<const char*> {};

TEST_P(AppLogTimestamp, KeepsAsciiDigitsAndGregorianYear)
{
    const DefaultLocale locale{QLocale(QString::fromLatin1(GetParam()))};
    EXPECT_EQ(AppLog::timestamp(march7), "2025-03-07 14:05:09.123");
}

INSTANTIATE_TEST_SUITE_P(, AppLogTimestamp,
                         testing::Values("ar_EG", "fa_IR", "th_TH", "hi_IN", "ja_JP"));

TEST(AppLog, InfoReachesTheFileRedacted)
{
    const QString probe = QUuid::createUuid().toString(QUuid::WithoutBraces);
    AppLog::info("capture", "probe " + probe + " in window=“Secret” saved " + CurrentUser::homePath() +
                                "/Desktop/plan.png");
    const QStringList lines = AppLog::recentLines(200);
    ASSERT_FALSE(lines.isEmpty());
    static const QRegularExpression shape(
        R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} \[capture\] probe \S+ in window=<redacted> saved <path>$)");
    // The pattern is anchored at both ends, so the quoted title and the whole path, file name
    // included, must have been replaced.
    EXPECT_TRUE(shape.match(lines.last()).hasMatch()) << lines.last().toStdString();
    EXPECT_TRUE(lines.last().contains(probe));
    EXPECT_TRUE(AppLog::filePath().endsWith("/Glimso/Logs/glimso.log"));
}

TEST(AppLog, RecentLinesKeepCallOrder)
{
    const QString probe = QUuid::createUuid().toString(QUuid::WithoutBraces);
    for (int i = 0; i < 5; ++i)
        AppLog::info("app", QString("order %1 %2").arg(probe).arg(i));
    const QStringList lines = AppLog::recentLines(5);
    ASSERT_EQ(lines.size(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(lines[i].endsWith(QString("[app] order %1 %2").arg(probe).arg(i)))
            << lines[i].toStdString();
    EXPECT_TRUE(AppLog::recentLines(0).isEmpty());
}

} // namespace

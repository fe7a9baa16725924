/*
 * Checks how a glimso URL, given as a string or a QUrl, becomes a URLCommand, and how a command
 * prints itself. The table tests compare the parsed result with a command built by the factories,
 * or with nullopt where the URL is refused. A bad delay never refuses the URL in these rows; it
 * falls back to 0.
 */
#include "app/url_command.h"

#include <gtest/gtest.h>

using namespace glimso;

TEST(URLCommandTest, ParsesTheCommandWords)
{
    struct Case {
        const char* url;
        std::optional<URLCommand> expected;
    };
    // The command word may stand as host, as path or right after the scheme, in upper or lower
    // case, and leaving it out means a capture without delay. A foreign scheme, or none, gives
    // nullopt even if the word is known. A delay on scroll makes no difference to the result.
    const Case cases[] = {
        {"glimso://capture?delay=5", URLCommand::capture(5)},
        {"glimso://capture", URLCommand::capture(0)},
        {"glimso://", URLCommand::capture(0)},
        {"glimso:", URLCommand::capture(0)},
        {"glimso:///capture/", URLCommand::capture(0)},
        {"glimso://TEXT", URLCommand::text()},
        {"glimso://capture-text", URLCommand::text()},
        {"glimso:recapture", URLCommand::recapture()},
        {"glimso://capture-last", URLCommand::recapture()},
        {"glimso:scrolling", URLCommand::scroll()},
        {"glimso://scroll?delay=5", URLCommand::scroll()},
        {"glimso:capture?delay=7", URLCommand::capture(7)},
        {"GLIMSO://Capture", URLCommand::capture(0)},
        {"glimso://shot", std::nullopt},
        {"glimso://capture text", std::nullopt},
        {"http://capture", std::nullopt},
        {"https://glimso/capture", std::nullopt},
        {"file:///capture", std::nullopt},
        {"glimsox://capture", std::nullopt},
        {"capture-text", std::nullopt},
        {"capture-last", std::nullopt},
        {"", std::nullopt},
        {"://capture", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(URLCommand::parse(QString::fromUtf8(c.url)), c.expected) << c.url;
}

TEST(URLCommandTest, ReadsTheDelayAsAStrictIntegerClampedToAMinute)
{
    struct Case {
        const char* query;
        int expected;
    };
    // The first key spelled exactly "delay" decides, even if its value is bad: delay=abc&delay=9
    // gives 0, not 9. Escapes are decoded before the number is read, so %35 counts as 5, while %20
    // leaves a space that spoils it. The largest 64-bit value still parses and is clamped to 60; a
    // longer one overflows and gives 0.
    const Case cases[] = {
        {"delay=5", 5},          {"delay=60", 60},       {"delay=999", 60},
        {"delay=-4", 0},         {"delay=abc", 0},       {"delay=2.5", 0},
        {"delay=", 0},           {"delay", 0},           {"Delay=5", 0},
        {"DELAY=5", 0},          {"delay=%205", 0},      {"delay=5%20", 0},
        {"delay= 5", 0},         {"delay=+5", 5},        {"delay=007", 7},
        {"delay=%35", 5},        {"x=1&delay=3", 3},     {"delay=3&delay=9", 3},
        {"delay=abc&delay=9", 0}, {"Delay=9&delay=4", 4}, {"delay=5e1", 0},
        {"delay=99999999999999999999", 0}, {"delay=9223372036854775807", 60},
        {"delay=-9223372036854775808", 0}, {"delay=0x10", 0}, {"delay=\xd9\xa5", 0},
    };
    for (const auto& c : cases) {
        const QString url = QStringLiteral("glimso://capture?") + QString::fromUtf8(c.query);
        EXPECT_EQ(URLCommand::parse(url), URLCommand::capture(c.expected)) << c.query;
    }
}

TEST(URLCommandTest, AcceptsAQUrlDirectly)
{
    QUrl url;
    url.setScheme("glimso");
    url.setHost("capture");
    url.setQuery("delay=12");
    EXPECT_EQ(URLCommand::parse(url), URLCommand::capture(12));
    // A default QUrl has no scheme, so it is refused, unlike "glimso:", which means a plain
    // capture.
    EXPECT_EQ(URLCommand::parse(QUrl()), std::nullopt);
}

TEST(URLCommandTest, DescribesItselfForDryRuns)
{
    EXPECT_EQ(URLCommand::capture(5).describe(), "capture delay=5");
    EXPECT_EQ(URLCommand::capture().describe(), "capture delay=0");
    EXPECT_EQ(URLCommand::text().describe(), "text");
    EXPECT_EQ(URLCommand::recapture().describe(), "recapture");
    EXPECT_EQ(URLCommand::scroll().describe(), "scroll");
    // The factory clamps as well, so these two are equal commands.
    EXPECT_EQ(URLCommand::capture(999), URLCommand::capture(60));
}

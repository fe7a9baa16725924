/*
 * Table-driven tests for two text functions, one that adds a line to a log held under a byte cap
 * and one that returns the last lines of a text. Each row runs as a named test of its own and
 * compares the complete result, so a row also shows how its edge case is settled. Both work on
 * strings alone and no log file is involved.
 */
#include "diagnostics/rolling_log.h"

#include <gtest/gtest.h>

using glimso::RollingLog::appending;
using glimso::RollingLog::lastLines;

namespace {

struct AppendCase {
    const char* name;
    QString existing;
    QString line;
    // Counted in UTF-8 bytes. At zero or below, the old text goes but the new line still stays.
    qint64 cap;
    QString expected;
};

class RollingLogAppending : public testing::TestWithParam<AppendCase> {};

TEST_P(RollingLogAppending, TrimsWholeLines)
{
    const AppendCase& c = GetParam();
    // The new line is passed before the existing text, the reverse of the order in the row.
    EXPECT_EQ(appending(c.line, c.existing, c.cap).toStdString(), c.expected.toStdString());
}

const AppendCase appendCases[] = {
    {"UnderCap", "a\nb\n", "c", 100, "a\nb\nc\n"},
    {"ExactlyCap", "aaa\n", "bbb", 8, "aaa\nbbb\n"},
    {"EmptyExisting", "", "x", 100, "x\n"},
    // 20 bytes against a cap of 16: drop at least 8, i.e. two whole lines
    {"DropsOldestToThreeQuarters", "1111\n2222\n3333\n", "4444", 16, "3333\n4444\n"},
    {"NewLineLongerThanTarget", "aa\nbb\n", QString(20, u'x'), 16, QString(20, u'x') + u'\n'},
    // 10 bytes in 6 characters: the cap counts bytes
    {"CountsUtf8Bytes", "ééé\n", "é", 9, "é\n"},
    {"PartialLastLineKeptApart", "partial", "new", 100, "partial\nnew\n"},
    {"ZeroCap", "a\n", "b", 0, "b\n"},
    {"NegativeCap", "a\n", "b", -5, "b\n"},
};

// The empty first argument leaves the suite without a prefix. Row names become test names, so each
// must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(, RollingLogAppending, testing::ValuesIn(appendCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct LastLinesCase {
    const char* name;
    QString text;
    int count;
    QStringList expected;
};

class RollingLogLastLines : public testing::TestWithParam<LastLinesCase> {};

TEST_P(RollingLogLastLines, SkipsBlankLines)
{
    EXPECT_EQ(lastLines(GetParam().text, GetParam().count), GetParam().expected);
}

// Blank lines are dropped before counting: two lines of "a\nb\n\nc\n" are b and c, not the blank
// one and c.
const LastLinesCase lastLinesCases[] = {
    {"FewerThanAsked", "a\nb\n\nc\n", 200, {"a", "b", "c"}},
    {"LastOnes", "a\nb\n\nc\n", 2, {"b", "c"}},
    {"NoFinalLineFeed", "a\nb", 1, {"b"}},
    {"Zero", "a\nb\n", 0, {}},
    {"Negative", "a\nb\n", -1, {}},
    {"EmptyText", "", 5, {}},
    {"OnlyLineFeeds", "\n\n\n", 5, {}},
};

INSTANTIATE_TEST_SUITE_P(, RollingLogLastLines, testing::ValuesIn(lastLinesCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

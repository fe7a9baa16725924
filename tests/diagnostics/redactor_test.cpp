#include "diagnostics/redactor.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <thread>
#include <vector>

using glimso::Redactor::redact;

namespace {

struct RedactCase {
    // Becomes part of the test's name, so it must be unique in the table and made of letters and
    // digits.
    const char* name;
    QString text;
    QString userName;
    QString home;
    QString expected;
};

class RedactorCases : public testing::TestWithParam<RedactCase> {};

TEST_P(RedactorCases, Redacts)
{
    const RedactCase& c = GetParam();
    EXPECT_EQ(redact(c.text, c.userName, c.home).toStdString(), c.expected.toStdString());
}

const RedactCase redactCases[] = {
    {"HomePathBecomesPath", "saved /Users/demo/Desktop/plan.png", "demo", "/Users/demo",
     "saved <path>"},
    {"HomeWithTrailingSlash", "saved /home/demo/x/plan.png", "demo", "/home/demo/",
     "saved <path>"},
    // A path in a message is quoted or last: an unquoted one runs to the end, blanks and all.
    {"SiblingOfHomeStaysWholePath", "read /home/demo2/secret-plan", "xy", "/home/demo", "read <path>"},
    {"PathWithBlanksRunsToTheEnd",
     "the image is too large to edit: /home/alice/Secret Taxes 2025/salary-of-alicesecret", "alice",
     "/home/alice", "the image is too large to edit: <path>"},
    {"PathOutsideHomeWithBlanks", "cannot open /srv/My Files/plan b", "", "", "cannot open <path>"},
    {"ClosingBracketsAfterAPathStay", "(at /opt/my thing)]", "", "", "(at <path>)]"},
    {"KeyWithBarePathRunsToTheEnd", "path=/home/x/My Taxes/a b", "", "", "path=<redacted>"},
    {"KeyWithBareHomePath", "folder=~/Tax returns", "", "", "folder=<redacted>"},
    {"ServiceKeys", "token ghp_ABCDEFGHIJKLMNOPQRSTUVWX12 and sk_live_abcdefghijklmnop1234 used", "", "",
     "token <key> and <key> used"},
    {"CloudKeyId", "id AKIAABCDEFGHIJKLMNOP.", "", "", "id <key>."},
    {"KeyPrefixAloneStays", "desk-top ghp_short sk-", "", "", "desk-top ghp_short sk-"},
    {"BareHome", "cwd=/home/demo", "xy", "/home/demo", "cwd=~"},
    {"KeyKeepsItsCase", "Window=“Secret plan”", "", "", "Window=<redacted>"},
    {"KeyWithSingleQuotes", "name='my file' ok", "", "", "name=<redacted> ok"},
    {"KeyWithBareValue", "url=https://example.com/a?b=c next", "", "", "url=<redacted> next"},
    {"TypographicQuotes", "title “Quarterly plan”", "", "", "title “<redacted>”"},
    {"StraightQuotes", "said \"hello there\"", "", "", "said “<redacted>”"},
    {"TypographicSingleQuotes", "chose ‘Draft’", "", "", "chose “<redacted>”"},
    {"FileUrl", "open file:///tmp/a%20b now", "", "", "open <path> now"},
    {"TildePath", "in ~/Documents/notes", "", "", "in <path>"},
    {"PathAfterParenthesis", "(at /opt/thing)", "", "", "(at <path>)"},
    {"SlashInsideWordIsNoPath", "2880/1800 and a/b", "", "", "2880/1800 and a/b"},
    {"Email", "write to anna.smith@example.com soon", "", "", "write to <email> soon"},
    {"EmailBeforeUserName", "from anna@example.com", "anna", "", "from <email>"},
    {"FileName", "opened report.PDF", "", "", "opened <file>"},
    {"UnicodeFileName", "saved Übersicht_2024.xlsx", "", "", "saved <file>"},
    {"OtherExtensionKept", "loaded libfoo.so", "", "", "loaded libfoo.so"},
    {"TwoLetterUserKept", "ab and AB", "ab", "", "ab and AB"},
    {"ThreeLetterUserAnyCase", "bob, Bob and BOB", "bob", "", "<user>, <user> and <user>"},
    {"UserNameIsLiteral", "a.c abc", "a.c", "", "<user> abc"},
    {"LinesJoined", "one\ntwo\r\nthree", "", "", "one two  three"},
    {"RootHomeDoesNothing", "a/b", "", "/", "a/b"},
    {"EmptyHomeDoesNothing", "a/b", "", "", "a/b"},
    {"NothingToRedact", "done 2880x1800 px, file png, clipboard true", "demo", "/home/demo",
     "done 2880x1800 px, file png, clipboard true"},
    {"Empty", "", "demo", "/home/demo", ""},
    {"BrokenUtf16PassesThrough", QString(QChar(0xD800)) + "x\n" + QChar(0), "", "",
     QString(QChar(0xD800)) + "x " + QChar(0)},
};

// With the empty prefix a test is named by its case alone, as in RedactorCases.Redacts/BareHome.
INSTANTIATE_TEST_SUITE_P(, RedactorCases, testing::ValuesIn(redactCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct LengthCase {
    const char* name;
    QString text;
    QString expected;
};

class RedactorLength : public testing::TestWithParam<LengthCase> {};

TEST_P(RedactorLength, CutsAtFourHundredCharacters)
{
    EXPECT_EQ(redact(GetParam().text, "", ""), GetParam().expected);
}

// One character in two UTF-16 units. It must be defined before lengthCases, whose initializers use
// it.
const QString face = QString::fromUtf8("😀");

const LengthCase lengthCases[] = {
    {"Long", QString(1000, u'a'), QString(400, u'a') + u'…'},
    {"Exactly400", QString(400, u'a'), QString(400, u'a')},
    {"Only401", QString(401, u'a'), QString(400, u'a') + u'…'},
    // 401 characters in 403 UTF-16 units: the pair stays whole
    {"SurrogatePairs", QString(399, u'a') + face + face, QString(399, u'a') + face + u'…'},
    {"FourHundredEmoji", face.repeated(400), face.repeated(400)},
};

INSTANTIATE_TEST_SUITE_P(, RedactorLength, testing::ValuesIn(lengthCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Redactor, ConcurrentCallsAgree)
{
    const QString text = "mail demo@example.com for Demo in “Plan”, saved /home/demo/a.png";
    const QString expected = "mail <email> for <user> in “<redacted>”, saved <path>";
    std::vector<QString> results(8);
    std::vector<std::thread> threads;
    for (auto& result : results)
        threads.emplace_back([&] {
            for (int i = 0; i < 50; ++i)
                result = redact(text, "demo", "/home/demo");
        });
    for (auto& thread : threads)
        thread.join();
    for (const auto& result : results)
        EXPECT_EQ(result, expected);
}

} // namespace

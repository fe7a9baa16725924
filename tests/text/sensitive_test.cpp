#include "text/sensitive.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

using namespace glimso;
using Kind = Sensitive::Kind;
using Sensitive::Match;

namespace {

std::vector<Match> found(const QString& text) { return Sensitive::matches(text); }

Match m(Kind kind, qsizetype location, qsizetype length) { return {kind, location, length}; }

std::string describe(const std::vector<Match>& v)
{
    std::string s = "[";
    for (const Match& x : v)
        s += Sensitive::rawValue(x.kind).toStdString() + "@" + std::to_string(x.location) + "+" + std::to_string(x.length) + " ";
    return s + "]";
}

} // namespace

namespace glimso::Sensitive {
void PrintTo(const Match& m, std::ostream* os)
{
    *os << rawValue(m.kind).toStdString() << "@" << m.location << "+" << m.length;
}
} // namespace glimso::Sensitive

TEST(Sensitive, PartEdgeCases)
{
    struct Case {
        const char* name;
        QString text;
        std::vector<Match> expected;
    };
    const QString key40 = QStringLiteral("a1b2c3d4e5f6a7b8c9d0e1f2a3b4c5d6e7f8a9b0");
    const QString mixed30 = QStringLiteral("Ab3dEf6hIj9kLm2oPq5sTu8wXy1zAb");
    const QString alternating30 = QStringLiteral("a1b2c3d4e5f6g7h8i9j0k1l2m3n4o5");
    const QString token32 = QStringLiteral("k3j4h5g6f7d8s9a0q1w2e3r4t5y6u7i8");
    const std::vector<Case> cases = {
        {"mixed-case e-mail with a dot in the local part", "Mail Maria.Lopez@Example.ORG today",
         {m(Kind::email, 5, 23)}},
        {"a phone number in international form", "+1 (415) 555-0132", {m(Kind::phone, 0, 17)}},
        {"eight digits are too few", "Ref 12-34-56-78", {}},
        {"a date and a time are no phone number", "2024-05-17 1230", {}},
        {"a card number in groups is no phone number", "4242 4242 4242 4242", {}},
        {"a card number in one run is no key (no letter)", "4242424242424242", {}},
        {"en dashes are read as hyphens", QStringLiteral("555\u2013123\u20134567 x"), {m(Kind::phone, 0, 12)}},
        {"a 40-character lower-case token is a key", "token " + key40, {m(Kind::apiKey, 6, 40)}},
        {"a 30-character mixed-case token with a digit is a key", mixed30, {m(Kind::apiKey, 0, 30)}},
        {"a 30-character run of alternating lower case and digits is not", alternating30, {}},
        {"an e-mail whose local part is a token is one e-mail", token32 + "@mail.example.com",
         {m(Kind::email, 0, 49)}},
        {"results are ordered by position", "call +44 20 7946 0958 or bob@example.com",
         {m(Kind::phone, 5, 16), m(Kind::email, 25, 15)}},
        {"nothing in plain words", "The quick brown fox jumps over the lazy dog.", {}},
        {"empty", "", {}},
        {"fifteen digits are a phone", "+1 234 567 890 123 45", {m(Kind::phone, 0, 21)}},
        {"sixteen digits are not", "+1 234 567 890 123 456", {}},
        {"a time after the number stops it", "at 555 123 4567:30", {}},
        {"a phone preceded by a letter is not taken", "x5551234567", {}},
        {"no-break spaces count as spaces", QStringLiteral("+1\u00A0415\u00A0555\u00A00132"), {m(Kind::phone, 0, 15)}},
    };
    for (const Case& c : cases) EXPECT_EQ(found(c.text), c.expected) << c.name << ": " << describe(found(c.text));
}

TEST(Sensitive, ServiceKeys)
{
    struct Case {
        QString text;
        bool key;
    };
    const std::vector<Case> cases = {
        {"sk_live_4eC39HqLyjWDarjtT1zdp7dc", true},
        {"pk_test_TYooMQauvdEDq54NiTphI7jx", true},
        {"rk-prod-abcdefghijklmnop", true},
        {"sk-proj1234567890abcdefgh", true},   // no mode word
        {"sk_live_short", false},                // fewer than 16 after the prefix
        {"xk_live_4eC39HqLyjWDarjt", false},
        {"ghp_16C7e42F292c6912E7710c838347Ae178B4a", true},
        {"gho_abcdefghijklmnopqrst", true},
        {"ghx_abcdefghijklmnopqrst", false},
        {"github_pat_11ABCDEFG0abcdefghij_klmnop", true},
        {"AKIAIOSFODNN7EXAMPLE", true},
        {"AKIAIOSFODNN7EXAMPLEX", false}, // 21 characters: no boundary after 16
        {"xoxb-1234567890-abcdef", true},
        {"xoxz-1234567890-abcdef", false},
        {"AIzaSyDdI0hCZtE6vySjMm-WEfRq3CPzqKqqsHI", true},
        {"eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxMjM0NTY3ODkwIn0.dozjgNryP4J3jVmNHl0w5N_XgL0n3I9PlFUP0THsR8U", true},
        {"eyJhbGciOiJIUzI1NiJ9", false}, // one segment
    };
    for (const Case& c : cases) {
        const auto matches = found(QStringLiteral("key: ") + c.text + QStringLiteral(" end"));
        const bool isKey = matches.size() == 1 && matches[0].kind == Kind::apiKey && matches[0].location == 5
            && matches[0].length == c.text.size();
        EXPECT_EQ(isKey, c.key) << c.text.toStdString() << " " << describe(matches);
    }
    EXPECT_EQ(Sensitive::serviceKeyFormats().size(), 7u);
}

TEST(Sensitive, EarlierPatternsWin)
{
    // A key-looking run that is part of an e-mail address is only the e-mail.
    const QString text = QStringLiteral("ghp_abcdefghijklmnopqrstuvwx@example.com");
    EXPECT_EQ(found(text), std::vector<Match>{m(Kind::email, 0, text.size())});
    // A key with a digit run is not also a phone.
    EXPECT_EQ(found("AKIA1234567890123456"), std::vector<Match>{m(Kind::apiKey, 0, 20)});
}

TEST(Sensitive, NormalisationKeepsOffsets)
{
    const QString dashes = QStringLiteral("\u2010\u2011\u2012\u2013\u2014\u2212\u00A0\u2007\u202Fx");
    EXPECT_EQ(Sensitive::normalized(dashes), QStringLiteral("------   x"));
    EXPECT_EQ(Sensitive::normalized(dashes).size(), dashes.size());
}

TEST(Sensitive, OffsetsAreUtf16UnitsWhateverComesBefore)
{
    struct Case {
        const char* name;
        QString prefix;
    };
    const std::vector<Case> cases = {
        {"NUL", QString(QChar(0)) + QString(QChar(0))},
        {"unpaired high surrogate", QString(QChar(0xD800))},
        {"unpaired low surrogate", QString(QChar(0xDC00))},
        {"astral emoji", QStringLiteral("\U0001F600 ")},
        {"right-to-left", QStringLiteral("שלום عالم ")},
        {"combining marks", QStringLiteral("e\u0301\u0301 n\u0303 ")},
    };
    const QString mail = QStringLiteral("maria@example.org");
    for (const Case& c : cases) {
        const QString text = c.prefix + QStringLiteral(" ") + mail + QStringLiteral(" ") + c.prefix;
        EXPECT_EQ(found(text), std::vector<Match>{m(Kind::email, c.prefix.size() + 1, mail.size())}) << c.name;
    }
    // Digits of other scripts are numbers too (ICU's \d and numeric type).
    const QString arabicIndic = QStringLiteral("+\u0661\u0662\u0663 \u0664\u0665\u0666 \u0667\u0668\u0669\u0660");
    EXPECT_EQ(found(arabicIndic), std::vector<Match>{m(Kind::phone, 0, arabicIndic.size())});
}

TEST(Sensitive, LongLinesStayFast)
{
    struct Case {
        const char* name;
        QString text;
    };
    const std::vector<Case> cases = {
        {"letters", QString(100000, u'a')},
        {"letters with a trailing at sign", QString(100000, u'a') + u'@'},
        {"digits and spaces", QStringLiteral("1 ").repeated(50000)},
        {"a run of hyphenated words", QStringLiteral("a-").repeated(50000)},
        {"e-mail addresses", QStringLiteral("x@example.com ").repeated(7000)},
        {"dots", QString(100000, u'.')},
    };
    for (const Case& c : cases) {
        QElapsedTimer timer;
        timer.start();
        const auto result = found(c.text);
        EXPECT_LT(timer.elapsed(), 5000) << c.name;
        for (const Match& x : result) {
            EXPECT_GE(x.location, 0);
            EXPECT_LE(x.location + x.length, c.text.size());
        }
    }
    EXPECT_EQ(found(QStringLiteral("x@example.com ").repeated(7000)).size(), 7000u);
}

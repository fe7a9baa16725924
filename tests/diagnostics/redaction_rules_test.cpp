#include "diagnostics/redaction_rules.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <QStringList>

using namespace glimso;

namespace {

// The fast search must find exactly what ICU's own replace-all finds, rule by rule.
void expectSameAsIcu(const QString& text)
{
    // Rules are run one at a time on the original text, so a difference in one is not hidden by
    // the replacements of another.
    for (int rule = 0; rule < RedactionRules::count(); ++rule)
        EXPECT_EQ(RedactionRules::apply(rule, text).toStdString(),
                  RedactionRules::applyEverywhere(rule, text).toStdString())
            << "rule " << rule << " on " << text.toStdString();
}

TEST(RedactionRules, AgreeWithIcuOnTrickyTexts)
{
    const char* texts[] = {
        "", "=", ".", "@", "/", ":", "a.png", ".png", "x.png.png", "a.b.c.pdf", "14.05.09.png",
        "report.PDF,notes.txt;x", "file-name_2.JPEG-b.png", "a.pngx b.png", "name.png²x.png",
        "“plan.png” ‘x.key’", "Übersicht.xlsx", "ﬁle.pdf", "ſ.pdf", "😀a.png", "a😀.png",
        "mail a@b.co, b.c-d@e.example.org and @x.com and a@@b.cc", "x.y@z", "K@k.KK",
        "name=x title=“a b” window='c d' Folder=\"e f\" url=g filename=h path=i file=j",
        "xname=1 name==2 a=name=3 nameX=4 =name 5", "ﬁlename=a FILENAME=b", "😀name=x",
        "title=\"open", "name=“unterminated", "file:///a b", "FILE://x", "see /a and ~/b",
        "x=/a (y /b) [z /c] <w /d>, /e", "a/b", "~/", "/", "name=a.png", "a.png=name=b",
        "see /a b c)) ]", "path=/x y) z", "name=~/a b", "/ a", "ghp_ABCDEFGHIJKLMNOPQRSTUVWX12",
        "xoxb-1234567890 eyJabcdefghijk.abcdefghijkl.x AIza", "sk-" "ghp_",
    };
    for (const char* text : texts)
        expectSameAsIcu(QString::fromUtf8(text));
}

TEST(RedactionRules, AgreeWithIcuOnRandomTexts)
{
    QStringList pieces = {
        "a", "Z", "é", "K", "ſ", "ﬁ", "😀", "0", "9", "_", "-", ".", "@", "=", "/", "~", ":",
        " ", ",", ";", "(", ")", "[", "<", "\"", "'", "“", "”", "‘", "’", "%", "+", "²",
        "png", "PDF", "jpeg", "mp4", "com", "name", "title", "file", "filename", "url",
        "file://", "\u0301", "\u200d", "ghp_", "AKIA", "sk_", "xoxb-", "eyJ", "QQQQQQQQQQ",
    };
    // lone surrogate halves and NUL: broken text must not trip anything either
    pieces << QString(QChar(0xD83D)) << QString(QChar(0xDE00)) << QString(QChar(0));
    QRandomGenerator random(20250307); // fixed, so a failure repeats
    for (int i = 0; i < 3000; ++i) {
        QString text;
        const int length = int(random.bounded(1, 24));
        for (int j = 0; j < length; ++j)
            text += pieces[random.bounded(int(pieces.size()))];
        expectSameAsIcu(text);
        if (HasFailure())
            return;
    }
}

} // namespace

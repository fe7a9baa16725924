/*
 * Checks how a template becomes a file name: fields are expanded, unusable characters are
 * replaced, and the result is joined to its tail within a byte limit. Tables of input and expected
 * text carry most of the rules. A separate case runs both stages on a huge app name to show that
 * the identifier survives the cut.
 */
#include "core/file_naming.h"

#include <gtest/gtest.h>

#include <limits>

using namespace glimso;

namespace {
const QDateTime kMayDay(QDate(2024, 5, 1), QTime(9, 8, 7));
}

TEST(FileNaming, FormattedIDPadsTheMagnitudeAndKeepsTheSign)
{
    // Zero or negative digit counts add no padding. The last row is the smallest qint64: its
    // magnitude does not fit in a qint64, so simply negating it would overflow.
    const struct {
        qint64 n, digits;
        QString expected;
    } cases[] = {
        {7, 3, "007"},
        {1234, 3, "1234"},
        {-7, 3, "-007"},
        {0, 1, "0"},
        {5, 0, "5"},
        {5, -4, "5"},
        {0, 0, "0"},
        {-12, 1, "-12"},
        {std::numeric_limits<qint64>::min(), 1, "-9223372036854775808"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileNaming::formattedID(c.n, c.digits), c.expected) << c.n << " " << c.digits;
    // A wild digit count pads no wider than the largest number, so the number stays in the
    // name when it is cut to fit.
    EXPECT_EQ(FileNaming::formattedID(1, 1'000'000'000'000), "0000000000000000001");
    // The sign is added to the 19 digits and does not use one of them up.
    EXPECT_EQ(FileNaming::formattedID(-1, 300), "-0000000000000000001");
}

TEST(FileNaming, TemplateExpansion)
{
    // A default-constructed QLocale holds the current default, so it must be made before the next
    // line changes it. The EXPECT checks below do not return early, so the restore at the end is
    // reached after a mismatch too.
    const QLocale previous;
    QLocale::setDefault(QLocale::c());
    // A given id wins over nextID: 6 beats 5 in the second row. A missing app reads "Screen", and
    // a template of only spaces and tabs falls back to the default one. A leading dot gets an
    // underscore before it, and field names are case-sensitive, so {ID} stays as typed.
    const struct {
        QString text;
        std::optional<QString> app;
        std::optional<qint64> id;
        qint64 nextID, idDigits;
        QString expected;
    } cases[] = {
        {"{app} {id}", "Safari", std::nullopt, 5, 3, "Safari 005"},
        {"{app} {id}", "Safari", 6, 5, 3, "Safari 006"},
        {"Shot {date}", std::nullopt, std::nullopt, 1, 1, "Shot 2024-05-01"},
        {" \t \t", std::nullopt, std::nullopt, 1, 1, "Glimso 2024-05-01 at 09.08.07"},
        {"\t Shot {time}  ", std::nullopt, std::nullopt, 1, 1, "Shot 09.08.07"},
        {"a/b:c", std::nullopt, std::nullopt, 1, 1, "a-b.c"},
        {".{time}", std::nullopt, std::nullopt, 1, 1, "_.09.08.07"},
        {"{app}", "AC/DC Player", std::nullopt, 1, 1, "AC-DC Player"},
        {"{app}", "..", std::nullopt, 1, 1, "_.."},
        {"{app} {size}", std::nullopt, std::nullopt, 1, 1, "Screen 40x30"},
        {"{id}-{id}", std::nullopt, std::nullopt, 0, 3, "000-000"},
        {"{id}", std::nullopt, -7, 1, 3, "-007"},
        {"{id}", std::nullopt, std::nullopt, 0, 1, "0"},
        {"{ID} {App}", "x", std::nullopt, 1, 1, "{ID} {App}"},
        // Control characters (C0, DEL, C1), from the template or a window title, become "-".
        {"a\nb\rc", std::nullopt, std::nullopt, 1, 1, "a-b-c"},
        {"Shot\x1b[31m", std::nullopt, std::nullopt, 1, 1, "Shot-[31m"},
        {"x{app}", QString("tab\there") + QChar(0x7f) + QChar(0x85) + QChar(0x9f), std::nullopt, 1, 1, "xtab-here---"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileNaming::fileName({c.text, c.nextID, c.idDigits}, c.app, QSize(40, 30), c.id,
                                       kMayDay),
                  c.expected)
            << c.text.toStdString();
    QLocale::setDefault(previous);
}

TEST(FileNaming, AHugeAppNameLeavesRoomForTheIdentifier)
{
    const QString name = FileNaming::fileName({"{app} {id}", 5, 3}, QString(1000, u'x'),
                                              QSize(1, 1), std::nullopt, kMayDay);
    // Both the expanded name and the fitted one must still end in 005, so the shortening has to
    // come out of the app name.
    EXPECT_TRUE(name.endsWith(u" 005"));
    EXPECT_LE(FileNaming::fittedName(name, ".heic").toUtf8().size(), FileNaming::kNameMaxBytes);
    EXPECT_TRUE(FileNaming::fittedName(name, ".heic").endsWith(u" 005.heic"));
}

TEST(FileNaming, FittedNameIsOneSafeComponentWithinNameMax)
{
    const QString e = QString::fromUtf8("é"); // 2 bytes
    const QString flag = QString::fromUtf8("🇹🇷"); // two surrogate pairs, 8 bytes
    const QString accented = QString::fromUtf8("e\u0301"); // e + combining acute, 3 bytes
    // The tail counts towards the limit and is kept whole: 251 + 4 and 245 + 10 bytes both make
    // 255. Cuts fall between visible characters. For the accented letter, 83 * 3 + 4 = 253 bytes;
    // one more bare "e" would fit, but it would lose its accent. An empty or all-dots name gets an
    // underscore.
    const struct {
        QString name, tail, expected;
    } cases[] = {
        {"Shot", ".png", "Shot.png"},
        {"", ".png", "_.png"},
        {"", " (2).png", "_ (2).png"},
        {".", "", "_."},
        {"..", "", "_.."},
        {QStringLiteral("a") + QChar(u'\0') + "b", ".png", "a-b.png"},
        {QString(300, u'a'), ".png", QString(251, u'a') + ".png"},
        {QString(300, u'a'), " (12).heic", QString(245, u'a') + " (12).heic"},
        {e.repeated(200), ".png", e.repeated(125) + ".png"}, // 250 + 4 bytes
        {flag.repeated(40), ".png", flag.repeated(31) + ".png"}, // 248 + 4 bytes
        {accented.repeated(100), ".jpg", accented.repeated(83) + ".jpg"},
    };
    for (const auto& c : cases) {
        const QString fitted = FileNaming::fittedName(c.name, c.tail);
        EXPECT_EQ(fitted, c.expected) << c.name.left(20).toStdString();
        // Measured in UTF-8 bytes, since QString::size() counts UTF-16 units and would pass names
        // that are too long.
        EXPECT_LE(fitted.toUtf8().size(), FileNaming::kNameMaxBytes);
        EXPECT_FALSE(fitted.contains(u'/'));
    }
}

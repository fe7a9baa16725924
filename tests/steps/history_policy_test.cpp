/*
 * Checks the rules of the capture history on plain values, without reading or writing a file: how
 * a capture is named, which names count as entries, how dated files are ordered and how large a
 * thumbnail becomes. The functions are called on HistoryPolicy without an object, and the tests
 * share no state. Three of them run a table of inputs and expected results, so a new edge case
 * there is one more row.
 */
#include "steps/history_policy.h"

#include <QTimeZone>
#include <gtest/gtest.h>

using namespace glimso;

TEST(HistoryPolicy, FileNamesCountMillisecondsSince1970)
{
    // A time before 1970 keeps its minus sign, hence the two dashes in the last name.
    const std::pair<qint64, const char*> cases[] = {
        {0, "capture-0.png"}, {1741356309123, "capture-1741356309123.png"}, {-1500, "capture--1500.png"}};
    for (const auto& [ms, name] : cases)
        EXPECT_EQ(HistoryPolicy::fileName(QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC)), name);
}

TEST(HistoryPolicy, OnlyVisiblePngFilesAreEntries)
{
    const std::pair<const char*, bool> cases[] = {
        {"capture-1.png", true}, {"holiday.png", true}, {"capture-1.PNG", false}, {".capture-1.png", false},
        {"notes.txt", false},    {"capture-1.png.tmp", false}, {".png", false}, {"png", false}};
    for (const auto& [name, entry] : cases) EXPECT_EQ(HistoryPolicy::isEntryName(name), entry) << name;
}

TEST(HistoryPolicy, SortedIsNewestFirstStableAndUndatedLast)
{
    const auto at = [](qint64 s) { return std::optional(QDateTime::fromSecsSinceEpoch(s, Qt::UTC)); };
    const QList<HistoryPolicy::DatedFile> files = {
        {"undated-a", std::nullopt}, {"old", at(100)}, {"same-1", at(200)}, {"new", at(300)},
        {"same-2", at(200)},         {"undated-b", std::nullopt}};
    QStringList order;
    for (const auto& f : HistoryPolicy::sorted(files)) order << f.path;
    EXPECT_EQ(order, (QStringList{"new", "same-1", "same-2", "old", "undated-a", "undated-b"}));
}

TEST(HistoryPolicy, ThumbnailsAre36PointsHighAndClampedInWidth)
{
    // 1920 x 1080 gives 36 * 1920 / 1080 = 64.
    const std::pair<QSizeF, QSizeF> cases[] = {
        {{1920, 1080}, {64, 36}}, {{8000, 100}, {120, 36}}, {{100, 8000}, {20, 36}},
        {{72, 36}, {72, 36}},     {{3, 1}, {108, 36}}, // a height of 1 or less is not divided by
        {{5, 0.5}, {120, 36}}};
    for (const auto& [image, thumbnail] : cases)
        EXPECT_EQ(HistoryPolicy::thumbnailSize(image), thumbnail) << image.width() << "x" << image.height();
}

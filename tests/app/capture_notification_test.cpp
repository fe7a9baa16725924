// What the notification after a capture says, for each kind of capture and each server.
#include "app/capture_notification.h"

#include <gtest/gtest.h>

using namespace glimso;

namespace {

// One solid colour, so a pixel read after scaling still has a known value.
QImage picture(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::darkGreen);
    return image;
}

// An empty file means the capture was not saved. A text notice gets no picture, which the first
// test relies on when it expects a null image for that kind only.
CaptureNotice notice(CaptureNotice::Kind kind, std::optional<QString> file, bool copied, QString text = {})
{
    CaptureNotice n;
    n.kind = kind;
    if (kind != CaptureNotice::Kind::text) n.image = picture(400, 300);
    n.file = std::move(file);
    n.copied = copied;
    n.text = std::move(text);
    return n;
}

} // namespace

TEST(CaptureNotification, SaysWhatHappenedAndNamesTheFileOrTheText)
{
    using K = CaptureNotice::Kind;
    // What the server says it can do. Without "body-markup" here, bodies stay unescaped.
    const QStringList actions{"actions", "body"};
    // The body is the bare file name if there is a file, the picture's size if there is none, and
    // for text its first line with the blanks around it removed.
    const struct {
        CaptureNotice notice;
        const char* summary;
        const char* body;
        bool hasActions;
    } rows[] = {
        {notice(K::image, "/home/a/Shots/Glimso 1.png", true), "Capture saved and copied", "Glimso 1.png", true},
        {notice(K::image, "/home/a/Shots/Glimso 1.png", false), "Capture saved", "Glimso 1.png", true},
        {notice(K::image, std::nullopt, true), "Capture copied to the clipboard", "400 × 300 pixels", false},
        {notice(K::step, "/s/Glimso Steps/Step 03.png", true), "Step recorded", "Step 03.png", true},
        {notice(K::text, std::nullopt, true, "\n  First line  \nsecond"), "Text copied to the clipboard", "First line",
         false},
    };
    for (const auto& row : rows) {
        const auto n = CaptureNotification::content(row.notice, actions);
        SCOPED_TRACE(row.summary);
        EXPECT_EQ(n.summary, QString::fromUtf8(row.summary));
        EXPECT_EQ(n.body, QString::fromUtf8(row.body));
        // The third row has neither a file nor a history copy, so there is nothing for an action
        // to open.
        EXPECT_EQ(!n.actions.isEmpty(), row.hasActions);
        EXPECT_EQ(n.image.isNull(), row.notice.kind == K::text);
    }
}

TEST(CaptureNotification, ActionsOnlyWhereTheServerOffersThemAndOnTheHistoryCopyWithoutAFile)
{
    CaptureNotice copied = notice(CaptureNotice::Kind::image, std::nullopt, true);
    // With no saved file, the history copy is what the actions work on, and actionFile() returns
    // it.
    copied.copy = "/data/Glimso/History/capture-1.png";
    const auto n = CaptureNotification::content(copied, {"actions"});
    // Stops here on a wrong count, since the lines below index the list.
    ASSERT_EQ(n.actions.size(), 4);
    // Notification servers invoke "default" when the notification itself is clicked, so a click
    // does the same as the Edit button.
    EXPECT_EQ(n.actions[0], (std::pair<QString, QString>{"default", "Edit"}));
    EXPECT_EQ(n.actions[1], (std::pair<QString, QString>{"open", "Open"}));
    EXPECT_EQ(n.actions[2], (std::pair<QString, QString>{"edit", "Edit"}));
    EXPECT_EQ(n.actions[3], (std::pair<QString, QString>{"show", "Show in Folder"}));
    EXPECT_EQ(CaptureNotification::actionFile(copied), copied.copy);
    EXPECT_TRUE(CaptureNotification::content(copied, {"body"}).actions.isEmpty());
    EXPECT_EQ(CaptureNotification::actionFile(notice(CaptureNotice::Kind::text, std::nullopt, true, "x")), std::nullopt);
}

TEST(CaptureNotification, MarkupIsEscapedOnlyForAServerThatReadsIt)
{
    const CaptureNotice n = notice(CaptureNotice::Kind::text, std::nullopt, true, "a < b & c");
    // The ampersand has to be replaced before the angle bracket: the other way round, "&lt;" would
    // turn into "&amp;lt;".
    EXPECT_EQ(CaptureNotification::content(n, {"body", "body-markup"}).body, "a &lt; b &amp; c");
    EXPECT_EQ(CaptureNotification::content(n, {"body"}).body, "a < b & c");
}

TEST(CaptureNotification, TheThumbnailIsSmallAndKeepsTheProportions)
{
    // The picture is fitted into 256 by 256 and never enlarged. For 400 × 300 the height is 300 *
    // 256 / 400 = 192; for 100 × 2000 the width is 12.8, cut to 12; 200 × 100 already fits.
    const struct {
        QSize capture, thumbnail;
    } rows[] = {
        {{400, 300}, {256, 192}}, {{5120, 2880}, {256, 144}}, {{100, 2000}, {12, 256}}, {{200, 100}, {200, 100}}};
    for (const auto& row : rows) {
        CaptureNotice n = notice(CaptureNotice::Kind::image, "/a.png", false);
        n.image = picture(row.capture.width(), row.capture.height());
        const QImage thumbnail = CaptureNotification::content(n, {}).image;
        EXPECT_EQ(thumbnail.size(), row.thumbnail) << row.capture.width() << "x" << row.capture.height();
        EXPECT_EQ(thumbnail.pixelColor(thumbnail.width() / 2, thumbnail.height() / 2), QColor(Qt::darkGreen));
    }
}

TEST(CaptureNotification, TheFirstLineIsTheFirstNonBlankOneCutShort)
{
    EXPECT_EQ(CaptureNotification::firstLine("\n\n   \n\tHello\nWorld"), "Hello");
    EXPECT_EQ(CaptureNotification::firstLine(""), "");
    const QString longLine(300, u'x');
    const QString cut = CaptureNotification::firstLine(longLine);
    // The extra character is the ellipsis put after the kTextLength characters that are kept.
    EXPECT_EQ(cut.size(), CaptureNotification::kTextLength + 1);
    EXPECT_TRUE(cut.endsWith(QChar(0x2026)));
}

#include "diagnostics/feedback.h"

#include <QUrlQuery>
#include <gtest/gtest.h>

using namespace glimso;

TEST(Feedback, MailtoLinksKeepEveryCharacterAndCutTheBody)
{
    const QString body = QStringLiteral("a & b = c + d # e? ü\n") + QString(7000, u'x');
    const QUrl url = Feedback::mailtoUrl("support@glimso.org", "Glimso 0.1.0: problem report", body);
    ASSERT_TRUE(url.isValid());
    EXPECT_EQ(url.scheme(), "mailto");
    EXPECT_EQ(url.path(), "support@glimso.org");
    const QUrlQuery query(url);
    EXPECT_EQ(query.queryItemValue("subject", QUrl::FullyDecoded), "Glimso 0.1.0: problem report");
    EXPECT_EQ(query.queryItemValue("body", QUrl::FullyDecoded), body.left(Feedback::kMailtoBodyLimit));
}

// A problem report: written for attaching and handed to the mail program; without one,
// a mailto: link, the report shown to attach by hand; a suggestion carries no report file.

#include "diagnostics/feedback.h"

#include "platform/fake/fake_mail_composer.h"
#include "platform/file_viewer.h"

#include <QFile>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <gtest/gtest.h>

using namespace glimso;

namespace {
struct RecordingViewer : FileViewer {
    QStringList revealed;
    void reveal(const QString& file) override { revealed << file; }
    void openFolder(const QString&) override {}
};
} // namespace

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
TEST(Feedback, DraftsGoToTheMailProgramElseToAMailtoLink)
{
    QTemporaryDir folder;
    FakeMailComposer mail;
    RecordingViewer files;
    Feedback::Composed c = Feedback::compose(ReportKind::problem, std::nullopt, mail, &files, folder.path());
    EXPECT_EQ(c.way, Feedback::Composed::Way::draft);
    ASSERT_EQ(mail.drafts.size(), 1);
    EXPECT_EQ(mail.drafts[0].to, Feedback::supportAddress());
    EXPECT_TRUE(mail.drafts[0].subject.endsWith(": problem report"));
    EXPECT_TRUE(mail.drafts[0].body.contains("----\nGlimso problem report\n"));
    EXPECT_EQ(mail.drafts[0].attachment, folder.filePath("Glimso-report.txt"));
    QFile report(c.reportFile);
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    EXPECT_TRUE(report.readAll().startsWith("Glimso problem report\n"));
    EXPECT_TRUE(files.revealed.isEmpty());

    mail.composes = false;
    c = Feedback::compose(ReportKind::crash, CrashSummary{}, mail, &files, folder.path());
    EXPECT_EQ(c.way, Feedback::Composed::Way::mailto);
    ASSERT_EQ(mail.mailtos.size(), 1);
    EXPECT_EQ(files.revealed, QStringList{c.reportFile});

    mail.opensMailto = false;
    c = Feedback::compose(ReportKind::suggestion, std::nullopt, mail, &files, folder.path());
    EXPECT_EQ(c.way, Feedback::Composed::Way::failed);
    EXPECT_TRUE(c.reportFile.isEmpty());
    EXPECT_EQ(mail.drafts.last().attachment, QString());
}

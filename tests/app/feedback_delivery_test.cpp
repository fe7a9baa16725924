/*
 * Checks the ways a report can leave the program, tried in turn: a draft in the mail program, then
 * a mailto link, then failure. The same fake composer is used throughout and loses one ability
 * after the other, so its records add up over the three calls.
 */
#include "app/feedback_delivery.h"

#include "platform/fake/fake_mail_composer.h"
#include "platform/file_viewer.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace glimso;

namespace {
// Only remembers which files it was asked to show, so no file manager opens.
struct RecordingViewer : FileViewer {
    QStringList revealed;
    void reveal(const QString& file) override { revealed << file; }
    void openFolder(const QString&) override {}
};
} // namespace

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
    // The draft carries the report as an attachment, so there is no need to show the file.
    EXPECT_TRUE(files.revealed.isEmpty());

    mail.composes = false;
    c = Feedback::compose(ReportKind::crash, CrashSummary{}, mail, &files, folder.path());
    EXPECT_EQ(c.way, Feedback::Composed::Way::mailto);
    ASSERT_EQ(mail.mailtos.size(), 1);
    // A mailto link cannot carry an attachment, so the file is shown for the user to attach.
    EXPECT_EQ(files.revealed, QStringList{c.reportFile});

    // composes is still false, so now neither way is left.
    mail.opensMailto = false;
    c = Feedback::compose(ReportKind::suggestion, std::nullopt, mail, &files, folder.path());
    EXPECT_EQ(c.way, Feedback::Composed::Way::failed);
    EXPECT_TRUE(c.reportFile.isEmpty());
    // The first draft had an attachment, so this is a later one: a suggestion is tried without a
    // report file.
    EXPECT_EQ(mail.drafts.last().attachment, QString());
}

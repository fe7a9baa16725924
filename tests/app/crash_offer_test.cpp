/*
 * Checks how a crash report is found in a folder and how it is then offered, from report files on
 * disk to a mail draft. The first two tests call the search directly on temporary folders; the
 * last one drives the delegate and looks at the alert and the fake mail composer behind it. The
 * search compares modification times with a start time, so the reports get chosen times instead of
 * those at which they happen to be written. In the last test events must be pumped after the
 * click, because the draft and the closing of the alert are waited for.
 */
#include "app_delegate_test_support.h"
#include "core/build_info.h"
#include "core/fifo_test_support.h"
#include "diagnostics/crash_reporter.h"
#include "platform/fake/fake_mail_composer.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace glimso;

namespace {

// Writes a header line with the bundle identifier, then the crash itself as a second JSON object.
// A failed ASSERT leaves only this helper; the calling test goes on.
void writeReport(const QString& path, const QByteArray& bundleID, const QDateTime& changed)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"app_name":"Glimso","bundleID":")" + bundleID + R"("})" "\n"
               R"({"exception":{"type":"EXC_CRASH","signal":"SIGSEGV"},"threads":[{"frames":[]}]})");
    file.close();
    // ReadWrite keeps the text just written, where WriteOnly alone would truncate it. The file
    // must be open for its time to be set, and closing it first keeps a late flush from changing
    // that time again.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(changed, QFileDevice::FileModificationTime));
}

QMessageBox* shownAlert()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) return box;
    // Null also tells the last test that the alert has closed.
    return nullptr;
}

} // namespace

TEST(CrashReporter, TheNewestReportOfGlimsoChangedSinceTheLastStart)
{
    QTemporaryDir dir;
    const QDateTime since = QDateTime::currentDateTime().addSecs(-100);
    writeReport(dir.filePath("Glimso-a.ips"), "org.glimso.Glimso", since.addSecs(10));
    writeReport(dir.filePath("Glimso-b.ips"), "org.glimso.Glimso", since.addSecs(20));
    writeReport(dir.filePath("Glimso-c.ips"), "org.other.Glimso", since.addSecs(30)); // another program's
    writeReport(dir.filePath("Glimso-d.txt"), "org.glimso.Glimso", since.addSecs(40));
    writeReport(dir.filePath("Other-e.ips"), "org.glimso.Glimso", since.addSecs(50));
    writeReport(dir.filePath("Glimso-f.ips"), "org.glimso.Glimso", since); // not strictly later
    EXPECT_EQ(CrashReporter::newestReport(dir.path(), since, "org.glimso.Glimso"), dir.filePath("Glimso-b.ips"));
    // With the bound at +25 s, a (+10) and b (+20) are too old, while c, d and e are later but
    // still ruled out by their identifier, suffix or prefix.
    EXPECT_EQ(CrashReporter::newestReport(dir.path(), since.addSecs(25), "org.glimso.Glimso"), std::nullopt);
    EXPECT_EQ(CrashReporter::newestReport(dir.filePath("missing"), since, "org.glimso.Glimso"), std::nullopt);
}

// A FIFO among the reports, here behind a link with a report's name, is passed by unread.
TEST(CrashReporter, AReportThatIsAFifoIsNeverWaitedOn)
{
    QTemporaryDir dir;
    const QDateTime since = QDateTime::currentDateTime().addSecs(-100);
    writeReport(dir.filePath("Glimso-a.ips"), "org.glimso.Glimso", since.addSecs(10));
    const QString fifo = dir.filePath("fifo");
    ASSERT_TRUE(test::makeFifo(fifo));
    // The FIFO was made just now, about 100 s after the bound, so by time alone it would win over
    // the report at +10 s.
    ASSERT_TRUE(QFile::link(fifo, dir.filePath("Glimso-z.ips")));
    std::optional<QString> newest;
    const bool waited = test::waitsOnFifo(
        {fifo}, [&] { newest = CrashReporter::newestReport(dir.path(), since, "org.glimso.Glimso"); });
    EXPECT_FALSE(waited) << "the FIFO was opened and waited on";
    EXPECT_EQ(newest, dir.filePath("Glimso-a.ips"));
}

// A crash report is offered once: "Send Report…" opens a draft with the crash's details,
// and the same report is never offered again.
TEST(CrashReporter, AReportIsOfferedOnceAndSentAsADraft)
{
    Controller c;
    QTemporaryDir reports;
    c.delegate.setCrashReportFolder(reports.path());
    const QDateTime since = QDateTime::currentDateTime().addSecs(-60);
    writeReport(reports.filePath("Glimso-2026-12-16-100000.ips"), build::bundleIdentifier, since.addSecs(5));

    c.delegate.offerCrashReport(since);
    QMessageBox* box = shownAlert();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text(), "Glimso quit unexpectedly");
    EXPECT_TRUE(box->informativeText().contains("never contains screenshots"));
    c.delegate.offerCrashReport(since); // while asking: no second alert
    auto* send = qobject_cast<QPushButton*>(box->defaultButton());
    ASSERT_TRUE(send);
    EXPECT_EQ(send->text(), "Send Report…");
    send->click();
    auto& mail = static_cast<FakeMailComposer&>(*c.platform->mail);
    ASSERT_TRUE(pumpUntil([&] { return !mail.drafts.isEmpty(); }, 5000));
    EXPECT_TRUE(mail.drafts[0].subject.endsWith(": crash report"));
    EXPECT_TRUE(mail.drafts[0].body.contains("== Crash ==\nException: EXC_CRASH (SIGSEGV)"));

    pumpUntil([] { return !shownAlert(); }, 2000);
    // The same bound as before, so the report's time still qualifies and only the earlier offer
    // can hold the alert back.
    c.delegate.offerCrashReport(since);
    EXPECT_FALSE(shownAlert()) << "offered once only";
}

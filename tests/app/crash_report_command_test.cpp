/*
 * Runs the crash report command on files in a temporary folder and checks its exit code, its
 * output and its error text. A report goes in as two JSON lines and comes out as a readable
 * section, in which control characters taken from the report must appear as visible escapes. The
 * last test checks that escaping by itself, through CommandLine::printable.
 */
#include "app/command_line.h"
#include "app/crash_report_command.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace glimso;

namespace {

struct Outcome {
    int code = -1;
    QString out, err;
};

Outcome crashReport(const QStringList& args)
{
    Outcome r;
    QTextStream out(&r.out), err(&r.err);
    r.code = runCrashReportCommand(args, out, err);
    return r;
}

} // namespace

TEST(CrashReportCommand, PrintsTheCrashSectionOrSaysWhyNot)
{
    QTemporaryDir dir;
    const QString report = dir.filePath("Glimso-1.ips");
    const QString other = dir.filePath("notes.ips");
    for (const auto& [path, text] : {std::pair{report, QByteArray(R"({"app_name":"Glimso"})"
                                                                 "\n"
                                                                 R"({"exception":{"type":"SIGSEGV"},"threads":[{"frames":[{"imageOffset":8}]}]})")},
                                     std::pair{other, QByteArray("no report here\n")}}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    const Outcome ok = crashReport({report});
    EXPECT_EQ(ok.code, 0);
    EXPECT_EQ(ok.out, "== Crash ==\nException: SIGSEGV\nCrashed thread 0:\n0   ???                          + 8\n");

    const Outcome notReport = crashReport({other});
    EXPECT_EQ(notReport.code, 1);
    EXPECT_TRUE(notReport.err.contains("not a crash report")) << notReport.err.toStdString();
    EXPECT_TRUE(notReport.out.isEmpty());

    // Code 2 stands for a file that can't be read or a number of arguments other than one; code 1
    // above is for a file that was read but holds no report.
    EXPECT_EQ(crashReport({dir.filePath("missing.ips")}).code, 2);
    EXPECT_EQ(crashReport({}).code, 2);
    EXPECT_EQ(crashReport({report, other}).code, 2);
}

// What a report holds never reaches the terminal as control characters.
TEST(CrashReportCommand, ControlCharactersArePrintedEscaped)
{
    QTemporaryDir dir;
    const QString report = dir.filePath("Glimso-2.ips");
    QFile file(report);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"app_name":"Glimso"})"
               "\n"
               R"({"exception":{"type":"SIG\u001b[2J\u0007\u0000X"},"threads":[{"queue":"q\r\u009bz","frames":[]}]})");
    file.close();
    const Outcome r = crashReport({report});
    EXPECT_EQ(r.code, 0);
    for (const QChar c : r.out)
        EXPECT_TRUE(c == u'\n' || (c.unicode() >= 0x20 && c.unicode() != 0x7f && !(c.unicode() >= 0x80 && c.unicode() <= 0x9f)))
            << "control character " << int(c.unicode()) << " in " << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(R"(Exception: SIG\x1b[2J\x07\x00X)")) << r.out.toStdString();
}

TEST(CommandLinePrintable, EscapesControlCharactersOnly)
{
    // The tab stays, but the line feed is escaped. 0x9b and 0 are added as QChars because a lone
    // 0x9b byte is not valid UTF-8 and a zero would end the C string.
    EXPECT_EQ(CommandLine::printable(QString::fromUtf8("a\tb\r\n\x1b\x7f") + QChar(0x9b) + QChar(0) + QString::fromUtf8("é😀")),
              QString::fromUtf8("a\tb\\r\\n\\x1b\\x7f\\x9b\\x00é😀"));
}

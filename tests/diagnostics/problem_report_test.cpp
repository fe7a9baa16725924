/*
 * Compares the texts of a problem report: its subject, the head describing the app and computer,
 * the optional crash section, the log, and the note the user writes into. The expected strings
 * spell out the wording and blank lines, so a change to either has to be made here too. The user
 * name and home folder are fixed, which makes the redaction repeatable on any machine.
 */
#include "diagnostics/problem_report.h"

#include <gtest/gtest.h>

using namespace glimso;

namespace {
const ReportEnvironment kEnv{"0.1.0", "7", "Debian GNU/Linux 12 (bookworm) (6.1.0-18-amd64)", "ThinkPad X1", "x86_64"};
QString text(ReportKind kind, const std::optional<CrashSummary>& crash, const QStringList& log)
{
    return ProblemReport::text(kind, kEnv, crash, log, "ada", "/home/ada");
}
} // namespace

TEST(ProblemReport, SubjectsAndHeads)
{
    EXPECT_EQ(ProblemReport::subject(ReportKind::crash, "0.1.0"), "Glimso 0.1.0: crash report");
    EXPECT_EQ(ProblemReport::subject(ReportKind::problem, "0.1.0"), "Glimso 0.1.0: problem report");
    EXPECT_EQ(ProblemReport::subject(ReportKind::suggestion, "0.1.0"), "Glimso 0.1.0: feature suggestion");
    // A suggestion is the head alone: no crash section, no log.
    EXPECT_EQ(text(ReportKind::suggestion, CrashSummary{}, {"a log line"}),
              "Glimso feature suggestion\nApp: Glimso 0.1.0 (7)\n"
              "System: Debian GNU/Linux 12 (bookworm) (6.1.0-18-amd64)\nComputer: ThinkPad X1 (x86_64)\n");
}

TEST(ProblemReport, ProblemsAndCrashesCarryTheLogScrubbedAgain)
{
    // An empty log still gets its heading, with a placeholder below it, and without a crash the
    // crash section is left out entirely.
    const QString problem = text(ReportKind::problem, std::nullopt, {});
    EXPECT_TRUE(problem.endsWith("\n\n== Recent Glimso log (redacted: no file names, paths or window titles) ==\n"
                                 "(no log lines)\n"))
        << problem.toStdString();
    EXPECT_FALSE(problem.contains("== Crash =="));

    // Only two fields are set, so the section shrinks to the exception and the thread line,
    // followed directly by the log heading.
    CrashSummary crash;
    crash.exception = "EXC_CRASH (SIGSEGV)";
    crash.crashedThread = "0";
    // The file name contains a space, so the check below also covers the part of the path before
    // it.
    const QString report = text(ReportKind::crash, crash, {"[capture] saved /home/ada/Pictures/Payslip May.png"});
    EXPECT_TRUE(report.contains("\n\n== Crash ==\nException: EXC_CRASH (SIGSEGV)\nCrashed thread 0:\n\n== Recent"))
        << report.toStdString();
    EXPECT_FALSE(report.contains("Payslip")) << report.toStdString();
    EXPECT_FALSE(report.contains("/home/ada")) << report.toStdString();
}

TEST(Feedback, NotesAskForTheUsersWordsAndLeaveRoom)
{
    const QString crash = Feedback::note(ReportKind::crash);
    EXPECT_TRUE(crash.startsWith("Glimso quit unexpectedly.\n\nThe details below were made on your computer"));
    EXPECT_TRUE(crash.endsWith("What were you doing when it happened? (optional)\n\n\n"));
    EXPECT_TRUE(Feedback::note(ReportKind::problem).startsWith("Please describe the problem:"));
    EXPECT_EQ(Feedback::note(ReportKind::suggestion),
              "What would you like Glimso to do? A short example of where you would use it helps a lot.\n\n\n");
    // The note comes first, then a line of four dashes, then the report unchanged.
    EXPECT_EQ(Feedback::body(ReportKind::suggestion, "R\n"), Feedback::note(ReportKind::suggestion) + "----\nR\n");
}

/*
 * Prints the crash section of one report file. The file is read up to a size limit, parsed into a
 * summary, and the summary's lines are written out one by one.
 */
#include "app/crash_report_command.h"

#include "app/command_line.h"
#include "core/regular_file.h"
#include "diagnostics/crash_summary.h"

namespace glimso {

namespace {
// Reports are tens of kilobytes; anything far beyond is not one, and is not read whole.
constexpr qint64 kMaxReportBytes = 64 * 1024 * 1024;
} // namespace

int runCrashReportCommand(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    // An argument with leading dashes is taken for a mistyped option, not for a file name.
    if (arguments.size() != 1 || arguments.first().startsWith(u"--"))
        return CommandLine::usage(err, QStringLiteral("crash-report takes one .ips file"));
    const RegularFile::Read report = RegularFile::read(arguments.first(), kMaxReportBytes);
    if (!report) {
        err << "glimso: cannot read " << arguments.first() << ": " << report.error << "\n";
        return CommandLine::exitUsage;
    }
    const auto summary = CrashSummary::parse(QString::fromUtf8(*report.bytes));
    if (!summary) {
        err << "glimso: not a crash report: " << arguments.first() << "\n";
        return CommandLine::exitFailure;
    }
    // These lines hold text from the report, so control characters are escaped; the line breaks
    // are added outside printable(), which would escape them as well.
    for (const QString& line : summary->reportSection()) out << CommandLine::printable(line) << "\n";
    return CommandLine::exitOk;
}

} // namespace glimso

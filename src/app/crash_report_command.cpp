#include "app/crash_report_command.h"

#include "app/command_line.h"
#include "diagnostics/crash_summary.h"

#include <QFile>

namespace glimso {

namespace {
// Reports are tens of kilobytes; anything far beyond is not one, and is not read whole.
constexpr qint64 kMaxReportBytes = 64 * 1024 * 1024;
} // namespace

int runCrashReportCommand(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    if (arguments.size() != 1 || arguments.first().startsWith(u"--"))
        return CommandLine::usage(err, QStringLiteral("crash-report takes one .ips file"));
    QFile file(arguments.first());
    if (!file.open(QIODevice::ReadOnly)) {
        err << "glimso: cannot read " << arguments.first() << ": " << file.errorString() << "\n";
        return CommandLine::exitUsage;
    }
    const auto summary = CrashSummary::parse(QString::fromUtf8(file.read(kMaxReportBytes)));
    if (!summary) {
        err << "glimso: not a crash report: " << arguments.first() << "\n";
        return CommandLine::exitFailure;
    }
    for (const QString& line : summary->reportSection()) out << CommandLine::printable(line) << "\n";
    return CommandLine::exitOk;
}

} // namespace glimso

#pragma once

#include <QStringList>
#include <QTextStream>

namespace glimso {

// `glimso crash-report FILE`: the crash section a problem report would hold for that
// `.ips` report ("== Crash ==" and the lines after it). Exit 1 when the file does not read
// as a report, 2 for a wrong call or an unreadable file.
int runCrashReportCommand(const QStringList& arguments, QTextStream& out, QTextStream& err);

} // namespace glimso

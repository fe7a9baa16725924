#pragma once

#include "diagnostics/crash_record.h"

#include <QString>
#include <optional>

namespace glimso {

// Glimso's own crash reports (Linux keeps none for it): a handler for SIGSEGV, SIGBUS,
// SIGILL, SIGFPE and SIGABRT, on a stack of its own, writes a CrashRecord to a file opened
// in advance, then lets the signal take its default course (exit status and core dump as
// the system expects). An uncaught C++ exception leaves its message in the record. The
// next start turns the record into `Glimso-<time>.ips` in the reports folder.
namespace CrashHandler {

// $XDG_DATA_HOME/Glimso/CrashReports; empty when there is no data folder.
QString reportFolder();

// Turns the record a crashed run left in `folder` into a report there (the record is
// removed); returns the report's path, or nothing when the last run did not crash or its
// record was cut short.
std::optional<QString> collect(const QString& folder, const CrashRecord::Identity& identity);

// Arms the handler for this run, its record in `folder`. Once per process, early, after
// `collect`. False when the record cannot be opened (crashes then go unrecorded).
bool arm(const QString& folder);

// The identity of this build and system, for the report's header.
CrashRecord::Identity identity();

} // namespace CrashHandler
} // namespace glimso

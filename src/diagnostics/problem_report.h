#pragma once

#include "diagnostics/crash_summary.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace glimso {

// What is being reported.
enum class ReportKind { crash, problem, suggestion };

// The application, system and machine a report describes.
struct ReportEnvironment {
    QString appVersion;
    QString build;
    QString osVersion; // the system's name and its kernel release
    QString model;     // the machine's product name, "Computer" when unreadable
    QString arch;

    static ReportEnvironment current();
};

// The plain-text report of a problem, a crash or a suggestion, and its e-mail subject.
// Pure apart from the redaction rules; every log line is scrubbed again.
namespace ProblemReport {

QString subject(ReportKind kind, const QString& appVersion);
QString text(ReportKind kind, const ReportEnvironment& env, const std::optional<CrashSummary>& crash,
             const QStringList& logLines, const QString& userName, const QString& home);

// The report's kind as the log and the command line name it: "crash", "problem", "feature".
QString logName(ReportKind kind);

} // namespace ProblemReport

namespace Feedback {

// The draft's opening, asking for the user's own words; translated.
QString note(ReportKind kind);
// The draft's body: the note, a "----" line, the report.
QString body(ReportKind kind, const QString& report);

} // namespace Feedback
} // namespace glimso

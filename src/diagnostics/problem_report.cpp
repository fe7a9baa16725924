/*
 * Builds the plain-text report, its subject and the note that opens the mail. The caller collects
 * the environment, crash summary and log lines, and text() joins them under a fixed English
 * heading, redacting each log line on the way. body() then puts the translated note in front of
 * the finished report.
 */
#include "diagnostics/problem_report.h"

#include "core/build_info.h"
#include "diagnostics/redactor.h"
#include "diagnostics/system_info.h"

#include <QCoreApplication>

namespace glimso {

ReportEnvironment ReportEnvironment::current()
{
    const QString model = SystemInfo::hardwareModel();
    return {QString::fromLatin1(build::version), QString::fromLatin1(build::buildNumber),
            SystemInfo::operatingSystemName() + QStringLiteral(" (") + SystemInfo::kernelRelease() + u')',
            model.isEmpty() || model == u"unknown" ? QStringLiteral("Computer") : model,
            SystemInfo::architecture()};
}

namespace ProblemReport {

QString subject(ReportKind kind, const QString& appVersion)
{
    // Indexed by the enum's value, so the order must follow ReportKind, here and in the other two
    // arrays: crash 0, problem 1, suggestion 2. A problem in version 1.2 gives "Glimso 1.2:
    // problem report".
    static const char* const endings[] = {": crash report", ": problem report", ": feature suggestion"};
    return QStringLiteral("Glimso ") + appVersion + QLatin1String(endings[int(kind)]);
}

QString logName(ReportKind kind)
{
    static const char* const names[] = {"crash", "problem", "feature"};
    return QLatin1String(names[int(kind)]);
}

QString text(ReportKind kind, const ReportEnvironment& env, const std::optional<CrashSummary>& crash,
             const QStringList& logLines, const QString& userName, const QString& home)
{
    static const char* const titles[] = {"Glimso crash report", "Glimso problem report", "Glimso feature suggestion"};
    // Passing both values to one arg() call fills them in a single pass, so a "%2" inside the
    // first value would stay as it is.
    QStringList lines{QLatin1String(titles[int(kind)]),
                      QStringLiteral("App: Glimso %1 (%2)").arg(env.appVersion, env.build),
                      QStringLiteral("System: ") + env.osVersion,
                      QStringLiteral("Computer: %1 (%2)").arg(env.model, env.arch)};
    if (kind != ReportKind::suggestion) {
        // A crash report without a summary still gets its log section.
        if (crash) lines << QString() << crash->reportSection();
        lines << QString() << QStringLiteral("== Recent Glimso log (redacted: no file names, paths or window titles) ==");
        if (logLines.isEmpty()) lines << QStringLiteral("(no log lines)");
        // Redaction also turns line breaks into spaces and cuts long text, so one entry stays one
        // line of the report.
        for (const QString& line : logLines) lines << Redactor::redact(line, userName, home);
    }
    return lines.join(u'\n') + u'\n';
}

} // namespace ProblemReport

namespace Feedback {

QString note(ReportKind kind)
{
    const QString details = QCoreApplication::translate(
        "Feedback", "The details below were made on your computer and are also attached as a text file. They "
                    "contain no screenshots, file names or window titles. Edit or delete anything you like before "
                    "sending.");
    QStringList parts;
    switch (kind) {
    case ReportKind::crash:
        parts << QCoreApplication::translate("Feedback", "Glimso quit unexpectedly.") << details
              << QCoreApplication::translate("Feedback", "What were you doing when it happened? (optional)");
        break;
    case ReportKind::problem:
        parts << QCoreApplication::translate(
                     "Feedback", "Please describe the problem: what you did, what you expected and what happened instead.")
              << details;
        break;
    // The details paragraph is left out here, as a suggestion's report carries no log or crash
    // section.
    case ReportKind::suggestion:
        parts << QCoreApplication::translate(
            "Feedback", "What would you like Glimso to do? A short example of where you would use it helps a lot.");
        break;
    }
    // The first of the three line feeds ends the last paragraph, the other two leave blank lines
    // to write on.
    return parts.join(QStringLiteral("\n\n")) + QStringLiteral("\n\n\n");
}

// With the note in front, cutting the body for a mailto link takes text from the report's end
// first.
QString body(ReportKind kind, const QString& report) { return note(kind) + QStringLiteral("----\n") + report; }

} // namespace Feedback
} // namespace glimso

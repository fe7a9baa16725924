#pragma once

#include "diagnostics/problem_report.h"

#include <QString>
#include <QUrl>
#include <optional>

namespace glimso {

namespace Feedback {

// Longest mailto body: links beyond a few kilobytes are cut by some mail programs.
inline constexpr int kMailtoBodyLimit = 6000;

// The report of `kind` (with the crash's details and the recent log, except for a
// suggestion), its subject and the draft's body.
struct Draft {
    QString subject;
    QString body;
    QString report;
};
Draft draft(ReportKind kind, const std::optional<CrashSummary>& crash);

// The mailto: link for the support address, with the subject and the body cut to fit.
QUrl mailtoUrl(const QString& to, const QString& subject, const QString& body);

// The support address reports go to.
QString supportAddress();

} // namespace Feedback
} // namespace glimso

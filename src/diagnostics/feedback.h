#pragma once

#include "diagnostics/problem_report.h"

#include <QString>
#include <QUrl>
#include <optional>

namespace glimso {

class FileViewer;
class MailComposer;

namespace Feedback {

struct Composed {
    enum class Way { draft, mailto, failed } way = Way::failed;
    QString reportFile; // the report written for attaching; empty when none was
};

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

// Builds the report of `kind` (with the crash's details and the recent log, except for a
// suggestion), writes it for attaching to `reportFolder` (replacing an earlier one; a
// folder of the user's own, never a shared one) and opens a draft to the support address:
// through the mail program, else as a mailto: link, the report file then shown in its
// folder to attach by hand. `failed`: the caller says where to write instead.
Composed compose(ReportKind kind, const std::optional<CrashSummary>& crash, MailComposer& mail,
                 FileViewer* files, const QString& reportFolder);

// The support address reports go to.
QString supportAddress();

} // namespace Feedback
} // namespace glimso

#pragma once

#include "diagnostics/feedback.h"

namespace glimso {

class FileViewer;
class MailComposer;

namespace Feedback {

struct Composed {
    enum class Way { draft, mailto, failed } way = Way::failed;
    QString reportFile; // the report written for attaching; empty when none was
};

// Builds the report of `kind` (with the crash's details and the recent log, except for a
// suggestion), writes it for attaching to `reportFolder` (replacing an earlier one; a
// folder of the user's own, never a shared one) and opens a draft to the support address:
// through the mail program, else as a mailto: link, the report file then shown in its
// folder to attach by hand. `failed`: the caller says where to write instead.
Composed compose(ReportKind kind, const std::optional<CrashSummary>& crash, MailComposer& mail,
                 FileViewer* files, const QString& reportFolder);

// What the "Could not open an email draft" alert tells the user to do: write to the
// support address, attaching the report file at its path when one was written.
QString failedDraftAdvice(const Composed& composed);

} // namespace Feedback
} // namespace glimso

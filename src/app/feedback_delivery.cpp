/*
 * Opens a feedback mail for the user and records how far that got in a Composed. The text comes
 * from draft(), the report file is written before the mail program is asked, so that its path can
 * go along as an attachment, and a mailto: link is the second choice. After a failure the caller
 * passes the same Composed to failedDraftAdvice().
 */
#include "app/feedback_delivery.h"

#include "diagnostics/app_log.h"
#include "platform/file_viewer.h"
#include "platform/mail_composer.h"

#include <QCoreApplication>
#include <QDir>
#include <QSaveFile>

namespace glimso::Feedback {

Composed compose(ReportKind kind, const std::optional<CrashSummary>& crash, MailComposer& mail,
                 FileViewer* files, const QString& reportFolder)
{
    const auto [subject, text, report] = draft(kind, crash);

    Composed composed;
    if (kind != ReportKind::suggestion && !reportFolder.isEmpty()) {
        QSaveFile file(reportFolder + QStringLiteral("/Glimso-report.txt"));
        // reportFile is set only once commit() has put the file in place; a failure before that
        // leaves it empty, and the draft is tried without an attachment.
        if (file.open(QIODevice::WriteOnly) && file.write(report.toUtf8()) >= 0 && file.commit())
            composed.reportFile = file.fileName();
    }
    AppLog::info(QStringLiteral("app"), QStringLiteral("feedback draft: ") + ProblemReport::logName(kind));

    if (mail.compose({supportAddress(), subject, text, composed.reportFile})) {
        composed.way = Composed::Way::draft;
        return composed;
    }
    if (!composed.reportFile.isEmpty() && files) files->reveal(composed.reportFile);
    composed.way = mail.openMailto(mailtoUrl(supportAddress(), subject, text)) ? Composed::Way::mailto
                                                                               : Composed::Way::failed;
    return composed;
}

QString failedDraftAdvice(const Composed& composed)
{
    if (composed.reportFile.isEmpty())
        return QCoreApplication::translate("Feedback", "Write to %1.").arg(supportAddress());
    return QCoreApplication::translate("Feedback", "Write to %1 and attach the report file: %2")
        .arg(supportAddress(), QDir::toNativeSeparators(composed.reportFile));
}

} // namespace glimso::Feedback

#include "diagnostics/feedback.h"

#include "core/build_info.h"
#include "diagnostics/app_log.h"
#include "diagnostics/current_user.h"
#include "platform/file_viewer.h"
#include "platform/mail_composer.h"

#include <QSaveFile>

namespace glimso::Feedback {

namespace {
constexpr int kLogLines = 200;
} // namespace

QString supportAddress() { return QString::fromLatin1(build::supportEmail); }

QUrl mailtoUrl(const QString& to, const QString& subject, const QString& body)
{
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(to);
    // Every character but the unreserved ones encoded, "&", "=", "+" and "#" of the text
    // included: they would otherwise end the item or the link.
    auto encoded = [](const QString& text) { return QString::fromLatin1(QUrl::toPercentEncoding(text)); };
    url.setQuery(QStringLiteral("subject=") + encoded(subject) + QStringLiteral("&body=")
                     + encoded(body.left(kMailtoBodyLimit)),
                 QUrl::StrictMode);
    return url;
}

Draft draft(ReportKind kind, const std::optional<CrashSummary>& crash)
{
    const ReportEnvironment env = ReportEnvironment::current();
    const QStringList logLines = kind == ReportKind::suggestion ? QStringList() : AppLog::recentLines(kLogLines);
    const QString report =
        ProblemReport::text(kind, env, crash, logLines, CurrentUser::loginName(), CurrentUser::homePath());
    return {ProblemReport::subject(kind, env.appVersion), body(kind, report), report};
}

Composed compose(ReportKind kind, const std::optional<CrashSummary>& crash, MailComposer& mail,
                 FileViewer* files, const QString& reportFolder)
{
    const auto [subject, text, report] = draft(kind, crash);

    Composed composed;
    if (kind != ReportKind::suggestion && !reportFolder.isEmpty()) {
        QSaveFile file(reportFolder + QStringLiteral("/Glimso-report.txt"));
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

} // namespace glimso::Feedback

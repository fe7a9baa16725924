/*
 * Gathers the environment, the recent log and the user's name and home folder, and has
 * ProblemReport turn them into the draft. The mailto link is built separately, from whatever
 * subject and body the caller passes in.
 */
#include "diagnostics/feedback.h"

#include "core/build_info.h"
#include "diagnostics/app_log.h"
#include "diagnostics/current_user.h"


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
    // The limit applies before encoding, so the link can grow well past it: one line feed becomes
    // the three characters "%0A".
    url.setQuery(QStringLiteral("subject=") + encoded(subject) + QStringLiteral("&body=")
                     + encoded(body.left(kMailtoBodyLimit)),
                 QUrl::StrictMode);
    return url;
}

Draft draft(ReportKind kind, const std::optional<CrashSummary>& crash)
{
    const ReportEnvironment env = ReportEnvironment::current();
    // A suggestion does not even read the log.
    const QStringList logLines = kind == ReportKind::suggestion ? QStringList() : AppLog::recentLines(kLogLines);
    const QString report =
        ProblemReport::text(kind, env, crash, logLines, CurrentUser::loginName(), CurrentUser::homePath());
    return {ProblemReport::subject(kind, env.appVersion), body(kind, report), report};
}

} // namespace glimso::Feedback

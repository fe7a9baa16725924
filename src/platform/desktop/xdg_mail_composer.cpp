#include "platform/desktop/xdg_mail_composer.h"

#include <QProcess>
#include <QStandardPaths>

namespace glimso {

namespace {

// The helpers hand over to the mail program and return; one that hangs is given up on.
constexpr int kHandOverMs = 20000;

bool run(const QString& program, const QStringList& arguments)
{
    if (QStandardPaths::findExecutable(program).isEmpty()) return false;
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(program, arguments); // an argument list: nothing here reaches a shell
    if (!process.waitForFinished(kHandOverMs)) {
        process.kill();
        process.waitForFinished(1000);
        return false;
    }
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

} // namespace

bool XdgMailComposer::compose(const Draft& draft)
{
    QStringList arguments{QStringLiteral("--utf8"), QStringLiteral("--subject"), draft.subject,
                          QStringLiteral("--body"), draft.body};
    if (!draft.attachment.isEmpty()) arguments << QStringLiteral("--attach") << draft.attachment;
    arguments << draft.to;
    return run(QStringLiteral("xdg-email"), arguments);
}

bool XdgMailComposer::openMailto(const QUrl& url)
{
    return url.isValid() && url.scheme() == u"mailto" && run(QStringLiteral("xdg-open"), {url.toString(QUrl::FullyEncoded)});
}

} // namespace glimso

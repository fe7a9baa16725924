#include "platform/desktop/xdg_open.h"

#include "diagnostics/app_log.h"

#include <QObject>
#include <QPointer>
#include <QProcess>

namespace glimso::XdgOpen {

namespace {

// Runs the opener in the background and waits for it, but for at most $2 seconds: a
// QProcess kills its process when it goes, and an opener that runs the file manager
// itself lives as long as that does. The URL is an argument, never part of the script.
const char* const waitAWhile = R"(
trap 'exit 0' USR1
"$0" "$1" </dev/null >/dev/null 2>&1 &
child=$!
(sleep "$2"; kill -USR1 $$) </dev/null >/dev/null 2>&1 &
watchdog=$!
wait $child
status=$?
kill $watchdog 2>/dev/null
exit $status
)";

} // namespace

std::optional<OpenFailure> failureOf(int exitStatus)
{
    switch (exitStatus) {
    case 0: return std::nullopt;
    case 2: return OpenFailure::notFound;
    case 3: return OpenFailure::nothingToOpenWith;
    case 126:
    case 127: return OpenFailure::noOpener;
    default: return OpenFailure::failed;
    }
}

void open(const QUrl& url, std::function<void(std::optional<OpenFailure>)> done, QObject* context,
          int patienceSeconds, const QString& program)
{
    auto* process = new QProcess(context);
    process->setProgram(QStringLiteral("/bin/sh"));
    process->setArguments({QStringLiteral("-c"), QString::fromLatin1(waitAWhile), program,
                           url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded),
                           QString::number(patienceSeconds)});
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    auto finish = std::make_shared<std::function<void(std::optional<OpenFailure>)>>(std::move(done));
    QObject::connect(process, &QProcess::finished, process, [process, finish](int code, QProcess::ExitStatus how) {
        process->deleteLater();
        const std::optional<OpenFailure> failure =
            how == QProcess::NormalExit ? failureOf(code) : std::optional(OpenFailure::failed);
        if (failure) AppLog::info(QStringLiteral("app"), QStringLiteral("xdg-open failed with status %1").arg(code));
        if (*finish) std::exchange(*finish, nullptr)(failure);
    });
    QObject::connect(process, &QProcess::errorOccurred, process, [process, finish](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart) return; // the rest end in finished()
        process->deleteLater();
        AppLog::info(QStringLiteral("app"), QStringLiteral("no shell to run xdg-open"));
        if (*finish) std::exchange(*finish, nullptr)(OpenFailure::noOpener);
    });
    process->start();
}

} // namespace glimso::XdgOpen

/*
 * Restarts the program through a small shell script that outlives it. command() builds the shell
 * call from the executable's path and the old process id, and start() launches it detached; the
 * script polls until that process is gone, then replaces itself with the executable.
 */
#include "onboarding/relaunch.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>

#include <climits>
#include <unistd.h>

namespace glimso::Relaunch {

namespace {

// Polls every 0.2 s while the old process lives. The new instance would otherwise find
// the old one still holding the one-Glimso lock and leave at once.
const char* const waitThenStart =
    "while kill -0 \"$1\" 2>/dev/null; do"
    " case \"$(sed -n 's/.*) \\(.\\).*/\\1/p' \"/proc/$1/stat\" 2>/dev/null)\" in Z) break ;; esac;"
    " sleep 0.2;"
    " done;"
    " sleep 0.7;"
    " exec \"$0\"";

} // namespace

Command command(const QString& executable, qint64 pid)
{
    // The order matters: the first argument after the script becomes "$0", the file to run, and
    // the second "$1", the process to wait for.
    return {QStringLiteral("/bin/sh"),
            {QStringLiteral("-c"), QString::fromLatin1(waitThenStart), executable, QString::number(pid)}};
}

QString currentExecutable()
{
    char buffer[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer);
    QString path;
    // readlink adds no terminating zero, so the length is passed on. A result that fills the
    // buffer may be cut short and is not used.
    if (length > 0 && size_t(length) < sizeof buffer) path = QFile::decodeName(QByteArray(buffer, int(length)));
    const QString replaced = QStringLiteral(" (deleted)");
    // Linux adds this ending when the running file was removed or replaced: "/usr/bin/app
    // (deleted)" becomes "/usr/bin/app". A file that really has such a name exists and keeps it.
    if (path.endsWith(replaced) && !QFile::exists(path)) path.chop(replaced.size());
    return path.isEmpty() ? QCoreApplication::applicationFilePath() : path;
}

bool start(const Command& command)
{
    QProcess process;
    process.setProgram(command.program);
    process.setArguments(command.arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    return process.startDetached();
}

} // namespace glimso::Relaunch

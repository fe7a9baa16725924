#pragma once

#include <QString>
#include <QStringList>

namespace glimso::Relaunch {

// A program and its arguments, ready for QProcess.
struct Command {
    QString program;
    QStringList arguments;

    friend bool operator==(const Command&, const Command&) = default;
};

// A shell that waits until process `pid` has gone (a zombie counts as gone: it holds
// nothing any more), waits a moment longer, then runs `executable`. The path and the
// pid reach the script as its arguments "$0" and "$1", never as part of its text, so no
// character of the path can change what the script does.
Command command(const QString& executable, qint64 pid);

// The running program's file: /proc/self/exe resolved, also when the file was replaced
// by an update meanwhile (the new file at the same path is the one to start).
QString currentExecutable();

// Starts the command detached from this process, with standard input, output and error
// on the null device. False when it could not be started.
bool start(const Command& command);

} // namespace glimso::Relaunch

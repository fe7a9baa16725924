/*
 * Reads a process's name and command from two small /proc files, where a file that cannot be
 * opened simply gives an empty string.
 */
#include "platform/x11/process_names.h"

#include <QFile>

namespace glimso {
namespace {

QByteArray readSmallFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.read(4096);
}

} // namespace

ProcessNames ProcessNames::of(int32_t pid)
{
    if (pid <= 0) return {};
    const QString base = QStringLiteral("/proc/%1/").arg(pid);
    ProcessNames names;
    // The kernel ends comm with a newline, which trimmed() removes.
    names.name = QString::fromUtf8(readSmallFile(base + QStringLiteral("comm"))).trimmed();
    const QByteArray cmdline = readSmallFile(base + QStringLiteral("cmdline"));
    names.command = QString::fromUtf8(cmdline.left(cmdline.indexOf('\0')));
    return names;
}

} // namespace glimso

/*
 * Probes the path in steps (stat, folder check, trial open), and the first step that fails
 * supplies the answer; `readerError` is returned only when all of them pass.
 */
#include "core/read_failure.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace glimso::ReadFailure {

namespace {
QString systemText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }
} // namespace

QString reason(const QString& path, const QString& readerError)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat info {};
    if (::stat(native.constData(), &info) != 0) return systemText(errno);
    // A folder opens read-only without an error, so the open below would not catch it.
    if (S_ISDIR(info.st_mode)) return systemText(EISDIR);
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return systemText(errno);
    ::close(fd);
    return readerError;
}

} // namespace glimso::ReadFailure

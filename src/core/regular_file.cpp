/*
 * open() turns a path into a QFile in stages, and a failure at any stage returns a null file with
 * the reason. The raw descriptor belongs to open() until QFile accepts it, so each exit before
 * that closes it. read() builds on open() and passes its error on unchanged.
 */
#include "core/regular_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace glimso::RegularFile {

namespace {

QString systemError(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

const QString notRegular = QStringLiteral("not a regular file");

} // namespace

Opened open(const QString& path)
{
    if (path.isEmpty()) return {nullptr, systemError(ENOENT)};
    const QByteArray native = QFile::encodeName(path);
    int fd;
    // A signal can interrupt the open before it finishes; that is no failure, so it is tried
    // again.
    do {
        fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    } while (fd < 0 && errno == EINTR);
    // A socket cannot be opened at all; say what it is rather than "No such device".
    if (fd < 0) return {nullptr, errno == ENXIO ? notRegular : systemError(errno)};
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        // Saved first, because close() may overwrite errno.
        const int why = errno;
        ::close(fd);
        return {nullptr, systemError(why)};
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        return {nullptr, S_ISDIR(info.st_mode) ? systemError(EISDIR) : notRegular};
    }
    // Reads of a regular file never wait anyway; blocking mode is what QFile expects.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    auto file = std::make_unique<QFile>();
    // Once this succeeds, the QFile closes the descriptor itself.
    if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        const QString why = file->errorString();
        ::close(fd);
        return {nullptr, why};
    }
    return {std::move(file), {}};
}

Read read(const QString& path, qint64 maxBytes)
{
    Opened opened = open(path);
    if (!opened) return {std::nullopt, opened.error};
    QByteArray bytes = maxBytes < 0 ? opened->readAll() : opened->read(maxBytes);
    // A failed read can still give bytes, possibly none, so the error state decides and not the
    // size.
    if (opened->error() != QFileDevice::NoError) return {std::nullopt, opened->errorString()};
    return {std::move(bytes), {}};
}

} // namespace glimso::RegularFile

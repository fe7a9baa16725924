#include "app/instance_lock.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace glimso {

namespace {

// Open-file-description locks: owned by the open file rather than the process, so a
// second open in the same process conflicts too, and a holder can be asked about
// (F_OFD_GETLK) without taking the lock from it.
struct flock wholeFile(short type)
{
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    return lock;
}

} // namespace

InstanceLock::InstanceLock(const QString& folder) : path_(filePath(folder)) {}

InstanceLock::~InstanceLock()
{
    if (fd_ < 0) return;
    ::unlink(QFile::encodeName(path_).constData());
    ::close(fd_);
}

QString InstanceLock::filePath(const QString& folder) { return folder + QStringLiteral("/instance.lock"); }

InstanceLock::Outcome InstanceLock::acquire(QString* error)
{
    const QByteArray native = QFile::encodeName(path_);
    // A quitting holder removes the file before it lets go: a lock won on that removed file
    // would be a second lock. Open again until the locked file is the one at the path.
    for (int attempt = 0; attempt < 10; ++attempt) {
        const int fd = ::open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) {
            if (error) *error = QStringLiteral("cannot open %1: %2").arg(path_, QString::fromLocal8Bit(std::strerror(errno)));
            return Outcome::failed;
        }
        struct flock lock = wholeFile(F_WRLCK);
        if (::fcntl(fd, F_OFD_SETLK, &lock) != 0) {
            const int why = errno;
            ::close(fd);
            if (why == EAGAIN || why == EACCES) return Outcome::heldElsewhere;
            if (error) *error = QStringLiteral("cannot lock %1: %2").arg(path_, QString::fromLocal8Bit(std::strerror(why)));
            return Outcome::failed;
        }
        struct stat locked {}, atPath {};
        if (::fstat(fd, &locked) == 0 && ::stat(native.constData(), &atPath) == 0
            && locked.st_dev == atPath.st_dev && locked.st_ino == atPath.st_ino) {
            fd_ = fd;
            setStatus({});
            return Outcome::acquired;
        }
        ::close(fd);
    }
    if (error) *error = QStringLiteral("%1 keeps changing").arg(path_);
    return Outcome::failed;
}

void InstanceLock::setStatus(const QByteArray& status)
{
    if (fd_ < 0) return;
    // Readers take what they find; a torn read only shortens one status line.
    if (::ftruncate(fd_, 0) == 0 && !status.isEmpty()) {
        const ssize_t written = ::pwrite(fd_, status.constData(), size_t(status.size()), 0);
        (void)written;
    }
}

std::optional<QByteArray> InstanceLock::holderStatus(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(filePath(folder)).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return std::nullopt;
    struct flock probe = wholeFile(F_WRLCK);
    std::optional<QByteArray> status;
    if (::fcntl(fd, F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK) {
        char buffer[1024];
        const ssize_t n = ::pread(fd, buffer, sizeof buffer, 0);
        status = QByteArray(buffer, n > 0 ? qsizetype(n) : 0);
    }
    ::close(fd);
    return status;
}

} // namespace glimso

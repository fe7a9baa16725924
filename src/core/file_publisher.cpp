#include "core/file_publisher.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace glimso::FilePublisher {

namespace {

// Staging and replacing try this many random names before giving up.
constexpr int kNameAttempts = 100;

thread_local int latestError = 0;

// The outcome, with the errno of the moment kept as the reason when it is a failure.
Outcome noting(Outcome outcome, int error = errno)
{
    if (outcome == Outcome::cannotCreate || outcome == Outcome::failed) latestError = error;
    return outcome;
}

QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

QString tempName()
{
    static constexpr char kChars[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString random;
    for (int i = 0; i < kTempRandomLength; ++i)
        random += QLatin1Char(kChars[QRandomGenerator::global()->bounded(int(sizeof kChars - 1))]);
    return QLatin1String(kTempPrefix) + random + QLatin1String(kTempSuffix);
}

// Naming an unnamed file by its descriptor needs a capability; its /proc link does not.
QByteArray procPath(int fd)
{
    return "/proc/self/fd/" + QByteArray::number(fd);
}

bool writeAll(int fd, const QByteArray& bytes)
{
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false; // ENOSPC, EFBIG, EIO...
        p += n;
        left -= n;
    }
    return true;
}

// Flushed before it gets a name, so a crash never leaves an empty file under it.
bool writeAndFlush(int fd, const QByteArray& bytes)
{
    return writeAll(fd, bytes) && ::fsync(fd) == 0;
}

// 0 when locked, else the errno: EWOULDBLOCK while someone else holds it.
int lockWithoutWaiting(int fd)
{
    int result;
    do result = ::flock(fd, LOCK_EX | LOCK_NB);
    while (result < 0 && errno == EINTR);
    return result == 0 ? 0 : errno;
}

// An unnamed file in the folder, or -1 when its file system or the missing /proc cannot
// give it a name later.
int openUnnamed(const QString& folder)
{
    const int fd = ::open(native(folder).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0644);
    if (fd < 0) return -1;
    if (::access(procPath(fd).constData(), F_OK) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// The unnamed file linked under a fresh hidden temporary name in the folder; empty when
// that failed.
QString linkUnderTempName(int fd, const QDir& folder)
{
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const QString path = folder.filePath(tempName());
        if (::linkat(AT_FDCWD, procPath(fd).constData(), AT_FDCWD, native(path).constData(),
                     AT_SYMLINK_FOLLOW) == 0)
            return path;
        if (errno != EEXIST) return {};
    }
    return {};
}

} // namespace

StagedFile::StagedFile(StagedFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), path_(std::exchange(other.path_, QString()))
{
}

StagedFile& StagedFile::operator=(StagedFile&& other) noexcept
{
    if (this != &other) {
        drop();
        fd_ = std::exchange(other.fd_, -1);
        path_ = std::exchange(other.path_, QString());
    }
    return *this;
}

StagedFile::~StagedFile()
{
    drop();
}

bool StagedFile::flush()
{
    return fd_ >= 0 && ::fsync(fd_) == 0;
}

void StagedFile::release()
{
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    path_.clear();
}

void StagedFile::drop()
{
    // Removed while still locked, so no sweep ever takes it for a leftover first.
    if (!path_.isEmpty()) ::unlink(native(path_).constData());
    release();
}

Staged stageEmpty(const QString& folder)
{
    const int fd = openUnnamed(folder);
    if (fd < 0) return stageNamed(folder, {});
    StagedFile file(fd, {});
    // Locked too, since replace briefly gives it a temporary name.
    lockWithoutWaiting(fd);
    return {Outcome::done, std::move(file)};
}

Staged stage(const QString& folder, const QByteArray& bytes)
{
    Staged staged = stageEmpty(folder);
    if (staged.outcome != Outcome::done) return staged;
    if (!writeAndFlush(staged.file.fd_, bytes)) return {noting(Outcome::failed), {}};
    return staged;
}

Staged stageNamed(const QString& folder, const QByteArray& bytes)
{
    removeStaleTemporaries(folder);
    const QDir dir(folder);
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const QString path = dir.filePath(tempName());
        const int fd = ::open(native(path).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) return {noting(Outcome::cannotCreate), {}};
        StagedFile file(fd, path);
        // Another process's sweep can take the file between its creation and this lock,
        // and then removes it: try another name. A file system without locks has no sweeps.
        const int locked = lockWithoutWaiting(fd);
        struct stat st {};
        if (locked == EWOULDBLOCK || (locked == 0 && ::fstat(fd, &st) == 0 && st.st_nlink == 0)) {
            file.release(); // the name is the sweep's to remove
            continue;
        }
        if (!writeAndFlush(fd, bytes)) return {noting(Outcome::failed), {}};
        return {Outcome::done, std::move(file)};
    }
    return {noting(Outcome::cannotCreate, EEXIST), {}};
}

Outcome publish(StagedFile& staged, const QString& target)
{
    if (!staged.isStaged()) return Outcome::failed;
    if (!staged.path_.isEmpty()) {
        const Outcome outcome = publishByRename(staged.path_, target);
        if (outcome == Outcome::done) staged.release();
        return outcome;
    }
    // linkat never replaces a name, which is what makes the numbering loop safe.
    if (::linkat(AT_FDCWD, procPath(staged.fd_).constData(), AT_FDCWD,
                 native(target).constData(), AT_SYMLINK_FOLLOW) == 0) {
        staged.release();
        return Outcome::done;
    }
    return errno == EEXIST ? Outcome::exists : noting(Outcome::failed);
}

Outcome replace(StagedFile& staged, const QString& target)
{
    if (!staged.isStaged()) return Outcome::failed;
    const QByteArray to = native(target);
    struct stat existing {};
    if (::stat(to.constData(), &existing) == 0) {
        if (S_ISDIR(existing.st_mode)) return noting(Outcome::failed, EISDIR);
        if (!S_ISREG(existing.st_mode)) return noting(Outcome::failed, EINVAL);
        if (::access(to.constData(), W_OK) != 0) return noting(Outcome::failed);
        if (::fchmod(staged.fd_, existing.st_mode & 0777) != 0) return noting(Outcome::failed);
    } else if (errno != ENOENT) {
        return noting(Outcome::failed);
    }

    const bool unnamed = staged.path_.isEmpty();
    const QDir folder = QFileInfo(target).absoluteDir();
    if (unnamed) {
        // What an earlier replace killed at its rename left here.
        removeStaleTemporaries(folder.path());
        // A free name takes the file straight away, leaving nothing behind at any moment.
        if (::linkat(AT_FDCWD, procPath(staged.fd_).constData(), AT_FDCWD, to.constData(),
                     AT_SYMLINK_FOLLOW) == 0) {
            staged.release();
            return Outcome::done;
        }
        if (errno != EEXIST) return noting(Outcome::failed);
    }
    // rename moves names only: an unnamed file gets a hidden one next to the target first,
    // for the few microseconds until the rename.
    const QString from = unnamed ? linkUnderTempName(staged.fd_, folder) : staged.path_;
    if (from.isEmpty()) return noting(Outcome::failed);
    if (::rename(native(from).constData(), to.constData()) == 0) {
        staged.release();
        return Outcome::done;
    }
    const int error = errno;
    if (unnamed) ::unlink(native(from).constData());
    return noting(Outcome::failed, error);
}

Outcome publishByRename(const QString& staged, const QString& target)
{
    if (::renameat2(AT_FDCWD, native(staged).constData(), AT_FDCWD, native(target).constData(),
                    RENAME_NOREPLACE) == 0)
        return Outcome::done;
    if (errno == EEXIST) return Outcome::exists;
    if (errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP)
        return publishByLink(staged, target);
    return noting(Outcome::failed);
}

Outcome publishByLink(const QString& staged, const QString& target)
{
    if (::link(native(staged).constData(), native(target).constData()) == 0) {
        ::unlink(native(staged).constData());
        return Outcome::done;
    }
    if (errno == EEXIST) return Outcome::exists;
    if (errno == EPERM || errno == EOPNOTSUPP || errno == ENOSYS)
        return publishByClaim(staged, target);
    return noting(Outcome::failed);
}

Outcome publishByClaim(const QString& staged, const QString& target)
{
    // An empty placeholder of our own holds the name; the rename then replaces only it.
    const QByteArray to = native(target);
    const int fd =
        ::open(to.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return errno == EEXIST ? Outcome::exists : noting(Outcome::failed);
    ::close(fd);
    if (::rename(native(staged).constData(), to.constData()) == 0) return Outcome::done;
    const int error = errno;
    ::unlink(to.constData());
    return noting(Outcome::failed, error);
}

int lastError()
{
    return latestError;
}

void removeStaleTemporaries(const QString& folder)
{
    const QString pattern = QLatin1String(kTempPrefix) + QString(kTempRandomLength, u'?')
                            + QLatin1String(kTempSuffix);
    QDirIterator it(folder, {pattern}, QDir::Files | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        const QByteArray path = native(it.next());
        const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        // A live writer holds the lock. Once locked, the name must still be this file: its
        // writer may have published it, and the name been taken again, meanwhile.
        struct stat opened {}, named {};
        if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_uid == ::geteuid()
            && lockWithoutWaiting(fd) == 0 && ::lstat(path.constData(), &named) == 0
            && named.st_dev == opened.st_dev && named.st_ino == opened.st_ino)
            ::unlink(path.constData());
        ::close(fd);
    }
}

} // namespace glimso::FilePublisher

/*
 * Writes bytes to a randomly named temporary file and then gives that file its final name without
 * replacing one that exists. Callers run stage first and pass its path to publish, which hands
 * over to publishByLink and then publishByClaim only when errno says the file system or kernel
 * can't do the step before. After exists or failed the staged file is still there, so the caller
 * either tries again with another target or calls discard.
 */
#include "capture/file_publisher.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace glimso::FilePublisher {

namespace {

QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

QString tempName()
{
    static constexpr char kChars[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    // Six draws from 62 characters give about 57 billion names, so clashes are rare; stage handles
    // the ones that happen.
    QString random;
    for (int i = 0; i < 6; ++i)
        random += QLatin1Char(kChars[QRandomGenerator::global()->bounded(int(sizeof kChars - 1))]);
    return QLatin1String(kTempPrefix) + random + QLatin1String(kTempSuffix);
}

bool writeAll(int fd, const QByteArray& bytes)
{
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        // A signal interrupted the call before any byte was written, so the same bytes are tried
        // again.
        if (n < 0 && errno == EINTR) continue;
        // Zero counts as failure too, or the loop could spin without progress.
        if (n <= 0) return false; // ENOSPC, EFBIG, EIO...
        // write may take only part of the bytes, for example 4096 of 10000; the loop then goes on
        // with the other 5904.
        p += n;
        left -= n;
    }
    return true;
}

} // namespace

Staged stage(const QString& folder, const QByteArray& bytes)
{
    const QDir dir(folder);
    QString path;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        path = dir.filePath(tempName());
        fd = ::open(native(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                    0644);
        // Only a name clash is worth another random name; a missing folder or denied permission
        // would fail the same way each time.
        if (fd < 0 && errno != EEXIST) return {Outcome::cannotCreate, {}};
    }
    if (fd < 0) return {Outcome::cannotCreate, {}};

    // Flushed before it gets its name, so a crash never leaves an empty file under it.
    bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
    // close stands on the left of && so that it runs even after a failed write, and its own error
    // counts because some file systems report a lost write only there.
    written = ::close(fd) == 0 && written;
    if (!written) {
        discard(path);
        return {Outcome::failed, {}};
    }
    return {Outcome::done, path};
}

Outcome publish(const QString& staged, const QString& target)
{
    if (::renameat2(AT_FDCWD, native(staged).constData(), AT_FDCWD, native(target).constData(),
                    RENAME_NOREPLACE) == 0)
        return Outcome::done;
    if (errno == EEXIST) return Outcome::exists;
    // These codes mean the flag or the call itself is not supported, not that this rename went
    // wrong.
    if (errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP)
        return publishByLink(staged, target);
    return Outcome::failed;
}

Outcome publishByLink(const QString& staged, const QString& target)
{
    // link fails with EEXIST rather than replacing a file. On success both names lead to the same
    // data, so removing the staged name leaves the target whole.
    if (::link(native(staged).constData(), native(target).constData()) == 0) {
        discard(staged);
        return Outcome::done;
    }
    if (errno == EEXIST) return Outcome::exists;
    if (errno == EPERM || errno == EOPNOTSUPP || errno == ENOSYS)
        return publishByClaim(staged, target);
    return Outcome::failed;
}

Outcome publishByClaim(const QString& staged, const QString& target)
{
    // An empty placeholder of our own holds the name; the rename then replaces only it.
    const QByteArray to = native(target);
    const int fd =
        ::open(to.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return errno == EEXIST ? Outcome::exists : Outcome::failed;
    ::close(fd);
    // If the rename fails, the placeholder is removed again so that no empty file keeps the name.
    if (::rename(native(staged).constData(), to.constData()) == 0) return Outcome::done;
    ::unlink(to.constData());
    return Outcome::failed;
}

void discard(const QString& staged)
{
    if (!staged.isEmpty()) ::unlink(native(staged).constData());
}

} // namespace glimso::FilePublisher

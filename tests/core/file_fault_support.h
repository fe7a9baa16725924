#pragma once

#include <QDir>
#include <QFile>
#include <QString>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace glimso::test {

// A folder nothing can be written in: by its mode, or for root, whom modes do not stop, by
// a read-only file system mounted on it. ok() is false when neither can be had here.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const QString& path) : path_(path)
    {
        QDir().mkpath(path);
        const QByteArray native = QFile::encodeName(path);
        if (::geteuid() != 0) {
            chmodded_ = ok_ = ::chmod(native.constData(), 0555) == 0;
        } else {
            mounted_ = ok_ = ::mount("glimso-test", native.constData(), "tmpfs", MS_RDONLY, "size=64k") == 0;
        }
    }
    ~ReadOnlyFolder()
    {
        const QByteArray native = QFile::encodeName(path_);
        if (mounted_) ::umount2(native.constData(), MNT_DETACH);
        if (chmodded_) ::chmod(native.constData(), 0755);
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    bool ok() const { return ok_; }
    // What the system says to a write there.
    QString reason() const { return mounted_ ? QStringLiteral("Read-only file system") : QStringLiteral("Permission denied"); }

private:
    QString path_;
    bool ok_ = false, mounted_ = false, chmodded_ = false;
};

// A file system of `kibibytes` mounted on the folder, so that a write beyond it finds the
// disk full; ok() is false where no file system can be mounted (not root).
class SmallFileSystem {
public:
    SmallFileSystem(const QString& path, int kibibytes) : path_(path)
    {
        QDir().mkpath(path);
        const QByteArray options = "size=" + QByteArray::number(kibibytes) + "k";
        ok_ = ::mount("glimso-test", QFile::encodeName(path).constData(), "tmpfs", 0, options.constData()) == 0;
    }
    ~SmallFileSystem()
    {
        if (ok_) ::umount2(QFile::encodeName(path_).constData(), MNT_DETACH);
    }
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;
    bool ok() const { return ok_; }

private:
    QString path_;
    bool ok_ = false;
};

} // namespace glimso::test

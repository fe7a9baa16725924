#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <memory>
#include <optional>

namespace glimso {

// Every file Glimso reads is opened here. Opening a FIFO for reading waits for a writer,
// and reading a device or socket may never end, so only a regular file is read: the path
// is opened without waiting (O_NONBLOCK) and the opened descriptor, not the path, is asked
// what it is. A symbolic link to a FIFO is refused like the FIFO.
namespace RegularFile {

// What the opening gave: the file, open for reading (its name is empty: it was opened by
// descriptor), or why not ("not a regular file", or the system's reason).
struct Opened {
    std::unique_ptr<QFile> file;
    QString error;

    explicit operator bool() const { return file != nullptr; }
    QFile* operator->() const { return file.get(); }
    QFile& operator*() const { return *file; }
};

Opened open(const QString& path);

// The file's first `maxBytes` bytes (all of them when negative), or why not.
struct Read {
    std::optional<QByteArray> bytes;
    QString error;

    explicit operator bool() const { return bytes.has_value(); }
};

Read read(const QString& path, qint64 maxBytes = -1);

} // namespace RegularFile
} // namespace glimso

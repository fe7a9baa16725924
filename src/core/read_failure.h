#pragma once

#include <QString>

namespace glimso::ReadFailure {

// Why a file did not read: the system's reason when it cannot be opened at all (no such
// file, permission denied, a folder, a loop of symbolic links), else `readerError`, what
// the image reader said of its contents. Image readers say "File not found" for all of
// the former. Never waits on a FIFO or a device.
QString reason(const QString& path, const QString& readerError);

} // namespace glimso::ReadFailure

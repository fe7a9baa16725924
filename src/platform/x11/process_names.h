#pragma once

#include <QString>
#include <cstdint>

namespace glimso {

// What the kernel says about a local process: its name (/proc/PID/comm, at most 15
// characters) and the path it was started with (the first word of /proc/PID/cmdline).
// Empty when the process is gone or unreadable.
struct ProcessNames {
    QString name;
    QString command;

    static ProcessNames of(int32_t pid);
};

} // namespace glimso

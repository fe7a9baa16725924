#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace glimso {

// One Glimso per user: the running one holds an exclusive lock on "instance.lock" in its
// private runtime folder for as long as it lives, whatever state its socket is in. The
// kernel drops the lock when the process ends, however it ends. The file also says what
// the holder is doing ("listening", or why it has no command channel), so that a command
// can tell a busy or broken Glimso from an absent one.
class InstanceLock {
public:
    enum class Outcome { acquired, heldElsewhere, failed };

    explicit InstanceLock(const QString& folder);
    // Removes the file while still holding the lock, then lets go.
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    Outcome acquire(QString* error);
    bool held() const { return fd_ >= 0; }

    // Replaces what the file says; only while held.
    void setStatus(const QByteArray& status);

    // What the holder of the lock in `folder` wrote, or nothing when nobody holds it.
    static std::optional<QByteArray> holderStatus(const QString& folder);

    static QString filePath(const QString& folder);

private:
    QString path_;
    int fd_ = -1;
};

// The status lines the holder writes.
namespace InstanceStatus {
inline constexpr const char* listening = "listening";
inline constexpr const char* noChannelPrefix = "no channel: ";
}

} // namespace glimso

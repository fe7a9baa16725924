#pragma once

// A FIFO in a test's folder, and a check that code given it never waits on it. Code that
// opens a FIFO for reading waits for a writer: the check lets it go after a long grace
// (so a faulty reader fails the test instead of hanging the run) and says whether it had to.
#include <QFile>
#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace glimso::test {

inline bool makeFifo(const QString& path) { return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0; }

// Runs `operation`; true when it waited on one of `fifos` and had to be let go.
inline bool waitsOnFifo(const QStringList& fifos, const std::function<void()>& operation)
{
    std::mutex mutex;
    std::condition_variable doneChanged;
    bool done = false;
    std::atomic<bool> freed{false};
    std::thread guard([&] {
        std::unique_lock lock(mutex);
        if (doneChanged.wait_for(lock, std::chrono::seconds(10), [&] { return done; })) return;
        // Still running: whoever holds a FIFO open for reading gets a writer, then end of file.
        while (!doneChanged.wait_for(lock, std::chrono::milliseconds(50), [&] { return done; })) {
            for (const QString& fifo : fifos) {
                const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd < 0) continue;
                freed = true;
                ::close(fd);
            }
        }
    });
    operation();
    {
        std::lock_guard lock(mutex);
        done = true;
    }
    doneChanged.notify_all();
    guard.join();
    return freed;
}

} // namespace glimso::test

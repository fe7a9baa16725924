#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace glimso {

// One background thread that runs jobs one after another, in the order they were queued.
// Jobs queued from one thread never overtake each other, so whoever owns a resource
// through a queue needs no locks around it.
class SerialQueue {
public:
    // The label names the thread (cut to what the kernel keeps) for debuggers and `top`.
    explicit SerialQueue(std::string label);
    // Finishes the queued jobs, then joins the thread. Must not run on the queue itself.
    ~SerialQueue();

    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

    const std::string& label() const { return label_; }

    // Queues a job and returns at once. False (job dropped) once the queue is shut down.
    bool async(std::function<void()> job);

    // Runs a job on the queue and waits for it, so everything queued earlier is done.
    // Called from the queue's own thread it runs the job in place instead of deadlocking.
    // False (job not run) once the queue is shut down.
    bool sync(const std::function<void()>& job);

    // Stops taking jobs, finishes those already queued and joins the thread. Idempotent.
    void shutdown();

    // Whether the caller is running on this queue's thread.
    bool isCurrent() const;

private:
    void run();

    std::string label_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    bool stopping_ = false;
    std::thread thread_;
    std::once_flag joined_;
};

} // namespace glimso

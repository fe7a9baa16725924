#include "core/serial_queue.h"

#include <pthread.h>

namespace glimso {

namespace {

// Linux keeps 15 characters of a thread name.
void nameCurrentThread(const std::string& label)
{
    pthread_setname_np(pthread_self(), label.substr(0, 15).c_str());
}

} // namespace

SerialQueue::SerialQueue(std::string label)
    : label_(std::move(label))
{
    thread_ = std::thread([this] { run(); });
}

SerialQueue::~SerialQueue()
{
    shutdown();
}

bool SerialQueue::async(std::function<void()> job)
{
    if (!job)
        return false;
    {
        std::lock_guard lock(mutex_);
        if (stopping_)
            return false;
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
    return true;
}

bool SerialQueue::sync(const std::function<void()>& job)
{
    if (!job)
        return false;
    if (isCurrent()) {
        job();
        return true;
    }
    std::mutex doneMutex;
    std::condition_variable doneSignal;
    bool done = false;
    const bool queued = async([&] {
        try {
            job();
        } catch (...) {
        }
        std::lock_guard lock(doneMutex);
        done = true;
        doneSignal.notify_one();
    });
    if (!queued)
        return false;
    std::unique_lock lock(doneMutex);
    doneSignal.wait(lock, [&] { return done; });
    return true;
}

void SerialQueue::shutdown()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    // A job that shuts its own queue down cannot join itself; the destructor joins later.
    if (isCurrent())
        return;
    std::call_once(joined_, [this] {
        if (thread_.joinable())
            thread_.join();
    });
}

bool SerialQueue::isCurrent() const
{
    return std::this_thread::get_id() == thread_.get_id();
}

void SerialQueue::run()
{
    nameCurrentThread(label_);
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (jobs_.empty())
                return; // stopping, and everything queued before the stop has run
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // A throwing job must not take the queue, and every later job, down with it.
        try {
            job();
        } catch (...) {
        }
    }
}

} // namespace glimso

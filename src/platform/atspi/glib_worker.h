#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

typedef struct _GMainContext GMainContext;

namespace glimso {

// One thread with a GLib main context of its own: it runs the jobs posted to it one after
// another and, between jobs, dispatches that context (where a library such as libatspi
// has its connections and deferred work). Nothing here runs on the caller's thread.
class GlibWorker {
public:
    struct Hooks {
        std::function<void(GMainContext*)> started; // first thing on the thread
        std::function<void()> settled;              // after each job and each dispatch
        std::function<void()> finishing;            // last thing on the thread
    };

    GlibWorker(std::string name, Hooks hooks);
    // Stops the thread. A thread stuck in a job longer than a second is left to finish
    // on its own rather than blocking the caller.
    ~GlibWorker();

    GlibWorker(const GlibWorker&) = delete;
    GlibWorker& operator=(const GlibWorker&) = delete;

    // Queues a job; false once the worker is stopping.
    bool post(std::function<void()> job);

private:
    struct State;
    static void run(std::shared_ptr<State> state);

    std::shared_ptr<State> m_state;
};

} // namespace glimso

/*
 * Runs posted jobs and a private GLib context on one detached thread. post and the destructor
 * change the shared state under its mutex and then wake the context; run looks at that state once
 * per turn, then either runs one job or waits in the context.
 */
#include "platform/atspi/glib_worker.h"

#include <chrono>
#include <glib.h>
#include <pthread.h>

namespace glimso {

// Shared with the thread, so a thread left running past the destructor still owns
// everything it touches.
struct GlibWorker::State {
    std::string name;
    Hooks hooks;
    GMainContext* context = nullptr;
    std::mutex mutex;
    std::condition_variable finished;
    std::deque<std::function<void()>> jobs;
    bool stopping = false;
    bool done = false;

    ~State() { g_main_context_unref(context); }
};

GlibWorker::GlibWorker(std::string name, Hooks hooks)
    : m_state(std::make_shared<State>())
{
    m_state->name = std::move(name);
    m_state->hooks = std::move(hooks);
    m_state->context = g_main_context_new();
    std::thread(run, m_state).detach();
}

GlibWorker::~GlibWorker()
{
    std::unique_lock lock(m_state->mutex);
    m_state->stopping = true;
    g_main_context_wakeup(m_state->context);
    // Waiting releases the mutex, which the thread needs to see stopping and to set done.
    m_state->finished.wait_for(lock, std::chrono::seconds(1), [this] { return m_state->done; });
}

bool GlibWorker::post(std::function<void()> job)
{
    {
        std::lock_guard lock(m_state->mutex);
        if (m_state->stopping)
            return false;
        m_state->jobs.push_back(std::move(job));
    }
    // Wakes the thread if it is waiting inside the context; a wake-up that comes before
    // it waits is kept until then.
    g_main_context_wakeup(m_state->context);
    return true;
}

void GlibWorker::run(std::shared_ptr<State> state)
{
    // Linux limits a thread name to 15 characters plus the terminator and refuses longer ones.
    pthread_setname_np(pthread_self(), state->name.substr(0, 15).c_str());
    g_main_context_push_thread_default(state->context);
    if (state->hooks.started)
        state->hooks.started(state->context);
    for (;;) {
        std::function<void()> job;
        {
            std::lock_guard lock(state->mutex);
            // Tested before the queue, so jobs still waiting at shutdown are dropped unrun.
            if (state->stopping)
                break;
            if (!state->jobs.empty()) {
                job = std::move(state->jobs.front());
                state->jobs.pop_front();
            }
        }
        if (!job) {
            // Blocks until a source is ready or a wake-up arrives; the mutex is free here, so post
            // can still queue.
            g_main_context_iteration(state->context, TRUE);
        } else {
            job();
        }
        if (state->hooks.settled)
            state->hooks.settled();
    }
    if (state->hooks.finishing)
        state->hooks.finishing();
    g_main_context_pop_thread_default(state->context);
    // Taken so that done cannot change between the destructor's test and its wait.
    std::lock_guard lock(state->mutex);
    state->done = true;
    state->finished.notify_all();
}

} // namespace glimso

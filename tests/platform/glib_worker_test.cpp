/*
 * Checks that the worker runs posted jobs one after another on a single thread of its own, between
 * a started and a finishing hook, and that it also serves its GLib context when no job is waiting.
 * Promises make the test wait for the worker, so nothing depends on timing.
 */
#include "platform/atspi/glib_worker.h"

#include <gtest/gtest.h>

#include <future>
#include <glib.h>
#include <thread>
#include <vector>

using namespace glimso;

TEST(GlibWorker, RunsJobsInOrderOnItsOwnThreadAndContext)
{
    std::mutex mutex;
    std::vector<std::string> events;
    const auto note = [&](std::string e) {
        std::lock_guard lock(mutex);
        events.push_back(std::move(e));
    };
    // Both are written in the started hook without a lock. Jobs run after it on the same thread,
    // and the test reads workerThread only once the worker is destroyed.
    GMainContext* seenContext = nullptr;
    std::thread::id workerThread;
    std::promise<void> lastJob;
    {
        GlibWorker::Hooks hooks;
        hooks.started = [&](GMainContext* context) {
            seenContext = context;
            workerThread = std::this_thread::get_id();
            note("started");
        };
        hooks.finishing = [&] { note("finishing"); };
        GlibWorker worker("test-worker", hooks);
        for (int i = 0; i < 3; ++i) {
            // The index is captured by value because the loop may have moved on before the job
            // runs.
            ASSERT_TRUE(worker.post([&, i] {
                // Jobs see the worker's context as their thread's default.
                EXPECT_EQ(g_main_context_get_thread_default(), seenContext);
                EXPECT_EQ(std::this_thread::get_id(), workerThread);
                note("job" + std::to_string(i));
            }));
        }
        worker.post([&] { lastJob.set_value(); });
        // Waiting here makes sure every job has run before the worker is destroyed at the end of
        // the scope.
        lastJob.get_future().wait();
    }
    EXPECT_NE(workerThread, std::this_thread::get_id());
    // Finding "finishing" in the list shows that the destructor waits for the last hook.
    EXPECT_EQ(events, (std::vector<std::string>{"started", "job0", "job1", "job2", "finishing"}));
}

TEST(GlibWorker, DispatchesItsContextBetweenJobs)
{
    std::promise<void> dispatched;
    GlibWorker::Hooks hooks;
    hooks.started = [&](GMainContext* context) {
        // A source of the worker's context, as libatspi attaches them.
        GSource* idle = g_idle_source_new();
        g_source_set_callback(
            idle, [](gpointer p) {
                static_cast<std::promise<void>*>(p)->set_value();
                // Removing the source makes it fire once; a second set_value on the same promise
                // would throw.
                return G_SOURCE_REMOVE;
            },
            &dispatched, nullptr);
        g_source_attach(idle, context);
        // Attaching took a reference for the context, so this drops only the creator's own.
        g_source_unref(idle);
    };
    GlibWorker worker("test-worker", hooks);
    // No job is posted, so the wait ends only if the worker dispatches its context unprompted.
    dispatched.get_future().wait();
}

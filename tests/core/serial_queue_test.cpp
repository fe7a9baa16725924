/*
 * Checks the queue's promises: jobs run one at a time in order, sync waits for earlier ones, and a
 * throwing job or a shutdown leaves it in a known state.
 */
#include "core/serial_queue.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <stdexcept>
#include <vector>

using glimso::SerialQueue;

namespace {

TEST(SerialQueue, RunsJobsInOrderAndSyncWaitsForEarlierOnes)
{
    SerialQueue queue("glimso.test.order");
    std::vector<int> seen;
    for (int i = 0; i < 1000; ++i)
        queue.async([&seen, i] { seen.push_back(i); });
    // Copied inside a job, so the vector is read on the queue after the 1000 appends and needs no
    // lock.
    std::vector<int> atSync;
    ASSERT_TRUE(queue.sync([&] { atSync = seen; }));
    ASSERT_EQ(atSync.size(), 1000u);
    for (int i = 0; i < 1000; ++i)
        EXPECT_EQ(atSync[i], i);
}

TEST(SerialQueue, SyncFromItsOwnJobRunsInPlace)
{
    SerialQueue queue("glimso.test.nested");
    bool inner = false;
    // If the inner call were queued, it would wait for the job it is running in and never return.
    queue.sync([&] { queue.sync([&] { inner = queue.isCurrent(); }); });
    EXPECT_TRUE(inner);
    EXPECT_FALSE(queue.isCurrent());
}

TEST(SerialQueue, ThrowingJobDoesNotStopTheQueue)
{
    SerialQueue queue("glimso.test.throw");
    queue.async([] { throw std::runtime_error("job failed"); });
    // True means that the job was run; its exception does not reach the caller.
    EXPECT_TRUE(queue.sync([] { throw std::runtime_error("job failed"); }));
    bool ran = false;
    queue.sync([&] { ran = true; });
    EXPECT_TRUE(ran);
}

TEST(SerialQueue, ShutdownFinishesQueuedJobsThenRefusesNewOnes)
{
    SerialQueue queue("glimso.test.shutdown");
    int count = 0;
    for (int i = 0; i < 100; ++i)
        queue.async([&] { ++count; });
    // Blocks until the 100 jobs are done, which is why count can be read directly afterwards.
    queue.shutdown();
    EXPECT_EQ(count, 100);
    EXPECT_FALSE(queue.async([&] { ++count; }));
    EXPECT_FALSE(queue.sync([&] { ++count; }));
    queue.shutdown();
    EXPECT_EQ(count, 100);
}

TEST(SerialQueue, ThreadIsNamedAfterTheLabel)
{
    SerialQueue queue("org.glimso.Glimso.applog");
    // Linux allows 16 bytes with the terminator, so the label is cut to 15 characters.
    char name[16] = {};
    queue.sync([&] { pthread_getname_np(pthread_self(), name, sizeof name); });
    EXPECT_STREQ(name, "org.glimso.Glim");
}

} // namespace

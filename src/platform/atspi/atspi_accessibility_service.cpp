/*
 * Carries each query to the accessibility worker thread and waits for its answer until the
 * deadline at most. The query methods fix the deadline, wrap a reader call in a closure and hand
 * it to ask(), which turns away skipped applications, posts the job and judges the result. Caller
 * and worker meet in a shared Pending record, while the connection's creation and the record of
 * unresponsive applications are guarded by the service's own mutex. The outcome feeds back into
 * that record, so one query can decide whether the next is tried.
 */
#include "platform/atspi/atspi_accessibility_service.h"

#include "platform/atspi/atspi_accessibility_switch.h"
#include "platform/atspi/atspi_connection.h"
#include "platform/atspi/atspi_reader.h"

#include <condition_variable>

namespace glimso {

namespace {

// What the caller and the worker share about one query; the worker may finish after the
// caller has stopped waiting.
struct Pending {
    std::mutex mutex;
    std::condition_variable answered;
    bool started = false;
    std::optional<AccessibleChain> answer;
};

} // namespace

AtspiAccessibilityService::AtspiAccessibilityService(TopLevelLookup topLevelAt, double pixelsPerPoint)
    : m_topLevelAt(std::move(topLevelAt))
    , m_pixelsPerPoint(pixelsPerPoint)
{
}

AtspiAccessibilityService::~AtspiAccessibilityService() = default;

bool AtspiAccessibilityService::isEnabled()
{
    return AtspiAccessibilitySwitch().isEnabled().value_or(false);
}

bool AtspiAccessibilityService::skipping(int pid)
{
    std::lock_guard lock(m_mutex);
    return m_unresponsive.isSkipped(pid, Clock::now());
}

AccessibleChain AtspiAccessibilityService::ask(int pid, Clock::time_point deadline, Query query)
{
    if (skipping(pid))
        return {AccessibilityOutcome::skipped, {}};
    {
        // Once set, the connection is never replaced, which is why it can be used below without
        // the lock.
        std::lock_guard lock(m_mutex);
        if (!m_connection)
            m_connection = AtspiConnection::shared();
    }

    // Owned by both sides: the job may still write here after the caller has timed out and
    // returned.
    auto pending = std::make_shared<Pending>();
    const bool queued = m_connection->post([pending, deadline, query = std::move(query)](AtspiReader* reader) {
        {
            std::lock_guard lock(pending->mutex);
            // A query that waited past its deadline behind another one is dropped
            // without touching its application.
            if (Clock::now() >= deadline)
                return;
            pending->started = true;
        }
        // Runs without the lock; holding it would keep the caller from returning at the deadline
        // while a call hangs.
        AccessibleChain chain = reader ? query(*reader)
                                       : AccessibleChain{AccessibilityOutcome::unavailable, {}};
        std::lock_guard lock(pending->mutex);
        pending->answer = std::move(chain);
        pending->answered.notify_all();
    });
    if (!queued)
        return {AccessibilityOutcome::unavailable, {}};

    std::unique_lock lock(pending->mutex);
    pending->answered.wait_until(lock, deadline, [&] { return pending->answer.has_value(); });
    std::optional<AccessibilityOutcome> outcome;
    if (pending->answer)
        outcome = pending->answer->outcome;
    const QueryVerdict verdict = judgeQuery(outcome, pending->started);
    // Without an answer `outcome` is empty and equals no verdict, so `answer` is dereferenced only
    // when it is there.
    AccessibleChain result = verdict.outcome == outcome ? std::move(*pending->answer)
                                                        : AccessibleChain{verdict.outcome, {}};
    // Released first so that the two mutexes are never held together.
    lock.unlock();

    std::lock_guard guard(m_mutex);
    if (verdict.skipApplication)
        m_unresponsive.noteTimeout(pid, Clock::now());
    else if (result.outcome != AccessibilityOutcome::timedOut)
        m_unresponsive.noteAnswer(pid);
    return result;
}

AccessibleChain AtspiAccessibilityService::applicationElement(int pid, Deadline deadline)
{
    // Time spent in the worker's queue counts too: of 200 ms, a query that waited 150 has 50 left.
    const AtspiReader::Limits limits{Clock::now() + deadline, m_pixelsPerPoint};
    return ask(pid, limits.deadline, [pid, limits](AtspiReader& reader) {
        return reader.application(pid, limits);
    });
}

AccessibleChain AtspiAccessibilityService::elementAt(Point point, int pid, Deadline deadline)
{
    const AtspiReader::Limits limits{Clock::now() + deadline, m_pixelsPerPoint};
    // A skipped application is answered before the window list is read.
    if (skipping(pid))
        return {AccessibilityOutcome::skipped, {}};
    std::optional<TopLevelWindow> topLevel;
    if (m_topLevelAt) {
        topLevel = m_topLevelAt(point);
        // Another application's window is in front: its facts say nothing about this one.
        if (topLevel && topLevel->pid != pid)
            topLevel.reset();
    }
    return ask(pid, limits.deadline, [point, pid, topLevel, limits](AtspiReader& reader) {
        return reader.elementAt(point, pid, topLevel, limits);
    });
}

AccessibleChain AtspiAccessibilityService::focusedElement(int pid, Deadline deadline)
{
    const AtspiReader::Limits limits{Clock::now() + deadline, m_pixelsPerPoint};
    return ask(pid, limits.deadline, [pid, limits](AtspiReader& reader) {
        return reader.focused(pid, limits);
    });
}

} // namespace glimso

#include "platform/unresponsive_applications.h"

#include <iterator>

namespace glimso {

void UnresponsiveApplications::noteTimeout(int pid, Clock::time_point now)
{
    // Drop stale records here, so the table never grows beyond the applications that
    // timed out recently.
    for (auto it = m_skipUntil.begin(); it != m_skipUntil.end();)
        it = it->second <= now ? m_skipUntil.erase(it) : std::next(it);
    m_skipUntil[pid] = now + skipFor;
}

void UnresponsiveApplications::noteAnswer(int pid)
{
    m_skipUntil.erase(pid);
}

bool UnresponsiveApplications::isSkipped(int pid, Clock::time_point now) const
{
    const auto it = m_skipUntil.find(pid);
    return it != m_skipUntil.end() && now < it->second;
}

QueryVerdict judgeQuery(std::optional<AccessibilityOutcome> answer, bool reachedApplication)
{
    if (answer)
        return {*answer, *answer == AccessibilityOutcome::timedOut};
    return {AccessibilityOutcome::timedOut, reachedApplication};
}

} // namespace glimso

#pragma once

#include "platform/accessibility_service.h"

#include <chrono>
#include <optional>
#include <unordered_map>

namespace glimso {

// Applications that let an accessibility query run out of time. A hung application would
// cost a full deadline on every pointer move; after one timeout it is left alone for a
// while, and queries for it answer "skipped" at once. Times are passed in, so the rules
// are testable without a clock.
class UnresponsiveApplications {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::seconds skipFor{3};

    void noteTimeout(int pid, Clock::time_point now);
    // An answer in time clears the application's record.
    void noteAnswer(int pid);
    bool isSkipped(int pid, Clock::time_point now) const;

private:
    std::unordered_map<int, Clock::time_point> m_skipUntil;
};

// How a query ends once the caller stops waiting for it.
struct QueryVerdict {
    AccessibilityOutcome outcome;
    bool skipApplication; // note a timeout against the application
};

// `answer` is what came back in time, if anything; `reachedApplication` whether the query
// had begun talking to the application. A query still waiting behind another one never
// reached its application, so that application is not to blame for the wait.
QueryVerdict judgeQuery(std::optional<AccessibilityOutcome> answer, bool reachedApplication);

} // namespace glimso

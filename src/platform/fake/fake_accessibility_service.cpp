/*
 * Answers accessibility queries from trees that a test builds, on a clock that only moves when
 * told to or when a query costs time. Nodes of all applications share one vector and refer to each
 * other by index, while a map holds each process's root and scripted behaviour. A query takes the
 * lock, passes through admit(), which may refuse it, and then picks a node whose chain of parents
 * becomes the answer. The private helpers do not lock, as the mutex is already held and is not
 * recursive.
 */
#include "platform/fake/fake_accessibility_service.h"

namespace glimso {

FakeAccessibilityService::NodeId FakeAccessibilityService::addApplication(int pid)
{
    std::lock_guard lock(m_mutex);
    const NodeId id = NodeId(m_nodes.size());
    m_nodes.push_back({-1, {QStringLiteral("AXApplication"), std::nullopt, std::nullopt}, {}});
    App app;
    app.root = id;
    // Replaces whatever was scripted for this pid, so focus, hit element, response time and
    // hanging have to be set after this call.
    m_apps[pid] = app;
    return id;
}

FakeAccessibilityService::NodeId FakeAccessibilityService::addElement(
    NodeId parent, const QString& role, std::optional<Rect> frame, std::optional<QString> subrole)
{
    std::lock_guard lock(m_mutex);
    // The id is the node's index in the vector, taken before the push.
    const NodeId id = NodeId(m_nodes.size());
    m_nodes.push_back({parent, {role, std::move(subrole), frame}, {}});
    // The parent is looked up by index after the push, since growing the vector may move the
    // nodes. It must be an id returned earlier.
    m_nodes[size_t(parent)].children.push_back(id);
    return id;
}

void FakeAccessibilityService::removeApplication(int pid)
{
    std::lock_guard lock(m_mutex);
    // Only the entry for the pid goes. Its nodes stay in the vector, as erasing them would shift
    // the ids of later ones.
    m_apps.erase(pid);
}

void FakeAccessibilityService::setFocused(int pid, std::optional<NodeId> element)
{
    std::lock_guard lock(m_mutex);
    // For an unknown pid this creates an entry with root -1, which admit() still answers with
    // noApplication.
    m_apps[pid].focused = element;
}

void FakeAccessibilityService::setHitElement(int pid, std::optional<NodeId> element)
{
    std::lock_guard lock(m_mutex);
    m_apps[pid].hit = element;
}

void FakeAccessibilityService::setEnabled(bool enabled)
{
    std::lock_guard lock(m_mutex);
    m_enabled = enabled;
}

void FakeAccessibilityService::setUnavailable(bool unavailable)
{
    std::lock_guard lock(m_mutex);
    m_unavailable = unavailable;
}

void FakeAccessibilityService::setResponseTime(int pid, std::chrono::milliseconds time)
{
    std::lock_guard lock(m_mutex);
    m_apps[pid].responseTime = time;
}

void FakeAccessibilityService::setHung(int pid, bool hung)
{
    std::lock_guard lock(m_mutex);
    m_apps[pid].hung = hung;
}

FakeAccessibilityService::Clock::time_point FakeAccessibilityService::now() const
{
    std::lock_guard lock(m_mutex);
    return m_now;
}

void FakeAccessibilityService::advance(Clock::duration by)
{
    std::lock_guard lock(m_mutex);
    m_now += by;
}

int FakeAccessibilityService::queriesReceived(int pid) const
{
    std::lock_guard lock(m_mutex);
    const auto it = m_apps.find(pid);
    return it == m_apps.end() ? 0 : it->second.queries;
}

std::set<int> FakeAccessibilityService::manualAccessibilityRequests() const
{
    std::lock_guard lock(m_mutex);
    return m_manual;
}

bool FakeAccessibilityService::isEnabled()
{
    std::lock_guard lock(m_mutex);
    return m_enabled && !m_unavailable;
}

void FakeAccessibilityService::enableManualAccessibility(int pid)
{
    std::lock_guard lock(m_mutex);
    m_manual.insert(pid);
}

// Returns nothing when the application answers, with `app` then set; otherwise returns the
// finished refusal and the caller must not use `app`. Refusals before the query is counted cost no
// time.
std::optional<AccessibleChain> FakeAccessibilityService::admit(int pid, Deadline deadline, App*& app)
{
    if (m_unavailable)
        return AccessibleChain{AccessibilityOutcome::unavailable, {}};
    if (m_unresponsive.isSkipped(pid, m_now))
        return AccessibleChain{AccessibilityOutcome::skipped, {}};
    const auto it = m_apps.find(pid);
    if (it == m_apps.end() || it->second.root < 0)
        return AccessibleChain{AccessibilityOutcome::noApplication, {}};
    app = &it->second;
    ++app->queries;
    // With a deadline of 100 ms, a response time of 99 ms moves the clock by 99 and succeeds; 100
    // ms moves it by 100 and times out.
    if (app->hung || app->responseTime >= deadline) {
        m_now += deadline;
        // Noted after the clock has moved, so the timeout is dated to the moment the caller gave
        // up.
        m_unresponsive.noteTimeout(pid, m_now);
        return AccessibleChain{AccessibilityOutcome::timedOut, {}};
    }
    m_now += app->responseTime;
    m_unresponsive.noteAnswer(pid);
    return std::nullopt;
}

AccessibleChain FakeAccessibilityService::chainFrom(NodeId node) const
{
    AccessibleChain chain{AccessibilityOutcome::ok, {}};
    // Runs from the element up to the application, whose parent of -1 ends the loop. The element
    // itself therefore comes first in the chain.
    for (NodeId n = node; n >= 0; n = m_nodes[size_t(n)].parent)
        chain.elements.push_back(m_nodes[size_t(n)].element);
    return chain;
}

FakeAccessibilityService::NodeId FakeAccessibilityService::deepestAt(NodeId node, Point point) const
{
    const auto& children = m_nodes[size_t(node)].children;
    // Walks backwards so that the last added child wins. A child without a frame is passed over
    // along with everything below it, and once a child is entered its siblings are not tried.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        const auto& frame = m_nodes[size_t(*it)].element.frame;
        if (frame && frame->contains(point))
            return deepestAt(*it, point);
    }
    return node;
}

AccessibleChain FakeAccessibilityService::applicationElement(int pid, Deadline deadline)
{
    std::lock_guard lock(m_mutex);
    App* app = nullptr;
    if (auto refused = admit(pid, deadline, app))
        return *refused;
    return chainFrom(app->root);
}

AccessibleChain FakeAccessibilityService::elementAt(Point point, int pid, Deadline deadline)
{
    std::lock_guard lock(m_mutex);
    App* app = nullptr;
    if (auto refused = admit(pid, deadline, app))
        return *refused;
    // Checked after admit(), so a fixed hit element is still subject to timeouts and skipping.
    if (app->hit) return chainFrom(*app->hit);
    const NodeId hit = deepestAt(app->root, point);
    // Ending at the root means that no window holds the point; this is reported as noElement, not
    // as a hit on the application.
    if (hit == app->root)
        return {AccessibilityOutcome::noElement, {}};
    return chainFrom(hit);
}

AccessibleChain FakeAccessibilityService::focusedElement(int pid, Deadline deadline)
{
    std::lock_guard lock(m_mutex);
    App* app = nullptr;
    if (auto refused = admit(pid, deadline, app))
        return *refused;
    if (!app->focused)
        return {AccessibilityOutcome::noElement, {}};
    return chainFrom(*app->focused);
}

} // namespace glimso

#pragma once

#include "platform/accessibility_service.h"
#include "platform/unresponsive_applications.h"

#include <map>
#include <mutex>
#include <set>
#include <vector>

namespace glimso {

// A scripted desktop of element trees, one per application, for tests. Its clock is its
// own: a query moves it on by what the query cost the caller (an application's response
// time, or the whole deadline when the application does not answer in time), so tests of
// timeout handling run without sleeping. Skipping after a timeout follows the same rules
// as the real service.
class FakeAccessibilityService : public AccessibilityService {
public:
    using Clock = UnresponsiveApplications::Clock;
    using NodeId = int;

    // Trees: an application, then its windows and their elements. A hit test picks, at
    // each level, the last added child whose frame holds the point, as a popover added
    // last lies on top.
    NodeId addApplication(int pid);
    NodeId addElement(NodeId parent, const QString& role, std::optional<Rect> frame,
                      std::optional<QString> subrole = std::nullopt);
    void removeApplication(int pid);
    void setFocused(int pid, std::optional<NodeId> element);
    // Every hit test of the application answers `element` and its parents wherever the
    // point lies: for elements no point reaches, such as ones without a frame. Nothing
    // restores hit-testing by frames.
    void setHitElement(int pid, std::optional<NodeId> element);

    void setEnabled(bool enabled);
    // No accessibility bus at all: every query answers "unavailable".
    void setUnavailable(bool unavailable);
    // How long an application takes to answer; at or past a query's deadline the query
    // times out. A hung application never answers.
    void setResponseTime(int pid, std::chrono::milliseconds time);
    void setHung(int pid, bool hung);

    Clock::time_point now() const;
    void advance(Clock::duration by);
    // Queries that reached the application (skipped ones do not).
    int queriesReceived(int pid) const;
    std::set<int> manualAccessibilityRequests() const;

    bool isEnabled() override;
    void enableManualAccessibility(int pid) override;
    AccessibleChain applicationElement(int pid, Deadline deadline) override;
    AccessibleChain elementAt(Point point, int pid, Deadline deadline) override;
    AccessibleChain focusedElement(int pid, Deadline deadline) override;

private:
    struct Node {
        NodeId parent = -1;
        AccessibleElement element;
        std::vector<NodeId> children;
    };
    struct App {
        NodeId root = -1;
        std::optional<NodeId> focused;
        std::optional<NodeId> hit;
        std::chrono::milliseconds responseTime{1};
        bool hung = false;
        int queries = 0;
    };

    // Charges the clock for one query and says whether the application answered.
    std::optional<AccessibleChain> admit(int pid, Deadline deadline, App*& app);
    AccessibleChain chainFrom(NodeId node) const;
    NodeId deepestAt(NodeId node, Point point) const;

    mutable std::mutex m_mutex;
    std::vector<Node> m_nodes;
    std::map<int, App> m_apps;
    std::set<int> m_manual;
    bool m_enabled = true;
    bool m_unavailable = false;
    Clock::time_point m_now{};
    UnresponsiveApplications m_unresponsive;
};

} // namespace glimso

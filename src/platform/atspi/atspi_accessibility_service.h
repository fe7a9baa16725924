#pragma once

#include "platform/accessibility_service.h"
#include "platform/unresponsive_applications.h"

#include <functional>
#include <memory>
#include <mutex>

namespace glimso {

class AtspiConnection;
class AtspiReader;

// The accessibility service of a Linux desktop: AT-SPI through libatspi. Queries run on
// the process's accessibility worker thread; the caller waits for the answer at most the
// query's deadline. The worker starts with the first query.
class AtspiAccessibilityService : public AccessibilityService {
public:
    // `topLevelAt` names the window system's top-level window under a point; without it
    // the smallest of the application's windows under the point is taken.
    // `pixelsPerPoint` is the display scale: AT-SPI speaks in device pixels.
    explicit AtspiAccessibilityService(TopLevelLookup topLevelAt = {}, double pixelsPerPoint = 1);
    ~AtspiAccessibilityService() override;

    bool isEnabled() override;
    void enableManualAccessibility(int) override {}
    AccessibleChain applicationElement(int pid, Deadline deadline) override;
    AccessibleChain elementAt(Point point, int pid, Deadline deadline) override;
    AccessibleChain focusedElement(int pid, Deadline deadline) override;

private:
    using Clock = UnresponsiveApplications::Clock;
    using Query = std::function<AccessibleChain(AtspiReader&)>;
    AccessibleChain ask(int pid, Clock::time_point deadline, Query query);
    bool skipping(int pid);

    TopLevelLookup m_topLevelAt;
    double m_pixelsPerPoint;
    std::shared_ptr<AtspiConnection> m_connection;
    std::mutex m_mutex;
    UnresponsiveApplications m_unresponsive;
};

} // namespace glimso

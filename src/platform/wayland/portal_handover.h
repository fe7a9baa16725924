#pragma once

#include "platform/wayland/portal_screenshot.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>

namespace glimso {

// The portal's answer on its way from the thread that waits for it to the capture that
// asked, under a lock: an answer that comes after the capture gave up is nobody's, and the
// picture it names (which the portal wrote for this request) is deleted.
class PortalHandover {
public:
    // From the portal's thread: keeps the answer for the capture, or deletes its picture
    // when the capture has given up.
    void give(const PortalScreenshot::Outcome& outcome);
    // From the capture: the answer, when it comes within `wait`.
    std::optional<PortalScreenshot::Outcome> take(std::chrono::milliseconds wait);
    // The capture gives up: an answer not taken yet, or one still to come, goes.
    void abandon();

private:
    std::mutex m_mutex;
    std::condition_variable m_arrived;
    std::optional<PortalScreenshot::Outcome> m_outcome;
    bool m_abandoned = false;
};

} // namespace glimso

#pragma once

#include "platform/window_service.h"

#include <mutex>

namespace glimso {

// A window list the test writes, front to back, menus among the windows.
class FakeWindowService : public WindowService {
public:
    void setWindows(std::vector<WindowEntry> frontToBack);
    // Puts a window in front of the others.
    void addInFront(const WindowEntry& window);
    int listings() const;

    std::vector<WindowEntry> onScreenWindows() override;
    std::optional<uint32_t> activeWindow() override;
    void setActiveWindow(std::optional<uint32_t> id);

    // A convenient entry: an ordinary window unless `layer` says otherwise.
    static WindowEntry entry(uint32_t id, const Rect& rect, int32_t pid, const QString& owner,
                             WindowLayer layer = WindowLayer::normal);

private:
    mutable std::mutex m_mutex;
    std::vector<WindowEntry> m_windows;
    int m_listings = 0;
    std::optional<uint32_t> m_active;
};

} // namespace glimso

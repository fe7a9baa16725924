/*
 * Serves a window list and an active window that are both set by hand, behind one mutex. The two
 * are independent: replacing the list leaves the active id as it was, and the id need not be in
 * the list.
 */
#include "platform/fake/fake_window_service.h"

namespace glimso {

void FakeWindowService::setWindows(std::vector<WindowEntry> frontToBack)
{
    std::lock_guard lock(m_mutex);
    m_windows = std::move(frontToBack);
}

void FakeWindowService::addInFront(const WindowEntry& window)
{
    std::lock_guard lock(m_mutex);
    // Index 0 is the front. An id already in the list is not looked for, so it would appear twice.
    m_windows.insert(m_windows.begin(), window);
}

int FakeWindowService::listings() const
{
    std::lock_guard lock(m_mutex);
    return m_listings;
}

std::optional<uint32_t> FakeWindowService::activeWindow()
{
    std::lock_guard lock(m_mutex);
    return m_active;
}

void FakeWindowService::setActiveWindow(std::optional<uint32_t> id)
{
    std::lock_guard lock(m_mutex);
    m_active = id;
}

std::vector<WindowEntry> FakeWindowService::onScreenWindows()
{
    std::lock_guard lock(m_mutex);
    ++m_listings;
    return m_windows;
}

WindowEntry FakeWindowService::entry(uint32_t id, const Rect& rect, int32_t pid,
                                     const QString& owner, WindowLayer layer)
{
    WindowEntry e;
    e.info = {id, rect, pid, owner};
    e.client = id;
    e.layer = layer;
    return e;
}

} // namespace glimso

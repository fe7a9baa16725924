/*
 * Each query takes a fresh listing from the shared window list and keeps nothing between calls, so
 * its cost is that of a whole listing.
 */
#include "platform/x11/x11_window_service.h"

#include <unistd.h>

namespace glimso {

std::vector<WindowEntry> X11WindowService::onScreenWindows()
{
    std::vector<WindowEntry> entries;
    for (X11Window& window : m_list->list()) entries.push_back(std::move(window.entry));
    return entries;
}

bool X11CaptureAccess::otherWindowTitlesReadable()
{
    const int32_t self = static_cast<int32_t>(getpid());
    // Only windows of other processes count.
    for (const X11Window& window : m_list->list())
        if (window.entry.info.pid != self && !window.entry.title.isEmpty()) return true;
    return false;
}

} // namespace glimso

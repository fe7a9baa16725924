#include "selection/overlay_shelf.h"

#include "selection/overlay_window.h"

namespace glimso {

namespace {
// One window a display is enough; more would only be displays that have gone.
constexpr size_t kMaxKept = 4;
} // namespace

OverlayShelf& OverlayShelf::shared()
{
    static OverlayShelf shelf;
    return shelf;
}

OverlayShelf::~OverlayShelf()
{
    for (auto& window : m_windows) (void)window.release();
}

std::unique_ptr<OverlayWindow> OverlayShelf::take(const Rect& bounds)
{
    for (auto it = m_windows.begin(); it != m_windows.end(); ++it)
        if ((*it)->displayBounds() == bounds) {
            std::unique_ptr<OverlayWindow> window = std::move(*it);
            m_windows.erase(it);
            return window;
        }
    return nullptr;
}

void OverlayShelf::keep(std::unique_ptr<OverlayWindow> window)
{
    if (!window) return;
    window->retire();
    // This may run inside one of the window's own events: delete later, never now.
    if (m_windows.size() >= kMaxKept) {
        m_windows.front().release()->deleteLater();
        m_windows.erase(m_windows.begin());
    }
    m_windows.push_back(std::move(window));
}

size_t OverlayShelf::park()
{
    size_t parked = 0;
    std::erase_if(m_windows, [&parked](std::unique_ptr<OverlayWindow>& window) {
        const size_t bytes = window->parkBackingStore();
        if (bytes == 0) window.release()->deleteLater();
        parked += bytes;
        return !window;
    });
    return parked;
}

size_t OverlayShelf::clear()
{
    const size_t count = m_windows.size();
    for (auto& window : m_windows) window.release()->deleteLater();
    m_windows.clear();
    return count;
}

} // namespace glimso

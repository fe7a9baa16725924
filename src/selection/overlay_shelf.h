#pragma once

#include "core/geometry.h"

#include <memory>
#include <vector>

namespace glimso {

class OverlayWindow;

// Keeps the overlay windows of the last pick, hidden, for the next one. A new window
// costs its first paint dearly: the toolkit makes a fresh shared-memory backing store of
// the display's size, which both this process and the X server must fault in page by
// page (at 4K a hundred milliseconds and more). A kept window paints into memory that is
// already in place. Between captures its backing store is parked: this process lets go of
// its pages while the display server, which shares them, keeps them. The idle release
// empties the shelf. Main thread only.
class OverlayShelf {
public:
    static OverlayShelf& shared();
    // At exit the toolkit is gone before this: the windows are left to the system.
    ~OverlayShelf();

    // A kept window for the display of `bounds` (global points), or null.
    std::unique_ptr<OverlayWindow> take(const Rect& bounds);
    // Hides the window, lets go of its pick and keeps it.
    void keep(std::unique_ptr<OverlayWindow> window);
    // Parks the kept windows' backing stores; a window whose backing store is not shared
    // with the display server is deleted instead. Returns the bytes parked.
    size_t park();
    // Deletes every kept window (after the current event); returns how many there were.
    size_t clear();
    bool empty() const { return m_windows.empty(); }

private:
    std::vector<std::unique_ptr<OverlayWindow>> m_windows;
};

} // namespace glimso

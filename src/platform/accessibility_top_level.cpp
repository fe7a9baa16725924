/*
 * Answers which window lies under a point by taking the first list entry whose rectangle contains
 * it.
 */
#include "platform/accessibility_top_level.h"

namespace glimso {

std::optional<TopLevelWindow> topLevelAt(const std::vector<WindowEntry>& windows, Point point)
{
    for (const WindowEntry& entry : windows) {
        if (!entry.info.rect.contains(point))
            continue;
        TopLevelWindow window;
        window.pid = entry.info.pid;
        window.rect = entry.info.rect;
        window.kind = entry.layer == WindowLayer::menu ? WindowKind::menu : entry.kind;
        window.modal = entry.modal;
        return window;
    }
    return std::nullopt;
}

TopLevelLookup topLevelLookup(WindowService& windows)
{
    // Captures the service's address only, so every lookup reads the window list as it stands
    // then.
    return [service = &windows](Point point) { return topLevelAt(service->onScreenWindows(), point); };
}

} // namespace glimso

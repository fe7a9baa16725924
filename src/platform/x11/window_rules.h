#pragma once

#include "platform/window_service.h"

#include <QRect>
#include <QString>
#include <optional>
#include <string_view>
#include <vector>

namespace glimso {

// The list entry kind for a window's _NET_WM_WINDOW_TYPE names, in the window's order of
// preference; nothing for windows that are never listed (docks, panels, the desktop,
// tooltips, notifications, drag icons). No known type means an ordinary window.
std::optional<WindowLayer> layerForWindowTypes(const std::vector<std::string_view>& typeNames);

// The declared kind for the same names; the first known name decides, no known name means
// an ordinary window.
WindowKind kindForWindowTypes(const std::vector<std::string_view>& typeNames);

// Decoration sizes as the window manager (_NET_FRAME_EXTENTS) or the toolkit's own
// client-side shadow (_GTK_FRAME_EXTENTS) state them.
struct FrameExtents {
    int left = 0, right = 0, top = 0, bottom = 0;
    // From a property's four 32-bit values; zeros unless there are exactly four.
    static FrameExtents fromProperty(const uint32_t* values, int count);
};

// The window as the user sees it: the client area grown by the window manager's
// decorations and shrunk by the invisible shadow a toolkit draws around its own.
QRect visibleWindowRect(const QRect& client, const FrameExtents& decorations,
                        const FrameExtents& clientShadow);

// _NET_WM_WINDOW_OPACITY as 0 to 1; fully opaque when absent.
double opacityFromProperty(std::optional<uint32_t> value);

// The owning application's name: the name of its desktop entry when one is known, else the
// process's name (the command's file name when the kernel's 15-character name was cut
// short), else the window's WM_CLASS class. Empty when nothing is known.
QString ownerName(const QString& desktopName, const QString& processName,
                  const QString& commandPath, const QString& wmClass);

} // namespace glimso

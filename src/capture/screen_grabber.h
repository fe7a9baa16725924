#pragma once

#include "core/frozen_display.h"
#include "core/geometry.h"
#include "core/window_info.h"
#include "platform/screen_service.h"

#include <QImage>
#include <QString>
#include <chrono>
#include <optional>
#include <set>
#include <variant>
#include <vector>

namespace glimso {

class Detector;
class WindowService;

// What the grabber's operations that can fail give back.
struct GrabError {
    QString message; // for the log and the "Capture failed" alert
};
template <typename T>
using GrabResult = std::variant<T, GrabError>;

// Every pixel a capture is made of. Stateless; callable from any thread (the platform
// services serialise their own traffic), except that menuShots asks the detector, which
// belongs to the main thread.
namespace ScreenGrabber {

// Freezes every display, all in parallel. Fails with "No display found" when there is none.
GrabResult<std::vector<FrozenDisplay>> grabAllDisplays(ScreenService& screens,
                                                       const std::set<uint32_t>& excludingWindowIds);
// The same for displays listed beforehand (on the main thread, where the desktop's screens
// are known, when the grab itself runs on another).
GrabResult<std::vector<FrozenDisplay>> grabAllDisplays(ScreenService& screens,
                                                       const std::vector<DisplayInfo>& displays,
                                                       const std::set<uint32_t>& excludingWindowIds);

// Captures each open menu ("Menu" owners only) alone with its outline mask; failures give
// fewer shots. `frozenAt` is only for the log.
std::vector<MenuShot> menuShots(ScreenService& screens, WindowService& windows, Detector& detector,
                                const std::vector<WindowInfo>& menus,
                                std::chrono::steady_clock::time_point frozenAt);

// A fresh image of `rect` from the window alone (or, when the selection reaches 6 points
// or more beyond the window, from the region with only that application's windows), at the
// frozen image's pixel density. Nothing when the window or display is gone or the window
// image is rejected; an error when the capture itself failed.
GrabResult<std::optional<QImage>> cleanCapture(ScreenService& screens, WindowService& windows,
                                               const Rect& rect, const WindowInfo& window,
                                               const FrozenDisplay& display);

} // namespace ScreenGrabber
} // namespace glimso

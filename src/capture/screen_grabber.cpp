#include "capture/screen_grabber.h"

#include "core/image.h"
#include "platform/screen_service.h"

#include <QCoreApplication>
#include <cmath>
#include <future>

// Freezing the displays; menu shots and clean captures live in menu_shots.cpp and
// clean_capture.cpp.
namespace glimso::ScreenGrabber {
namespace {

// The largest side a frozen image may claim; beyond it the display's numbers are bogus.
constexpr double kMaxPixels = 1 << 16;

double usableScale(double scale) { return std::isfinite(scale) && scale > 0 ? scale : 1; }

// truncate(points × scale), or nothing when that is no sensible image side.
std::optional<int> truncatedPixels(double points, double scale)
{
    const double v = points * scale;
    if (!(v >= 1) || v > kMaxPixels) return std::nullopt;
    return static_cast<int>(v);
}

GrabResult<FrozenDisplay> freeze(ScreenService& screens, const DisplayInfo& display,
                                 const std::set<uint32_t>& excluding)
{
    const ScreenImage shot = screens.captureRegion(display.rect, excluding);
    if (!shot.ok())
        return GrabError{shot.error.isEmpty()
                             ? QCoreApplication::translate("ScreenGrabber", "The display could not be captured.")
                             : shot.error};
    QImage image = shot.image;
    // The frozen image has the truncated pixel size of its display, whatever the service
    // rounded to, so that image and display scale agree everywhere downstream.
    const double scale = usableScale(display.scale);
    const auto w = truncatedPixels(display.rect.width(), scale);
    const auto h = truncatedPixels(display.rect.height(), scale);
    if (w && h && image.size() != QSize(*w, *h))
        image = toImageFormat(image.scaled(*w, *h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    return FrozenDisplay{display.id, display.rect, image};
}

} // namespace

GrabResult<std::vector<FrozenDisplay>> grabAllDisplays(ScreenService& screens,
                                                       const std::set<uint32_t>& excludingWindowIds)
{
    return grabAllDisplays(screens, screens.displays(), excludingWindowIds);
}

GrabResult<std::vector<FrozenDisplay>> grabAllDisplays(ScreenService& screens,
                                                       const std::vector<DisplayInfo>& displays,
                                                       const std::set<uint32_t>& excludingWindowIds)
{
    if (displays.empty())
        return GrabError{QCoreApplication::translate("ScreenGrabber", "No display found")};

    // One task per display, all at once: everything on screen keeps moving while we wait.
    std::vector<std::future<GrabResult<FrozenDisplay>>> tasks;
    tasks.reserve(displays.size());
    for (const DisplayInfo& display : displays) {
        // Deferred too: run inline should the system refuse another thread.
        tasks.push_back(std::async(std::launch::async | std::launch::deferred,
                                   [&screens, display, &excludingWindowIds] {
                                       return freeze(screens, display, excludingWindowIds);
                                   }));
    }

    // Every task is waited for before returning (they borrow the arguments); the results
    // come in display order, and the first failing display's error is the answer.
    std::vector<FrozenDisplay> frozen;
    std::optional<GrabError> failure;
    for (auto& task : tasks) {
        GrabResult<FrozenDisplay> result = task.get();
        if (auto* error = std::get_if<GrabError>(&result)) {
            if (!failure) failure = *error;
        } else {
            frozen.push_back(std::get<FrozenDisplay>(std::move(result)));
        }
    }
    if (failure) return *failure;
    return frozen;
}

} // namespace glimso::ScreenGrabber

// Captures without the overlay: the last region again, and the screen, region or window a
// script names. Each becomes the selection a pick would have given and goes on from there.
#include "capture/capture_session.h"

#include "capture/capture_plan.h"
#include "settings/last_region.h"
#include "capture/region_plan.h"
#include "diagnostics/app_log.h"
#include "platform/platform.h"
#include "selection/detector.h"
#include "settings/app_settings.h"

namespace glimso {

namespace {

std::vector<Rect> rectsOf(const std::vector<FrozenDisplay>& displays)
{
    std::vector<Rect> rects;
    for (const FrozenDisplay& d : displays) rects.push_back(d.rect);
    return rects;
}

// The listed window the window manager calls active, whether it names the frame or the
// application's own window inside it.
std::optional<WindowInfo> activeWindow(WindowService& service, const std::vector<WindowInfo>& listed)
{
    const auto active = service.activeWindow();
    if (!active) return std::nullopt;
    const auto withId = [&](uint32_t id) -> std::optional<WindowInfo> {
        for (const WindowInfo& window : listed)
            if (window.id == id) return window;
        return std::nullopt;
    };
    if (auto frameless = withId(*active)) return frameless;
    // Most window managers name the client window: its frame is found in a second listing.
    for (const WindowEntry& entry : service.onScreenWindows())
        if (entry.client == *active) return withId(entry.info.id);
    return std::nullopt;
}

} // namespace

void CaptureSession::recapture(const LastRegion& region)
{
    freezeThen([this, region](const std::vector<FrozenDisplay>& displays) {
        const auto windows = m_detector.onScreenWindows({});
        const auto target = RegionPlan::forLastRegion(region, rectsOf(displays), windows);
        if (!target) {
            fail(tr("The last captured region is not on any display now."), false);
            return;
        }
        process(target->selection, displays[target->display], region.app, {}, kCleanCaptureDelayMs);
    });
}

// Only `glimso capture` asks for these, so their refusals are command output: English.
void CaptureSession::captureDirect(const DirectCapture& request)
{
    m_outputPath = request.outputPath;
    if (request.scroll && m_platform.input && !m_platform.input->synthesizesInput()) {
        fail(QStringLiteral("Scrolling capture is not available on this desktop."), false);
        return;
    }
    if (request.target == DirectCapture::Target::last) {
        const auto region = LastRegion::load(m_settings);
        if (!region) {
            fail(QStringLiteral("No region has been captured yet."), false);
            return;
        }
        recapture(*region);
        return;
    }

    freezeThen([this, request](const std::vector<FrozenDisplay>& displays) { captureFrozen(request, displays); });
}

void CaptureSession::captureFrozen(const DirectCapture& request, const std::vector<FrozenDisplay>& displays)
{
    const auto rects = rectsOf(displays);
    const auto windows = m_detector.onScreenWindows({});
    std::optional<RegionPlan::Target> target;
    switch (request.target) {
    case DirectCapture::Target::screen:
        target = RegionPlan::forScreen(request.screen, rects);
        if (!target) {
            fail(QStringLiteral("There is no screen %1; the screens are numbered from 0 to %2.")
                     .arg(request.screen)
                     .arg(int(rects.size()) - 1),
                 false);
            return;
        }
        break;
    case DirectCapture::Target::region:
        target = RegionPlan::forRegion(request.region, rects);
        if (!target) {
            fail(QStringLiteral("The region is not on any display."), false);
            return;
        }
        break;
    case DirectCapture::Target::window:
        if (const auto window = activeWindow(*m_platform.windows, windows))
            target = RegionPlan::forWindow(*window, rects);
        if (!target) {
            fail(QStringLiteral("No window is active."), false);
            return;
        }
        break;
    case DirectCapture::Target::last: break;
    }
    if (request.scroll) {
        scrollCapture(target->selection, displays[target->display], CapturePlan::appFor(target->selection, windows));
        return;
    }
    // Nothing covers the screen here, so a clean window capture needs no pause.
    process(target->selection, displays[target->display],
            CapturePlan::appFor(target->selection, windows), {}, 0);
}

} // namespace glimso

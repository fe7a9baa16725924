#pragma once

#include "platform/screen_service.h"
#include "platform/wayland/kwin_screenshot.h"
#include "platform/wayland/kwin_window_table.h"
#include "platform/wayland/portal_grant.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <set>

namespace glimso {

// Screen images on KWin through its own screenshot interface: no pointer, no file, and
// windows alone. Where KWin refuses (Glimso's desktop entry does not list the interface),
// or fails, the portal's service, `fallback`, serves that capture.
// How the service reaches KWin: its screenshot calls by default; tests give their own.
struct KWinShots {
    std::function<KWinScreenshot::Result(const Rect&)> area = KWinScreenshot::captureArea;
    std::function<KWinScreenshot::Result(const QString&)> screen = KWinScreenshot::captureScreen;
    std::function<KWinScreenshot::Result(const QString&)> window = KWinScreenshot::captureWindow;
};

class KWinScreenService : public ScreenService {
public:
    using Shots = KWinShots;

    KWinScreenService(std::unique_ptr<ScreenService> fallback, std::shared_ptr<PortalGrant> grant,
                      std::shared_ptr<KWinWindowTable> windows, Shots shots = {});

    std::vector<DisplayInfo> displays() override { return m_fallback->displays(); }
    ScreenImage captureRegion(const Rect& region, const WindowIds& leaveOut) override;
    ScreenImage captureWindow(uint32_t windowId) override;
    ScreenImage captureApplicationRegion(const Rect& region, int32_t pid) override;
    void releaseBuffers() override { m_fallback->releaseBuffers(); }
    // KWin answers at once; the portal in its place, in its own time.
    CaptureWait captureWait() override { return m_refused ? m_fallback->captureWait() : CaptureWait::none; }
    void stopWaiting() override { m_fallback->stopWaiting(); }

    bool refused() const { return m_refused.load(); }

private:
    // KWin's answer, or nothing when it refused (from now on) or failed.
    std::optional<QImage> take(const KWinScreenshot::Result& result, const char* what);
    // Screens KWin said it has no screen of that name for (XWayland's own names), whose
    // area is asked for instead.
    bool knowsScreen(const QString& name);
    void forgetScreen(const QString& name);
    // A window's picture cut to its frame (KWin pictures its shadow too).
    std::optional<QImage> windowPicture(const KWinWindowTable::Window& window, const char* what);

    std::unique_ptr<ScreenService> m_fallback;
    std::shared_ptr<PortalGrant> m_grant;
    std::shared_ptr<KWinWindowTable> m_windows;
    Shots m_shots;
    std::atomic<bool> m_refused{false};
    std::mutex m_unknownMutex;
    std::set<QString> m_unknownScreens;
};

} // namespace glimso

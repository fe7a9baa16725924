#pragma once

#include "platform/screen_service.h"
#include "platform/wayland/desktop_picture.h"
#include "platform/wayland/display_map.h"
#include "platform/wayland/output_pixels.h"
#include "platform/wayland/portal_grant.h"
#include "platform/wayland/screencopy.h"

#include <QObject>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

namespace glimso {

// Screen images on Wayland, where a client may read the screen only through the desktop
// portal. One portal call pictures every output at once; captures asked for together (the
// displays frozen in parallel for one pick) share that picture, and each is cut from it by
// Qt's geometry of the screens. Windows alone cannot be captured: there is no window list.
class WaylandScreenService : public ScreenService {
public:
    using Clock = std::chrono::steady_clock;
    // Takes a picture of the whole desktop: a file path, or why not. The portal client by
    // default; tests give their own.
    struct Shot {
        QImage picture;
        QString error;
        bool refused = false;
    };
    using Shooter = std::function<Shot()>;

    // With `screencopy`, displays and regions on one display are copied from the
    // compositor directly (wlroots desktops), the portal serving the rest and any failure.
    // With `pixels`, each display's points and scale follow its output's pixels
    // (DisplayMap); without, Qt's geometry and ratio.
    explicit WaylandScreenService(std::shared_ptr<PortalGrant> grant, Shooter shooter = {},
                                  std::unique_ptr<Screencopy> screencopy = nullptr,
                                  std::unique_ptr<OutputPixels> pixels = nullptr);
    ~WaylandScreenService() override;

    std::vector<DisplayInfo> displays() override;
    ScreenImage captureRegion(const Rect& region, const WindowIds& leaveOut) override;
    ScreenImage captureWindow(uint32_t windowId) override;
    ScreenImage captureApplicationRegion(const Rect& region, int32_t pid) override;
    // Lets the last portal picture go (a whole desktop's pixels); screencopy keeps nothing
    // between captures.
    void releaseBuffers() override;
    // The portal answers in its own time; GNOME's asks the user first while no answer of
    // theirs is stored.
    CaptureWait captureWait() override;
    void stopWaiting() override;

    // The portal, called on a thread of its own so that no caller's event loop runs
    // meanwhile; reads and (when it lies in a temporary folder) deletes the file.
    static Shot portalShot(int timeoutMs);

private:
    struct Known {
        std::vector<DisplayInfo> displays;
        std::map<uint32_t, DisplayMap::Mapped> mapped; // by display id
    };
    void refreshDisplays();
    Known known();
    static DesktopPicture::Placement place(const Known& known, const Rect& region);
    std::optional<ScreenImage> copyFromCompositor(const Rect& region, const Known& known);

    std::shared_ptr<PortalGrant> m_grant;
    Shooter m_shooter;
    std::unique_ptr<Screencopy> m_screencopy;
    std::unique_ptr<OutputPixels> m_pixels;
    QObject m_watcher; // lives on the main thread; screen changes reach it there

    std::mutex m_displaysMutex;
    std::vector<DisplayInfo> m_displays;
    std::map<uint32_t, DisplayMap::Mapped> m_mapped;
    QString m_described; // the displays as last logged
    std::map<QString, uint32_t> m_ids; // by the output's name: stable while it stays
    uint32_t m_nextId = 1;

    std::mutex m_shotMutex; // one portal call at a time
    Shot m_lastShot;
    Clock::time_point m_lastShotDone{};
};

} // namespace glimso

#pragma once

#include "platform/screen_service.h"
#include "platform/x11/drawable_grabber.h"
#include "platform/x11/x11_window_list.h"

#include <memory>
#include <mutex>

namespace glimso {

// Screen images on X11: the root window through shared memory for displays and regions,
// and XComposite window pixmaps for windows alone. From construction on, the root's
// children stay redirected for the rest of the process, since a fresh redirection shows
// stale pixels until applications repaint.
class X11ScreenService : public ScreenService {
public:
    X11ScreenService(std::shared_ptr<X11Connection> connection, std::shared_ptr<X11WindowList> windows);

    std::vector<DisplayInfo> displays() override;
    ScreenImage captureRegion(const Rect& region, const WindowIds& leaveOut) override;
    ScreenImage captureWindow(uint32_t windowId) override;
    ScreenImage captureApplicationRegion(const Rect& region, int32_t pid) override;
    void drawDirectly(uint32_t windowId) override;
    size_t parkBuffers() override;
    void releaseBuffers() override;

    // Whether window pixmaps can be had (the server has XComposite).
    bool windowPixmaps() const { return m_redirected; }

private:
    QRect rootPixels() const;
    // The part `area` (root pixels) of a window's own image, nothing covering it.
    QImage grabWindow(const X11Window& window, const QRect& area, QString* error);
    std::vector<xcb_window_t> hideWindows(const WindowIds& ids);
    void showWindows(const std::vector<xcb_window_t>& ids);

    std::shared_ptr<X11Connection> m_connection;
    std::shared_ptr<X11WindowList> m_windows;
    DrawableGrabber m_grabber;
    bool m_redirected = false;
    std::mutex m_mutex; // one capture at a time: hiding our windows must not interleave
};

} // namespace glimso

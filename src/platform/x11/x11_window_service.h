#pragma once

#include "platform/capture_access.h"
#include "platform/window_service.h"
#include "platform/x11/x11_window_list.h"

#include <memory>

namespace glimso {

// The window list of an X11 desktop.
class X11WindowService : public WindowService {
public:
    explicit X11WindowService(std::shared_ptr<X11WindowList> list) : m_list(std::move(list)) {}
    std::vector<WindowEntry> onScreenWindows() override;
    std::optional<uint32_t> activeWindow() override { return m_list->activeWindow(); }
    // _NET_WM_DESKTOP 0xFFFFFFFF, through the toolkit's own connection so that it reaches
    // the server before the window is mapped.
    void showOnAllWorkspaces(QWindow* window) override;

private:
    std::shared_ptr<X11WindowList> m_list;
};

// X11 lets every client read the screen and every window's title: access is always there.
class X11CaptureAccess : public CaptureAccess {
public:
    explicit X11CaptureAccess(std::shared_ptr<X11WindowList> list) : m_list(std::move(list)) {}
    bool screenCaptureAllowed() override { return true; }
    void requestScreenCapture() override {}
    bool otherWindowTitlesReadable() override;

private:
    std::shared_ptr<X11WindowList> m_list;
};

} // namespace glimso

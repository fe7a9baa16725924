#pragma once

#include "platform/accessibility_service.h"
#include "platform/capture_access.h"
#include "platform/hotkey_service.h"
#include "platform/wayland/escape_grab.h"
#include "platform/wayland/portal_grant.h"
#include "platform/window_service.h"

#include <QObject>
#include <memory>

namespace glimso {

// What Wayland keeps from a client: the other windows, the pointer outside our own
// surfaces and global key grabs. These say so to the callers.

// No window list: Wayland does not show a client the others.
class WaylandWindowService : public WindowService {
public:
    std::vector<WindowEntry> onScreenWindows() override { return {}; }
    std::optional<uint32_t> activeWindow() override { return std::nullopt; }
    bool listsWindows() const override { return false; }
};

// No elements: their coordinates are not global on Wayland, so none could be placed on
// the screen. Nothing to switch on either, so it never asks for the permission.
class WaylandAccessibilityService : public AccessibilityService {
public:
    bool isEnabled() override { return true; }
    void enableManualAccessibility(int) override {}
    AccessibleChain applicationElement(int, Deadline) override { return {}; }
    AccessibleChain elementAt(Point, int, Deadline) override { return {}; }
    AccessibleChain focusedElement(int, Deadline) override { return {}; }
};

// No global shortcuts: the desktop's own keyboard settings run `glimso open
// glimso://capture` instead. Escape alone can be taken where the layer shell is offered.
class WaylandHotKeyService : public HotKeyService {
public:
    void setPressHandler(std::function<void(uint32_t)>) override {}
    std::optional<Reference> registerHotKey(uint32_t, uint32_t, uint32_t) override { return std::nullopt; }
    void unregisterHotKey(Reference reference) override { m_escape.release(reference); }
    std::optional<Reference> grabEscape(std::function<void()> pressed) override
    {
        return m_escape.grab(std::move(pressed));
    }
    bool registersShortcuts() const override { return false; }

private:
    EscapeGrabs m_escape;
};

// Screen access is the portal's to give: missing once it refused, until it grants again.
class PortalCaptureAccess : public CaptureAccess {
public:
    explicit PortalCaptureAccess(std::shared_ptr<PortalGrant> grant) : m_grant(std::move(grant)) {}
    bool screenCaptureAllowed() override { return m_grant->state() != PortalGrant::State::refused; }
    // Asks the portal once more; a desktop with a dialog shows it now. Main thread.
    void requestScreenCapture() override;
    bool otherWindowTitlesReadable() override { return false; }

private:
    std::shared_ptr<PortalGrant> m_grant;
    QObject m_context; // the pending ask's answer goes with it
    bool m_asking = false;
};

} // namespace glimso

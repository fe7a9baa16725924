#include "platform/wayland/wayland_platform.h"

#include "diagnostics/app_log.h"
#include "platform/desktop/wl_copy_clipboard.h"
#include "platform/platform.h"
#include "platform/wayland/portal_permission.h"
#include "platform/wayland/portal_screenshot.h"
#include "platform/wayland/portal_shortcuts.h"
#include "platform/wayland/wayland_desktop_services.h"
#include "platform/wayland/wayland_screen_service.h"


namespace glimso {

void PortalCaptureAccess::requestScreenCapture()
{
    // Without waiting: a desktop that asks the user keeps the request open meanwhile. One
    // ask at a time; its answer is dropped if this goes first.
    if (m_asking) return;
    m_asking = true;
    // A desktop that stored the user's no answers every request with it and never asks
    // again: forgotten, the request below makes it ask.
    if (PortalPermission::stored() == PortalPermission::Stored::no)
        AppLog::info(QStringLiteral("platform"), PortalPermission::forget()
                                                     ? QStringLiteral("the stored screenshot refusal is forgotten")
                                                     : QStringLiteral("the stored screenshot refusal cannot be forgotten"));
    PortalScreenshot::start(&m_context, [this](const PortalScreenshot::Outcome& outcome) {
        m_asking = false;
        using Kind = PortalScreenshot::Outcome::Kind;
        if (outcome.kind == Kind::picture) {
            PortalScreenshot::discard(outcome);
            m_grant->set(PortalGrant::State::granted);
        } else if (outcome.kind == Kind::refused) {
            m_grant->set(PortalGrant::State::refused);
        }
        AppLog::info(QStringLiteral("platform"), outcome.kind == Kind::picture
                                                     ? QStringLiteral("screen access granted by the portal")
                                                     : QStringLiteral("screen access asked: ") + outcome.detail);
    });
}

void installWaylandServices(Platform& platform)
{
    auto grant = std::make_shared<PortalGrant>();
    // GLIMSO_WAYLAND_CAPTURE=portal leaves the compositor's own copying aside (tests).
    std::unique_ptr<Screencopy> screencopy;
    if (qEnvironmentVariable("GLIMSO_WAYLAND_CAPTURE") != QLatin1String("portal")) screencopy = Screencopy::connect();
    AppLog::info(QStringLiteral("platform"), screencopy ? QStringLiteral("screens copied from the compositor")
                                                        : QStringLiteral("screens through the desktop portal"));
    platform.screens = std::make_unique<WaylandScreenService>(grant, WaylandScreenService::Shooter{},
                                                              std::move(screencopy), OutputPixels::connect());
    platform.windows = std::make_unique<WaylandWindowService>();
    platform.input = std::make_unique<WaylandInputService>();
    platform.captureAccess = std::make_unique<PortalCaptureAccess>(grant);
    // The desktop's shortcuts portal where it has one; else the user binds the command.
    if (PortalShortcuts::offered())
        platform.hotKeys = std::make_unique<PortalHotKeyService>();
    else
        platform.hotKeys = std::make_unique<WaylandHotKeyService>();
    AppLog::info(QStringLiteral("platform"), platform.hotKeys->registersShortcuts()
                                                 ? QStringLiteral("shortcuts through the desktop portal")
                                                 : QStringLiteral("no global shortcuts on this desktop"));
    platform.accessibility = std::make_unique<WaylandAccessibilityService>();
    platform.clipboard = std::make_unique<WlCopyClipboard>();
}

} // namespace glimso

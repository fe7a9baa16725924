#include "platform/wayland/wayland_platform.h"

#include "diagnostics/app_log.h"
#include "platform/desktop/wl_copy_clipboard.h"
#include "platform/platform.h"
#include "platform/wayland/kwin_screen_service.h"
#include "platform/wayland/kwin_windows.h"
#include "platform/wayland/portal_permission.h"
#include "platform/wayland/portal_remote_desktop.h"
#include "platform/wayland/portal_screenshot.h"
#include "platform/wayland/portal_shortcuts.h"
#include "platform/wayland/wayland_desktop_services.h"
#include "platform/wayland/wayland_input_service.h"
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
    const bool portalOnly = qEnvironmentVariable("GLIMSO_WAYLAND_CAPTURE") == QLatin1String("portal");
    std::unique_ptr<Screencopy> screencopy;
    if (!portalOnly) screencopy = Screencopy::connect();
    const bool copies = bool(screencopy);
    platform.screens = std::make_unique<WaylandScreenService>(grant, WaylandScreenService::Shooter{},
                                                              std::move(screencopy), OutputPixels::connect());
    platform.windows = std::make_unique<WaylandWindowService>();
    // KWin pictures the screen and its windows itself, and lists them to a script of ours;
    // the portal stays behind it for when KWin refuses.
    if (!portalOnly && !copies && KWinScreenshot::offered()) {
        auto table = std::make_shared<KWinWindowTable>();
        platform.screens = std::make_unique<KWinScreenService>(std::move(platform.screens), grant, table);
        if (KWinWindows::offered()) platform.windows = std::make_unique<KWinWindowService>(table);
    }
    AppLog::info(QStringLiteral("platform"), copies ? QStringLiteral("screens copied from the compositor")
                                             : dynamic_cast<KWinScreenService*>(platform.screens.get())
                                                 ? QStringLiteral("screens through KWin's screenshot interface")
                                                 : QStringLiteral("screens through the desktop portal"));
    if (platform.windows->listsWindows()) AppLog::info(QStringLiteral("platform"), QStringLiteral("windows listed by KWin"));
    // wlroots lets a client have a pointer of its own, KWin one it trusts; elsewhere the
    // portal may. GLIMSO_WAYLAND_INPUT=portal leaves the compositor's own aside (tests).
    const bool portalInput = qEnvironmentVariable("GLIMSO_WAYLAND_INPUT") == QLatin1String("portal");
    platform.input = std::make_unique<WaylandInputService>(
        portalInput ? WaylandInputService::Connect{} : &VirtualPointer::connect, &PortalRemoteDesktop::offered);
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

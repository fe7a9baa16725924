#include "platform/wayland/wayland_screen_service.h"

#include "diagnostics/app_log.h"
#include "platform/wayland/desktop_picture.h"
#include "platform/wayland/portal_screenshot.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImageReader>
#include <QScreen>
#include <QThread>
#include <cmath>
#include <future>

namespace glimso {

namespace {

// Long enough for a desktop that asks the user first; a portal that never answers must
// not leave the tray waiting for longer.
constexpr int kPortalTimeoutMs = 10000;

bool onMainThread()
{
    return QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
}

} // namespace

WaylandScreenService::WaylandScreenService(std::shared_ptr<PortalGrant> grant, Shooter shooter,
                                           std::unique_ptr<Screencopy> screencopy)
    : m_grant(std::move(grant))
    , m_shooter(shooter ? std::move(shooter) : Shooter([] { return portalShot(kPortalTimeoutMs); }))
    , m_screencopy(std::move(screencopy))
{
    refreshDisplays();
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app) return;
    // Screens come and go between captures; callers off the main thread get the list as it
    // was last seen here.
    auto watch = [this](QScreen* screen) {
        QObject::connect(screen, &QScreen::geometryChanged, &m_watcher, [this] { refreshDisplays(); });
        QObject::connect(screen, &QScreen::physicalDotsPerInchChanged, &m_watcher, [this] { refreshDisplays(); });
    };
    for (QScreen* screen : QGuiApplication::screens()) watch(screen);
    QObject::connect(app, &QGuiApplication::screenAdded, &m_watcher, [this, watch](QScreen* screen) {
        watch(screen);
        refreshDisplays();
    });
    QObject::connect(app, &QGuiApplication::screenRemoved, &m_watcher, [this] { refreshDisplays(); });
    QObject::connect(app, &QGuiApplication::primaryScreenChanged, &m_watcher, [this] { refreshDisplays(); });
}

WaylandScreenService::~WaylandScreenService() = default;

void WaylandScreenService::refreshDisplays()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
    std::vector<DisplayInfo> displays;
    const QScreen* primary = QGuiApplication::primaryScreen();
    std::lock_guard lock(m_displaysMutex);
    int index = 0;
    for (QScreen* screen : QGuiApplication::screens()) {
        const QRect g = screen->geometry();
        ++index;
        if (g.isEmpty()) continue;
        const QString key = screen->name().isEmpty() ? QStringLiteral("#%1").arg(index) : screen->name();
        auto id = m_ids.find(key);
        if (id == m_ids.end()) id = m_ids.emplace(key, m_nextId++).first;
        DisplayInfo info;
        info.id = id->second;
        info.rect = Rect(g.x(), g.y(), g.width(), g.height());
        info.scale = screen->devicePixelRatio() > 0 ? screen->devicePixelRatio() : 1;
        info.name = screen->name();
        info.primary = screen == primary;
        displays.push_back(info);
    }
    std::stable_partition(displays.begin(), displays.end(), [](const DisplayInfo& d) { return d.primary; });
    m_displays = std::move(displays);
}

std::vector<DisplayInfo> WaylandScreenService::displays()
{
    if (onMainThread()) refreshDisplays();
    std::lock_guard lock(m_displaysMutex);
    return m_displays;
}

WaylandScreenService::Shot WaylandScreenService::portalShot(int timeoutMs)
{
    // A thread of its own: the wait for the portal's answer runs an event loop, which must
    // not be the caller's (the main thread would handle commands and timers inside it).
    PortalScreenshot::Outcome outcome =
        std::async(std::launch::async, [timeoutMs] { return PortalScreenshot::request(timeoutMs); }).get();
    using Kind = PortalScreenshot::Outcome::Kind;
    switch (outcome.kind) {
    case Kind::refused:
        return {{}, QCoreApplication::translate("ScreenService", "The desktop refused the screenshot."), true};
    case Kind::timedOut:
        return {{}, QCoreApplication::translate("ScreenService", "The desktop did not answer the screenshot request in time."), false};
    case Kind::failed:
        return {{}, QCoreApplication::translate("ScreenService", "The desktop could not take a screenshot (%1).").arg(outcome.detail), false};
    case Kind::picture: break;
    }
    QImageReader reader(outcome.path);
    reader.setAutoTransform(false);
    QImage picture = reader.read();
    PortalScreenshot::discard(outcome);
    if (picture.isNull())
        return {{}, QCoreApplication::translate("ScreenService", "The desktop's screenshot could not be read (%1).")
                        .arg(reader.errorString()), false};
    return {std::move(picture), {}, false};
}

std::optional<ScreenImage> WaylandScreenService::copyFromCompositor(const Rect& region,
                                                                   const std::vector<DisplayInfo>& displays)
{
    if (!m_screencopy) return std::nullopt;
    for (const DisplayInfo& d : displays) {
        if (d.name.isEmpty() || !d.rect.contains(region)) continue;
        QString error;
        const QImage output = m_screencopy->captureOutput(d.name, &error);
        if (output.isNull()) {
            AppLog::info(QStringLiteral("capture"), QStringLiteral("screencopy failed, the portal takes over: ") + error);
            return std::nullopt;
        }
        // Screencopy refuses a turned output; one turned a moment ago can still come in its
        // buffer's orientation, which shows as a shape that is not the display's.
        const double shape = (output.width() / double(output.height())) / (d.rect.width() / d.rect.height());
        if (std::abs(shape - 1) > 0.02) {
            AppLog::info(QStringLiteral("capture"), QStringLiteral("screencopy gave another shape, the portal takes over"));
            return std::nullopt;
        }
        m_grant->set(PortalGrant::State::granted);
        return DesktopPicture::cut(output, d.rect, region, d.scale);
    }
    return std::nullopt; // across displays: the portal's one picture serves
}

ScreenImage WaylandScreenService::captureRegion(const Rect& region, const WindowIds& leaveOut)
{
    (void)leaveOut; // Wayland pictures the screen as it is: no window can be left out
    const Clock::time_point asked = Clock::now();
    const std::vector<DisplayInfo> known = displays();
    if (auto copied = copyFromCompositor(region, known)) return *std::move(copied);
    Shot shot;
    {
        std::lock_guard lock(m_shotMutex);
        // A picture finished after this call was made is as fresh as a new one: the displays
        // frozen together for one pick share one portal call.
        if (m_lastShotDone < asked) {
            m_lastShot = m_shooter();
            m_lastShotDone = Clock::now();
            if (!m_lastShot.picture.isNull())
                m_grant->set(PortalGrant::State::granted);
            else if (m_lastShot.refused)
                m_grant->set(PortalGrant::State::refused);
        }
        shot = m_lastShot;
    }
    if (shot.picture.isNull()) return ScreenImage::failure(shot.error);
    return DesktopPicture::cut(shot.picture, DesktopPicture::layout(known), region,
                               DesktopPicture::scaleFor(known, region));
}

void WaylandScreenService::releaseBuffers()
{
    std::lock_guard lock(m_shotMutex);
    // Forgetting when it was taken too: a capture asked for before it must not be given
    // the empty picture, but ask again.
    m_lastShot = {};
    m_lastShotDone = {};
}

ScreenImage WaylandScreenService::captureWindow(uint32_t)
{
    return ScreenImage::failure(
        QCoreApplication::translate("ScreenService", "Windows cannot be captured alone on Wayland."));
}

ScreenImage WaylandScreenService::captureApplicationRegion(const Rect&, int32_t)
{
    return ScreenImage::failure(
        QCoreApplication::translate("ScreenService", "Windows cannot be captured alone on Wayland."));
}

} // namespace glimso

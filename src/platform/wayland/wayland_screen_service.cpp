#include "platform/wayland/wayland_screen_service.h"

#include "core/regular_file.h"
#include "diagnostics/app_log.h"
#include "core/image.h"
#include "platform/wayland/desktop_picture.h"
#include "platform/wayland/portal_handover.h"
#include "platform/wayland/portal_permission.h"
#include "platform/wayland/portal_picture.h"
#include "platform/wayland/portal_screenshot.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImageReader>
#include <QScreen>
#include <QStandardPaths>
#include <QThread>
#include <cmath>
#include <atomic>
#include <optional>
#include <thread>

namespace glimso {

namespace {

// Set when a screen service goes (Glimso quits): waits for the portal end.
std::atomic<bool> s_closing{false};
// Set when the capture was given up, until the next one begins: no portal wait goes on.
std::atomic<bool> s_stopped{false};

// How long a late answer's picture is waited for, to be deleted.
constexpr int kLateAnswerMs = 5 * 60 * 1000;

// Whether the desktop asks the user first, and what the store keeps of their answer.
std::pair<bool, PortalPermission::Stored> permission()
{
    const bool asks = PortalPermission::desktopAsks(qEnvironmentVariable("XDG_CURRENT_DESKTOP"));
    return {asks, asks ? PortalPermission::stored() : PortalPermission::Stored::nothing};
}

// Long enough for a desktop that asks the user first (nothing stored yet: the dialog may be
// showing); a portal that never answers must not leave the tray waiting for longer.
WaylandScreenService::Shot askPortal()
{
    const auto [asks, stored] = permission();
    const int timeoutMs = PortalPermission::answerTimeoutMs(stored, asks);
    if (asks && stored == PortalPermission::Stored::nothing)
        AppLog::info(QStringLiteral("capture"),
                     QStringLiteral("no screenshot permission stored: the desktop may ask the user, waiting up to %1 s")
                         .arg(timeoutMs / 1000));
    return WaylandScreenService::portalShot(timeoutMs);
}

bool onMainThread()
{
    return QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
}

} // namespace

WaylandScreenService::WaylandScreenService(std::shared_ptr<PortalGrant> grant, Shooter shooter,
                                           std::unique_ptr<Screencopy> screencopy, std::unique_ptr<OutputPixels> pixels)
    : m_grant(std::move(grant))
    , m_shooter(shooter ? std::move(shooter) : Shooter([] { return askPortal(); }))
    , m_screencopy(std::move(screencopy))
    , m_pixels(std::move(pixels))
{
    refreshDisplays();
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app) return;
    // Screens come and go between captures; callers off the main thread get the list as it
    // was last seen here.
    auto watch = [this](QScreen* screen) {
        QObject::connect(screen, &QScreen::geometryChanged, &m_watcher, [this] { refreshDisplays(); });
        QObject::connect(screen, &QScreen::physicalDotsPerInchChanged, &m_watcher, [this] { refreshDisplays(); });
        // A new scale alone (mutter keeps the geometry in pixels) comes as new dots per inch.
        QObject::connect(screen, &QScreen::logicalDotsPerInchChanged, &m_watcher, [this] { refreshDisplays(); });
    };
    for (QScreen* screen : QGuiApplication::screens()) watch(screen);
    QObject::connect(app, &QGuiApplication::screenAdded, &m_watcher, [this, watch](QScreen* screen) {
        watch(screen);
        refreshDisplays();
    });
    QObject::connect(app, &QGuiApplication::screenRemoved, &m_watcher, [this] { refreshDisplays(); });
    QObject::connect(app, &QGuiApplication::primaryScreenChanged, &m_watcher, [this] { refreshDisplays(); });
}

WaylandScreenService::~WaylandScreenService() { s_closing.store(true); }

void WaylandScreenService::refreshDisplays()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
    const std::map<QString, QSize> pixels = m_pixels ? m_pixels->sizes() : std::map<QString, QSize>{};
    std::vector<DisplayInfo> displays;
    std::map<uint32_t, DisplayMap::Mapped> mapped;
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
        const auto size = pixels.find(screen->name());
        const DisplayMap::Mapped m = DisplayMap::map(
            {Rect(g.x(), g.y(), g.width(), g.height()), screen->devicePixelRatio(),
             size == pixels.end() ? QSize() : size->second});
        DisplayInfo info;
        info.id = id->second;
        info.rect = m.points;
        info.scale = m.scale;
        info.name = screen->name();
        info.primary = screen == primary;
        displays.push_back(info);
        mapped[info.id] = m;
    }
    std::stable_partition(displays.begin(), displays.end(), [](const DisplayInfo& d) { return d.primary; });
    QString described;
    for (const DisplayInfo& d : displays) {
        const Rect& l = mapped[d.id].layout;
        described += QStringLiteral(" %1 %2,%3 %4x%5 at %6 (laid out %7,%8 %9x%10)")
                         .arg(d.name).arg(d.rect.minX()).arg(d.rect.minY()).arg(d.rect.width()).arg(d.rect.height())
                         .arg(d.scale).arg(l.minX()).arg(l.minY()).arg(l.width()).arg(l.height());
    }
    if (described != m_described) {
        m_described = described;
        AppLog::info(QStringLiteral("platform"), QStringLiteral("displays:") + described);
    }
    m_displays = std::move(displays);
    m_mapped = std::move(mapped);
}

std::vector<DisplayInfo> WaylandScreenService::displays()
{
    if (onMainThread()) refreshDisplays();
    std::lock_guard lock(m_displaysMutex);
    return m_displays;
}

WaylandScreenService::Known WaylandScreenService::known()
{
    if (onMainThread()) refreshDisplays();
    std::lock_guard lock(m_displaysMutex);
    Known k{m_displays, m_mapped};
    // Displays a test gave no mapping: their points are their layout.
    for (const DisplayInfo& d : k.displays)
        if (!k.mapped.count(d.id)) k.mapped[d.id] = {d.rect, d.rect, d.scale};
    return k;
}

WaylandScreenService::Shot WaylandScreenService::portalShot(int timeoutMs)
{
    // A thread of its own: the wait for the portal's answer runs an event loop, which must
    // not be the caller's (the main thread would handle commands and timers inside it).
    // A thread of its own that outlives a time-out for a while: a late answer's picture is
    // still deleted. GNOME's and KDE's portals write into the pictures folder: the picture is
    // read there while it is written.
    const QString givenUp = QCoreApplication::translate("ScreenService", "The screenshot request was given up.");
    if (s_stopped.load()) return {{}, givenUp, false}; // no dialog for a capture nobody waits for
    const std::unique_ptr<PortalPicture> follower =
        PortalPicture::follow(QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
    auto handover = std::make_shared<PortalHandover>();
    std::thread([handover, timeoutMs] {
        PortalScreenshot::request(timeoutMs, kLateAnswerMs,
                                  [&handover](const PortalScreenshot::Outcome& out) { handover->give(out); });
    }).detach();
    // A long wait for the user ends when Glimso does, or gives the capture up; what the
    // portal answers after that is thrown away.
    std::optional<PortalScreenshot::Outcome> answer;
    while (!(answer = handover->take(std::chrono::milliseconds(100))))
        if (s_closing.load() || s_stopped.load()) {
            handover->abandon();
            return {{}, givenUp, false};
        }
    PortalScreenshot::Outcome outcome = std::move(*answer);
    using Kind = PortalScreenshot::Outcome::Kind;
    switch (outcome.kind) {
    case Kind::refused:
        return {{}, QCoreApplication::translate("ScreenService", "The desktop refused the screenshot."), true};
    case Kind::timedOut:
        return {{}, QCoreApplication::translate("ScreenService", "The desktop did not answer the screenshot request in time."), false};
    case Kind::failed:
        return {{}, QCoreApplication::translate("ScreenService", "The desktop could not take a screenshot (%1).").arg(outcome.detail), false};
    case Kind::unavailable:
        return {{}, QCoreApplication::translate("ScreenService", "This desktop offers no way to take a screenshot: "
                                                                 "no back end of its desktop portal can take one here (%1).")
                        .arg(outcome.detail), false};
    case Kind::picture: break;
    }
    PortalPicture::Read read = follower ? follower->take(outcome.path) : PortalPicture::read(outcome.path);
    if (follower && follower->followed())
        AppLog::info(QStringLiteral("capture"), QStringLiteral("the portal's picture read as it was written"));
    if (read.otherFormat) {
        // Not a screenshot's PNG: whatever Qt reads.
        const RegularFile::Opened file = RegularFile::open(outcome.path);
        QImageReader reader(file.file.get());
        reader.setAutoTransform(false);
        read.image = file ? toImageFormat(reader.read()) : QImage();
        if (read.image.isNull()) read.error = file ? reader.errorString() : file.error;
    }
    PortalScreenshot::discard(outcome);
    if (read.image.isNull())
        return {{}, QCoreApplication::translate("ScreenService", "The desktop's screenshot could not be read (%1).")
                        .arg(read.error), false};
    return {std::move(read.image), {}, false};
}

std::optional<ScreenImage> WaylandScreenService::copyFromCompositor(const Rect& region, const Known& known)
{
    if (!m_screencopy) return std::nullopt;
    for (const DisplayInfo& d : known.displays) {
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
        const DisplayMap::Mapped& m = known.mapped.at(d.id);
        return DesktopPicture::cut(output, m.layout, DesktopPicture::Placement{region, DisplayMap::toLayout(m, region)},
                                   d.scale);
    }
    return std::nullopt; // across displays: the portal's one picture serves
}

DesktopPicture::Placement WaylandScreenService::place(const Known& known, const Rect& region)
{
    Rect all = Rect::null();
    for (const DisplayInfo& d : known.displays) all = all.isNull() ? d.rect : all.united(d.rect);
    const Rect area = region.intersected(all);
    if (area.isEmpty()) return {Rect::null(), Rect::null()};
    // Mapped through the display holding its centre, else the one it overlaps most.
    const DisplayInfo* through = nullptr;
    double best = 0;
    for (const DisplayInfo& d : known.displays) {
        if (d.rect.contains(Point{area.midX(), area.midY()})) {
            through = &d;
            break;
        }
        if (const double overlap = d.rect.intersected(area).area(); overlap > best) {
            best = overlap;
            through = &d;
        }
    }
    if (!through) return {area, area};
    return {area, DisplayMap::toLayout(known.mapped.at(through->id), area)};
}

ScreenImage WaylandScreenService::captureRegion(const Rect& region, const WindowIds& leaveOut)
{
    (void)leaveOut; // Wayland pictures the screen as it is: no window can be left out
    const Clock::time_point asked = Clock::now();
    const Known k = known();
    if (auto copied = copyFromCompositor(region, k)) return *std::move(copied);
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
    Rect shown = Rect::null();
    for (const auto& [id, m] : k.mapped) shown = shown.isNull() ? m.layout : shown.united(m.layout);
    return DesktopPicture::cut(shot.picture, shown, place(k, region), DesktopPicture::scaleFor(k.displays, region));
}

CaptureWait WaylandScreenService::captureWait()
{
    s_stopped.store(false); // a capture begins
    // A compositor's own copy answers at once, but the portal may serve in its place.
    const auto [asks, stored] = permission();
    return asks && stored == PortalPermission::Stored::nothing ? CaptureWait::user : CaptureWait::desktop;
}

void WaylandScreenService::stopWaiting() { s_stopped.store(true); }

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

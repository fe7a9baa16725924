/*
 * Serves screen captures from KWin's screenshot calls, with another ScreenService behind them for
 * regions. captureRegion tries the picture of one screen, then that of an area, then the fallback;
 * captures of windows do not turn to the fallback. Answers go through take, except one that says
 * the screen is unknown, and take keeps m_refused and the shared grant up to date. The pictures
 * are then cut to the wanted rectangle by DesktopPicture or windowPicture.
 */
#include "platform/wayland/kwin_screen_service.h"

#include "core/image.h"
#include "diagnostics/app_log.h"
#include "platform/wayland/desktop_picture.h"

#include <QCoreApplication>
#include <QPainter>
#include <cmath>

namespace glimso {

namespace {

// The smallest whole-point rectangle holding `r`: what KWin is asked for.
Rect outward(const Rect& r)
{
    // A span from 10.4 to 20.2 becomes 10 to 21, so 11 points wide; rounding up its width of 9.8
    // alone would give 10 and miss the end.
    const double x = std::floor(r.minX()), y = std::floor(r.minY());
    return Rect(x, y, std::ceil(r.maxX()) - x, std::ceil(r.maxY()) - y);
}

} // namespace

KWinScreenService::KWinScreenService(std::unique_ptr<ScreenService> fallback, std::shared_ptr<PortalGrant> grant,
                                     std::shared_ptr<KWinWindowTable> windows, Shots shots)
    : m_fallback(std::move(fallback)), m_grant(std::move(grant)), m_windows(std::move(windows)), m_shots(std::move(shots))
{
}

// exchange returns the earlier value, so a run of refusals is logged once, as is the return to
// working. A failure of another kind leaves m_refused as it was; only a picture clears it.
std::optional<QImage> KWinScreenService::take(const KWinScreenshot::Result& result, const char* what)
{
    if (!result.image.isNull()) {
        m_grant->set(PortalGrant::State::granted);
        if (m_refused.exchange(false))
            AppLog::info(QStringLiteral("capture"), QStringLiteral("KWin lets Glimso capture the screen again"));
        return result.image;
    }
    if (result.refused) {
        if (!m_refused.exchange(true))
            AppLog::info(QStringLiteral("capture"),
                         QStringLiteral("KWin refused its screenshot interface (Glimso's desktop entry must "
                                        "list it); the portal takes over: ") + result.error);
    } else {
        AppLog::info(QStringLiteral("capture"), QStringLiteral("KWin could not capture %1: %2").arg(QLatin1String(what), result.error));
    }
    return std::nullopt;
}

ScreenImage KWinScreenService::captureRegion(const Rect& region, const WindowIds& leaveOut)
{
    // Asked every time, refused or not: a refusal costs one call, and the user may have
    // installed Glimso's desktop entry meanwhile.
    const std::vector<DisplayInfo> known = displays();
    // Within one screen, that screen's picture: never with the pointer in it.
    for (const DisplayInfo& d : known) {
        if (d.name.isEmpty() || !d.rect.contains(region)) continue;
        if (!knowsScreen(d.name)) break;
        const KWinScreenshot::Result shot = m_shots.screen(d.name);
        if (shot.unknownScreen) {
            forgetScreen(d.name);
            break;
        }
        if (auto picture = take(shot, "the screen")) return DesktopPicture::cut(*picture, d.rect, region, d.scale);
        // After a refusal the area request would most likely be refused as well, so the fallback
        // is asked at once; after another kind of failure the area is still tried.
        if (m_refused) return m_fallback->captureRegion(region, leaveOut);
        break;
    }
    // Clipped to the displays and widened to whole points; the cut below measures the picture
    // against this widened area and takes the exact region out of it.
    const Rect area = outward(region.intersected(DesktopPicture::layout(known)));
    if (area.isEmpty()) return m_fallback->captureRegion(region, leaveOut);
    if (auto picture = take(m_shots.area(area), "the area"))
        return DesktopPicture::cut(*picture, area, region, DesktopPicture::scaleFor(known, region));
    return m_fallback->captureRegion(region, leaveOut);
}

bool KWinScreenService::knowsScreen(const QString& name)
{
    std::lock_guard lock(m_unknownMutex);
    return !m_unknownScreens.count(name);
}

void KWinScreenService::forgetScreen(const QString& name)
{
    std::lock_guard lock(m_unknownMutex);
    // Asked once: KWin's names do not change, and every capture would ask in vain.
    if (m_unknownScreens.insert(name).second)
        AppLog::info(QStringLiteral("capture"),
                     QStringLiteral("KWin has no screen named %1 (XWayland names its own): its area is asked for instead")
                         .arg(name));
}

std::optional<QImage> KWinScreenService::windowPicture(const KWinWindowTable::Window& window, const char* what)
{
    std::optional<QImage> picture = take(m_shots.window(window.handle), what);
    // An empty pictured rectangle counts as the frame itself, and the picture is then returned
    // uncut.
    const Rect shown = window.pictured.isEmpty() ? window.rect : window.pictured;
    if (!picture || shown == window.rect || shown.width() <= 0) return picture;
    // Pixels per point as pictured. With 840 points pictured at 1680 pixels s is 2, and a frame 20
    // points in and 800 wide is cut at pixel 40, 1600 wide.
    const double s = picture->width() / shown.width();
    const QRect frame(int(std::lround((window.rect.minX() - shown.minX()) * s)),
                      int(std::lround((window.rect.minY() - shown.minY()) * s)),
                      int(std::lround(window.rect.width() * s)), int(std::lround(window.rect.height() * s)));
    // Rounding can push the frame a pixel past the picture, and copy would pad whatever lies
    // outside.
    return picture->copy(frame.intersected(picture->rect()));
}

ScreenImage KWinScreenService::captureWindow(uint32_t windowId)
{
    const std::optional<KWinWindowTable::Window> window = m_windows->find(windowId);
    if (!window)
        return ScreenImage::failure(QCoreApplication::translate("ScreenService", "The window is no longer on the screen."));
    // The image is reported as showing the window's frame, which is what windowPicture cut it to.
    if (auto picture = windowPicture(*window, "the window")) return {toImageFormat(*picture), window->rect, {}};
    return ScreenImage::failure(QCoreApplication::translate("ScreenService", "The window could not be captured alone."));
}

// The canvas covers the whole region, not clipped to the displays, at one scale even where the
// region spans several. What no window covers stays transparent.
ScreenImage KWinScreenService::captureApplicationRegion(const Rect& region, int32_t pid)
{
    const std::vector<KWinWindowTable::Window> windows = m_windows->ofProcess(pid);
    if (windows.empty())
        return ScreenImage::failure(QCoreApplication::translate("ScreenService", "The window could not be captured alone."));
    const double scale = DesktopPicture::scaleFor(displays(), region);
    QImage canvas(std::max(1, int(region.width() * scale)), std::max(1, int(region.height() * scale)), kImageFormat);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Back to front: the application's own windows over one another, nothing else.
    for (const KWinWindowTable::Window& w : windows) {
        if (!w.rect.intersects(region)) continue;
        const std::optional<QImage> picture = windowPicture(w, "a window");
        if (!picture) continue;
        // Measured from the region's corner, so at scale 2 a window starting 50 points to the left
        // of it is drawn from -100 and the painter clips what lies off the canvas.
        const QRectF target((w.rect.minX() - region.minX()) * scale, (w.rect.minY() - region.minY()) * scale,
                            w.rect.width() * scale, w.rect.height() * scale);
        painter.drawImage(target, *picture);
    }
    painter.end();
    return {canvas, region, {}};
}

} // namespace glimso

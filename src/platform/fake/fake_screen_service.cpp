/*
 * Answers captures from lists of scripted displays and windows, recording each request before its
 * outcome is decided, so failed captures are in the record too. Region captures read one display
 * and can be held on a condition variable until releaseCaptures(), stopWaiting() or the time limit
 * ends the wait; window and application captures read the window list and do not wait. One mutex
 * guards the lists, the hold and the counters, and a region capture gives it up before drawing.
 */
#include "platform/fake/fake_screen_service.h"

#include "core/image.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace glimso {
namespace {

// Rounds to the nearest pixel, halves away from zero: 10.25 points at scale 2 make 20.5, which
// gives 21.
int pixels(double points, double scale) { return static_cast<int>(std::lround(points * scale)); }

// The part of `image` (covering `covers`, `scale` pixels per point) that shows `region`.
QImage cut(const QImage& image, const Rect& covers, const Rect& region, double scale)
{
    // Moves the region into the image's own coordinates before scaling: with `covers` starting at
    // x 100 and scale 2, a region from x 110 that is 50 points wide is cut at pixel 20, 100 pixels
    // wide.
    const Rect local = region.offsetBy(-covers.minX(), -covers.minY());
    return image.copy(pixels(local.minX(), scale), pixels(local.minY(), scale),
                      pixels(local.width(), scale), pixels(local.height(), scale));
}

} // namespace

void FakeScreenService::addDisplay(const DisplayInfo& display, const QImage& image)
{
    std::lock_guard lock(m_mutex);
    m_displays.push_back({display, image, {}});
}

void FakeScreenService::setDisplayContent(uint32_t displayId, std::function<QImage()> draw)
{
    std::lock_guard lock(m_mutex);
    for (Display& d : m_displays)
        if (d.info.id == displayId) d.draw = std::move(draw);
}

void FakeScreenService::removeDisplay(uint32_t displayId)
{
    std::lock_guard lock(m_mutex);
    std::erase_if(m_displays, [&](const Display& d) { return d.info.id == displayId; });
}

void FakeScreenService::addWindow(uint32_t id, int32_t pid, const Rect& rect, const QImage& image)
{
    std::lock_guard lock(m_mutex);
    m_windows.push_back({id, pid, rect, toImageFormat(image)});
}

void FakeScreenService::removeWindow(uint32_t id)
{
    std::lock_guard lock(m_mutex);
    std::erase_if(m_windows, [&](const Window& w) { return w.id == id; });
}

void FakeScreenService::setFailure(std::optional<QString> error)
{
    std::lock_guard lock(m_mutex);
    m_failure = std::move(error);
}

std::vector<FakeScreenService::Capture> FakeScreenService::captures() const
{
    std::lock_guard lock(m_mutex);
    return m_captures;
}

std::vector<DisplayInfo> FakeScreenService::displays()
{
    std::lock_guard lock(m_mutex);
    std::vector<DisplayInfo> infos;
    for (const Display& d : m_displays) infos.push_back(d.info);
    return infos;
}

// Takes no lock and reads only the display it is given, so the draw callback can run with the
// mutex free. A picture of another size is stretched without keeping its proportions: a display of
// 100 by 100 points at scale 2 gives 200 by 200 pixels.
QImage FakeScreenService::displayImage(const Display& display) const
{
    const QImage image = display.draw ? display.draw() : display.image;
    const int w = pixels(display.info.rect.width(), display.info.scale);
    const int h = pixels(display.info.rect.height(), display.info.scale);
    if (image.width() == w && image.height() == h) return toImageFormat(image);
    return toImageFormat(image.scaled(w, h));
}

void FakeScreenService::holdCaptures(CaptureWait wait)
{
    std::lock_guard lock(m_mutex);
    m_hold = wait;
}

void FakeScreenService::releaseCaptures()
{
    std::lock_guard lock(m_mutex);
    m_hold.reset();
    m_released.notify_all();
}

int FakeScreenService::capturesHeld() const
{
    std::lock_guard lock(m_mutex);
    return m_held;
}

int FakeScreenService::stopsHeard() const
{
    std::lock_guard lock(m_mutex);
    return m_stops;
}

CaptureWait FakeScreenService::captureWait()
{
    std::lock_guard lock(m_mutex);
    // Forgets an earlier stopWaiting(). Until this is called, a held region capture fails at once.
    m_stopped = false;
    return m_hold.value_or(CaptureWait::none);
}

void FakeScreenService::stopWaiting()
{
    std::lock_guard lock(m_mutex);
    ++m_stops;
    m_stopped = true;
    m_released.notify_all();
}

ScreenImage FakeScreenService::captureRegion(const Rect& region, const WindowIds& leaveOut)
{
    std::unique_lock lock(m_mutex);
    m_captures.push_back({Capture::Kind::region, region, leaveOut, 0, 0});
    if (m_hold) {
        ++m_held;
        // The wait gives up the mutex, so other threads can release or stop the capture meanwhile.
        // The condition is checked before sleeping, so a stop that is still set ends the wait
        // immediately.
        const bool released = m_released.wait_for(lock, std::chrono::milliseconds(kHoldLimitMs),
                                                   [&] { return !m_hold || m_stopped; });
        --m_held;
        // Checked first, so a stop wins even when the hold was released as well.
        if (m_stopped) return ScreenImage::failure(QStringLiteral("The capture was given up."));
        if (!released) return ScreenImage::failure(QStringLiteral("The desktop did not answer in time."));
    }
    // Looked at after the wait, so a failure set while the capture was held applies to it.
    if (m_failure) {
        if (m_failureEffect) m_failureEffect();
        return ScreenImage::failure(*m_failure);
    }
    // The display under the region's centre, as a capture of one display.
    const auto it = std::find_if(m_displays.begin(), m_displays.end(),
                                 [&](const Display& d) { return d.info.rect.contains(region.center()); });
    if (it == m_displays.end())
        return ScreenImage::failure(QStringLiteral("The area is not on any display."));
    // A copy, because once the mutex is free another thread may change the list and leave the
    // iterator dangling.
    const Display display = *it;
    lock.unlock(); // the content callback may call back into the fake
    // Only the part on the chosen display is captured: of a region 100 points wide with 70 on that
    // display, the picture and the returned rect cover 70.
    const Rect shown = region.intersected(display.info.rect);
    QImage image = cut(displayImage(display), display.info.rect, shown, display.info.scale);
    if (image.isNull()) return ScreenImage::failure(QStringLiteral("The area is empty."));
    return {image, shown, {}};
}

ScreenImage FakeScreenService::captureWindow(uint32_t windowId)
{
    std::lock_guard lock(m_mutex);
    m_captures.push_back({Capture::Kind::window, Rect::null(), {}, windowId, 0});
    if (m_failure) return ScreenImage::failure(*m_failure);
    const auto it = std::find_if(m_windows.begin(), m_windows.end(),
                                 [&](const Window& w) { return w.id == windowId; });
    if (it == m_windows.end())
        return ScreenImage::failure(QStringLiteral("The window is no longer on screen."));
    return {it->image, it->rect, {}};
}

ScreenImage FakeScreenService::captureApplicationRegion(const Rect& region, int32_t pid)
{
    std::lock_guard lock(m_mutex);
    m_captures.push_back({Capture::Kind::application, region, {}, 0, pid});
    if (m_failure) return ScreenImage::failure(*m_failure);
    // The first display's scale sets the resolution wherever the region lies; without displays a
    // point is one pixel.
    const double scale = m_displays.empty() ? 1.0 : m_displays.front().info.scale;
    QImage canvas = makeImage(pixels(region.width(), scale), pixels(region.height(), scale));
    if (canvas.isNull()) return ScreenImage::failure(QStringLiteral("The area is empty."));
    QPainter painter(&canvas);
    // The list runs back to front, so later windows paint over earlier ones.
    for (const Window& w : m_windows) {
        if (w.pid != pid) continue;
        // Relative to the region: a window 10 points right of its left edge is drawn from pixel 20
        // at scale 2.
        const QRectF target((w.rect.minX() - region.minX()) * scale,
                            (w.rect.minY() - region.minY()) * scale, w.rect.width() * scale,
                            w.rect.height() * scale);
        painter.drawImage(target, w.image);
    }
    painter.end();
    return {canvas, region, {}};
}

size_t FakeScreenService::parkBuffers()
{
    std::lock_guard lock(m_mutex);
    ++m_buffersParked;
    return 0;
}

int FakeScreenService::buffersParked() const
{
    std::lock_guard lock(m_mutex);
    return m_buffersParked;
}

void FakeScreenService::releaseBuffers()
{
    std::lock_guard lock(m_mutex);
    ++m_buffersReleased;
}

int FakeScreenService::buffersReleased() const
{
    std::lock_guard lock(m_mutex);
    return m_buffersReleased;
}

} // namespace glimso

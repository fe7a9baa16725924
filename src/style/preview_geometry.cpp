/*
 * Works out the thumbnail's size and position and tells clicks from drags, without touching a
 * window. A gesture runs press, moves, release; the release reads the state the earlier calls left
 * and clears it for the next press.
 */
#include "style/preview_geometry.h"

#include <algorithm>
#include <cmath>

namespace glimso::PreviewGeometry {

QSizeF panelSize(QSize pixels)
{
    const double w = pixels.width();
    const double h = pixels.height();
    // A height of 0 or 1 avoids the division. 1920x1080 gives 1.78 and a 220x123.75 panel;
    // 100x1000 gives 0.1, whose width of 22 is raised to 40.
    const double r = h <= 1 ? w : w / h;
    const bool landscape = r >= 1 || (h <= 1 && w > 0);
    if (landscape) return QSizeF(kLongSide, std::max(kLongSide / r, kMinSide));
    return QSizeF(std::max(kLongSide * r, kMinSide), kLongSide);
}

std::optional<QRect> availableAreaAt(QPoint pointer, const QList<Screen>& screens, int primary)
{
    for (const Screen& screen : screens)
        if (screen.frame.contains(pointer)) return screen.available;
    if (primary >= 0 && primary < screens.size()) return screens[primary].available;
    if (!screens.isEmpty()) return screens.first().available;
    return std::nullopt;
}

QPointF panelOrigin(const QRect& available, QSizeF panel)
{
    // QRect's right() and bottom() are the last pixel inside; the edges are one further.
    const double right = available.x() + available.width();
    const double bottom = available.y() + available.height();
    // A 1920x1080 area at (0, 0) with a 220x123.75 panel gives (1680, 936.25).
    return QPointF(right - panel.width() - kMargin, bottom - panel.height() - kMargin);
}

QRectF closeButton() { return QRectF(6, 6, 20, 20); }

void Gesture::press(QPointF point)
{
    m_down = point;
    m_dragging = false;
}

bool Gesture::move(QPointF point)
{
    if (!m_down || m_dragging) return false;
    const QPointF d = point - *m_down;
    // Exactly kDragDistance still counts as a click.
    if (std::hypot(d.x(), d.y()) <= kDragDistance) return false;
    m_dragging = true;
    return true;
}

Gesture::Release Gesture::release(QPointF point, bool closeVisible)
{
    const bool dragged = m_dragging;
    const bool pressed = m_down.has_value();
    m_down.reset();
    m_dragging = false;
    if (dragged || !pressed) return Release::none;
    // While the button is hidden, its spot counts as an ordinary click.
    if (closeVisible && closeButton().contains(point)) return Release::close;
    return Release::click;
}

} // namespace glimso::PreviewGeometry

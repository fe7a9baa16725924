// The overlay's pointer and keyboard handling: activation, dragging with snapping,
// stepping by wheel and keys, nudging, and ending the pick.
#include "selection/overlay_model.h"

#include "selection/snapping.h"

#include <algorithm>
#include <cmath>

namespace glimso {

namespace {

constexpr double kSnapThreshold = 6;
// A press and release closer than this is a click, not a drag.
constexpr double kClickSlop = 4;
// Touchpad pixels per candidate step; a wheel steps once per line.
constexpr double kPreciseScrollStep = 18;
// More steps than any candidate list is long change nothing but the log.
constexpr double kMaxScrollSteps = 64;

bool isFinite(Point p) { return std::isfinite(p.x) && std::isfinite(p.y); }

Point clampedInto(Point p, const Rect& bounds)
{
    return {std::clamp(p.x, bounds.minX(), bounds.maxX()),
            std::clamp(p.y, bounds.minY(), bounds.maxY())};
}

} // namespace

void OverlayModel::activate()
{
    if (m_active) return;
    m_active = true;
    rebuild(false);
    redraw();
    if (onActivate) onActivate();
}

void OverlayModel::setActive(bool active)
{
    if (m_active == active) return;
    m_active = active;
    redraw();
}

void OverlayModel::placedInWindow(Point pointer)
{
    if (isFinite(pointer)) m_mouse = pointer;
    rebuild(false);
    redraw();
}

void OverlayModel::pointerMoved(Point p)
{
    if (!isFinite(p)) return;
    m_mouse = p;
    activate();
    rebuild(canReuseAX());
    redraw();
}

void OverlayModel::mouseDown(Point p)
{
    if (!isFinite(p)) return;
    activate();
    m_dragStart = p;
    // A nudged rectangle survives the press; only a real drag replaces it.
    if (m_nudged) return;
    if (m_dragRect) {
        m_dragRect.reset();
        redraw();
    }
}

void OverlayModel::mouseDragged(Point p)
{
    if (!m_dragStart || !isFinite(p)) return;
    const Rect& bounds = m_in.bounds;
    p = clampedInto(p, bounds);
    if (m_in.snapToEdges) {
        std::vector<Rect> rects;
        rects.reserve(1 + m_in.windows.size() + m_cachedAX.size() + m_visualRects.size());
        rects.push_back(bounds);
        for (const WindowInfo& w : m_in.windows) rects.push_back(w.rect);
        for (const Candidate& c : m_cachedAX) rects.push_back(c.rect);
        rects.insert(rects.end(), m_visualRects.begin(), m_visualRects.end());
        const Snapping::Edges edges = Snapping::edges(rects);
        p.x = Snapping::snap(p.x, edges.x, kSnapThreshold);
        p.y = Snapping::snap(p.y, edges.y, kSnapThreshold);
    }
    const Point start = *m_dragStart;
    if (std::hypot(p.x - start.x, p.y - start.y) <= kClickSlop) return;
    m_nudged = false;
    m_dragRect = Rect(std::min(start.x, p.x), std::min(start.y, p.y), std::abs(p.x - start.x),
                      std::abs(p.y - start.y))
                     .integral();
    redraw();
}

void OverlayModel::mouseUp(Point p)
{
    // A release without a press here belongs to a click made before the overlay
    // appeared (or on another display); it must not end the pick.
    if (!m_dragStart) return;
    m_clickPoint = m_dragRect || !isFinite(p) ? std::nullopt : std::optional<Point>(p);
    const std::optional<Selection> r = result();
    m_dragStart.reset();
    if (onDone) onDone(r);
}

void OverlayModel::rightMouseDown()
{
    if (onDone) onDone(std::nullopt);
}

void OverlayModel::scrolled(double deltaY, bool precise)
{
    if (!std::isfinite(deltaY)) return;
    const double step = precise ? kPreciseScrollStep : 1;
    m_scrollAccum += deltaY;
    // A runaway delta would loop for ever; keep its remainder and a bounded number of steps.
    const double limit = step * kMaxScrollSteps;
    if (std::abs(m_scrollAccum) > limit)
        m_scrollAccum = std::copysign(limit, m_scrollAccum) + std::fmod(m_scrollAccum, step);
    while (m_scrollAccum >= step) {
        changeLevel(-1);
        m_scrollAccum -= step;
    }
    while (m_scrollAccum <= -step) {
        changeLevel(+1);
        m_scrollAccum += step;
    }
}

void OverlayModel::modifiersChanged(Qt::KeyboardModifiers modifiers)
{
    const bool deepest = modifiers.testFlag(Qt::AltModifier);
    if (deepest == m_deepest) return;
    m_deepest = deepest;
    m_userOffset = 0;
    rebuild(false);
    redraw();
}

bool OverlayModel::keyPressed(int key, Qt::KeyboardModifiers modifiers)
{
    if (modifiers.testFlag(Qt::ShiftModifier)) {
        const bool resize = modifiers.testFlag(Qt::ControlModifier);
        switch (key) {
        case Qt::Key_Left: nudge(-1, 0, resize); return true;
        case Qt::Key_Right: nudge(+1, 0, resize); return true;
        case Qt::Key_Down: nudge(0, +1, resize); return true;
        case Qt::Key_Up: nudge(0, -1, resize); return true;
        default: break;
        }
    }
    switch (key) {
    case Qt::Key_T:
        if (auto r = result(); r && onText) onText(*r);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (onDone) onDone(result());
        return true;
    case Qt::Key_Escape:
        if (onDone) onDone(std::nullopt);
        return true;
    case Qt::Key_Down: changeLevel(+1); return true;
    case Qt::Key_Up: changeLevel(-1); return true;
    default: return false;
    }
}

void OverlayModel::nudge(double dx, double dy, bool resize)
{
    if (!std::isfinite(dx) || !std::isfinite(dy)) return;
    const std::optional<Rect> s = selection();
    if (!s) return;
    const Rect& bounds = m_in.bounds;
    if (resize) {
        const double width = std::min(std::max(s->width() + dx, 2.0), bounds.maxX() - s->minX());
        const double height = std::min(std::max(s->height() + dy, 2.0), bounds.maxY() - s->minY());
        m_dragRect = Rect(s->minX(), s->minY(), width, height);
    } else {
        const double x = std::min(std::max(s->minX() + dx, bounds.minX()), bounds.maxX() - s->width());
        const double y = std::min(std::max(s->minY() + dy, bounds.minY()), bounds.maxY() - s->height());
        m_dragRect = Rect(x, y, s->width(), s->height());
    }
    m_nudged = true;
    redraw();
}

} // namespace glimso

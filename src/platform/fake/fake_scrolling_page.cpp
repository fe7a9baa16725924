/*
 * Simulates a scrolling page by installing two callbacks, one that draws the display at each
 * region capture and one that moves the page on each scroll. Both share one state object with the
 * page, so hang(), close() and the scroll position take effect at the next scroll or capture. The
 * callbacks keep that state alive after the page object is gone, but the input service is held by
 * plain pointer and must outlive the drawing.
 */
#include "platform/fake/fake_scrolling_page.h"

#include "core/image.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace glimso {

FakeScrollingPage::FakeScrollingPage(FakeScreenService& screens, FakeInputService& input, uint32_t displayId,
                                     const Rect& viewport, QImage page, int pixelsPerClick)
    : m_state(std::make_shared<State>())
{
    // The display must already be added, as its rect and scale are read once, here.
    DisplayInfo display;
    for (const DisplayInfo& d : screens.displays())
        if (d.id == displayId) display = d;
    const double s = display.scale;
    const auto px = [s](double points) { return int(std::lround(points * s)); };
    m_state->page = toImageFormat(page);
    m_state->viewport = QRect(px(viewport.minX() - display.rect.minX()), px(viewport.minY() - display.rect.minY()),
                              px(viewport.width()), px(viewport.height()));
    m_state->pixelsPerClick = pixelsPerClick;
    m_state->input = &input;
    m_state->scale = s;
    m_state->origin = display.rect.origin();
    // A desktop with a gradient, so that a closed window never looks like the page.
    m_state->desktop = QImage(px(display.rect.width()), px(display.rect.height()), kImageFormat);
    for (int y = 0; y < m_state->desktop.height(); ++y)
        std::fill_n(reinterpret_cast<QRgb*>(m_state->desktop.scanLine(y)), m_state->desktop.width(),
                    qRgb(40, y % 256, 90));

    screens.setDisplayContent(displayId, [state = m_state] {
        QImage screen = state->desktop.copy();
        QPainter painter(&screen);
        if (!state->closed)
            painter.drawImage(state->viewport.topLeft(), state->page,
                              QRect(0, state->position, state->viewport.width(), state->viewport.height()));
        if (const auto at = state->input->pointerPosition(); state->showPointer && at) {
            // An arrow's box below and right of its tip.
            const QPoint tip(int(std::lround((at->x - state->origin.x) * state->scale)),
                             int(std::lround((at->y - state->origin.y) * state->scale)));
            painter.fillRect(QRect(tip, QSize(12, 20) * state->scale), Qt::black);
        }
        return screen;
    });
    input.onScroll([state = m_state, viewport](const FakeInputService::Scroll& scroll) {
        // The wheel goes to whatever lies under the pointer.
        if (state->hung || state->closed || !viewport.contains(scroll.at)) return;
        // A page shorter than the viewport gives 0 and cannot move.
        const int end = std::max(0, state->page.height() - state->viewport.height());
        int by = scroll.clicks * state->pixelsPerClick;
        if (scroll.points != 0) {
            // Truncates to whole lines and keeps the rest, with its sign. At 2 pixels per point
            // and lines of 16, a scroll of 10 points wants 20, moves 16 and carries 4; the next
            // wants 24, moves 16 and carries 8.
            const double wanted = scroll.points * state->pixelsPerPoint + state->carried;
            by = int(wanted / state->lineRows) * state->lineRows;
            state->carried = wanted - by;
        }
        state->position = std::clamp(state->position + by, 0, end);
    });
}

void FakeScrollingPage::scrollByPoints(double pixelsPerPoint, int lineRows)
{
    m_state->pixelsPerPoint = pixelsPerPoint;
    // At least 1, because the scroll callback divides by it.
    m_state->lineRows = std::max(1, lineRows);
}

} // namespace glimso

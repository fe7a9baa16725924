#pragma once

#include "core/geometry.h"
#include "platform/fake/fake_input_service.h"
#include "platform/fake/fake_screen_service.h"

#include <QImage>
#include <memory>

namespace glimso {

// A scrolling application on the fake desktop: a tall page seen through a viewport of one
// display, moved by a fixed number of pixels per wheel notch and stopping at its end. It
// can hang (scrolls no longer move it) or close (the viewport shows the desktop).
class FakeScrollingPage {
public:
    // Draws `page` in `viewport` (global points) of the display `displayId` of `screens` from
    // now on, and moves it on the wheel of `input`. The page is in display pixels and at
    // least as wide as the viewport.
    FakeScrollingPage(FakeScreenService& screens, FakeInputService& input, uint32_t displayId,
                      const Rect& viewport, QImage page, int pixelsPerClick);

    // Scrolls by points too: `pixelsPerPoint` a point (the scale, times what the application
    // multiplies by), moved by whole lines of `lineRows` with the rest carried to the next
    // scroll, as a terminal does.
    void scrollByPoints(double pixelsPerPoint, int lineRows = 1);
    // Draws the pointer over the screen where the desktop puts it into its pictures.
    void showPointer() { m_state->showPointer = true; }

    int position() const { return m_state->position; } // page row at the viewport's top
    void hang() { m_state->hung = true; }
    void close() { m_state->closed = true; }

private:
    struct State {
        QImage page;
        QImage desktop;
        QRect viewport; // display pixels
        int pixelsPerClick = 0;
        double pixelsPerPoint = 0;
        int lineRows = 1;
        double carried = 0; // pixels short of a whole line
        bool showPointer = false;
        FakeInputService* input = nullptr;
        double scale = 1;
        Point origin; // the display's
        int position = 0;
        bool hung = false;
        bool closed = false;
    };
    std::shared_ptr<State> m_state;
};

} // namespace glimso

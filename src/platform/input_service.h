#pragma once

#include "core/geometry.h"

#include <QString>
#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

namespace glimso {

// The pointer and synthetic scrolling, for the scrolling capture. Main thread.
class InputService {
public:
    virtual ~InputService() = default;

    // Where the pointer is, in global points; nothing when it cannot be read.
    virtual std::optional<Point> pointerPosition() = 0;
    // Moves the pointer without a click.
    virtual void warpPointer(Point to) = 0;

    // Turns the wheel under `at` by `clicks` notches (the pointer moves there first):
    // positive scrolls the content up to show what lies below, negative back. One notch
    // moves the content by as much as the application chooses (no exact-pixel scrolling
    // on X11); callers measure the real shift.
    virtual void scrollWheel(Point at, int clicks) = 0;
    // Whether the pointer can be moved and the wheel turned for another application at all
    // (a Wayland desktop gives it only through an interface of its own).
    virtual bool synthesizesInput() const { return true; }

    // Whether scrollPoints is offered: the desktop hands a distance in points on to the
    // application (wlroots' virtual pointer, as a touchpad would), rather than notches.
    virtual bool scrollsByPoints() const { return false; }
    // Scrolls the content under `at` by `points` (the pointer moves there first): positive
    // shows what lies below. The application may still make more or less of it (foot
    // multiplies by 3 and rounds to its lines); callers measure the real shift.
    virtual void scrollPoints(Point at, double points) { (void)at, (void)points; }
    // Gets ready to drive the pointer for a run, where the desktop asks the user first (the
    // RemoteDesktop portal): `ready` gets nothing once it may, else why not (for the user,
    // translated). It may be called before this returns. endScrolling lets go of what was
    // taken; both are harmless where nothing is asked.
    virtual void prepareScrolling(std::function<void(std::optional<QString> refusal)> ready) { ready(std::nullopt); }
    virtual void endScrolling() {}
    // Whether the pointer may show in pictures of the screen (wlroots draws a software
    // pointer into its copies of an output), so that it must be kept off what is pictured.
    virtual bool pointerShowsInPictures() const { return false; }

    // Roughly how far one notch moves content (GTK about 38, Qt and browsers 48 to 57).
    static constexpr double typicalPointsPerClick = 50;

    // The notches that make a scroll of about `distance` points, at least one. Rounded down
    // so that a step rarely scrolls further than asked.
    static int clicksFor(double distance)
    {
        return std::max(1, static_cast<int>(std::floor(distance / typicalPointsPerClick)));
    }
};

} // namespace glimso

#pragma once

#include "core/geometry.h"

#include <QString>
#include <memory>
#include <optional>

namespace glimso {

// A pointer of Glimso's own: on a wlroots compositor (sway, Hyprland, river, labwc) its
// virtual-pointer protocol, on KWin its fake input (offered only to a program whose
// desktop entry lists org_kde_kwin_fake_input under X-KDE-Wayland-Interfaces). Either moves
// the seat's pointer to exact points of the output layout and scrolls by a distance rather
// than notches. Where the pointer is, no protocol says: a transparent layer surface over
// every output catches it for a moment. A connection of its own; main thread. Coordinates
// are in the compositor's layout (both lay their outputs out in points).
class VirtualPointer {
public:
    // Nothing when no compositor answers or it offers neither.
    static std::unique_ptr<VirtualPointer> connect();
    // KWin's fake input, rather than wlroots' virtual pointer.
    bool isKWinFakeInput() const;
    ~VirtualPointer();

    struct Place {
        QString output; // the output's name
        Point at;       // on it, from its top-left corner
    };
    // Where the pointer is; nothing without the layer shell, or when the compositor does
    // not say in time.
    std::optional<Place> locate();
    // Moves the pointer to `to` of the layout `layout` (the box around every output).
    void moveTo(Point to, const Rect& layout);
    // Scrolls at `at` by `points` as a touchpad would (no notches: the application takes
    // them as they are), or by wheel notches; the pointer moves there first.
    void scrollPoints(Point at, const Rect& layout, double points);
    void scrollNotches(Point at, const Rect& layout, int notches);

    struct State;

private:
    explicit VirtualPointer(std::unique_ptr<State> state);
    void move(Point to, const Rect& layout); // sent, not waited for
    std::unique_ptr<State> m_state;
};

} // namespace glimso

#pragma once

#include <QList>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <optional>

namespace glimso {

// Where the floating preview sits and how big it is, and how its mouse gestures read;
// in points (logical pixels), y growing downwards.
namespace PreviewGeometry {

inline constexpr double kLongSide = 220;
inline constexpr double kMinSide = 40;
inline constexpr double kMargin = 20;        // from the bottom-right of the available area
inline constexpr double kCornerRadius = 10;
inline constexpr double kDragDistance = 3;   // a press that moves farther starts a drag
inline constexpr int kShownMs = 6000;        // shown this long by itself
inline constexpr int kAfterHoverMs = 3000;   // and this long after the pointer leaves
inline constexpr int kFadeInMs = 150;

// The thumbnail's size for an image of `pixels`: 220 along the longer side, the other side
// by the image's proportions but never under 40.
QSizeF panelSize(QSize pixels);

struct Screen {
    QRect frame;     // the whole screen
    QRect available; // without panels and docks
};

// The available area of the first screen whose frame holds the pointer, else of the
// primary screen (index `primary`); nothing without screens.
std::optional<QRect> availableAreaAt(QPoint pointer, const QList<Screen>& screens, int primary);

// The thumbnail's top-left corner: 20 in from the bottom-right corner of `available`.
QPointF panelOrigin(const QRect& available, QSizeF panel);

// The close button, in view coordinates: a 20-point circle 6 points in from the top left.
QRectF closeButton();

// What a press, optional moves and a release on the thumbnail mean.
class Gesture {
public:
    enum class Release { none, click, close };

    void press(QPointF point);
    // True once, when the pointer has gone more than kDragDistance from the press: start
    // a drag.
    bool move(QPointF point);
    // What the release means: nothing after a drag or without a press, the close button,
    // or a click anywhere else. `closeVisible` while the pointer hovers the thumbnail.
    Release release(QPointF point, bool closeVisible);
    bool dragging() const { return m_dragging; }

private:
    std::optional<QPointF> m_down;
    bool m_dragging = false;
};

} // namespace PreviewGeometry
} // namespace glimso

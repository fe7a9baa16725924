#pragma once

#include "core/geometry.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>
#include <functional>
#include <optional>

class QPainter;

namespace glimso {

class OverlayModel;

// Draws one frame of a display's overlay: the frozen image, the dimming, the selection's
// outline and its label. The painter's coordinates are the overlay's own (logical
// points, the display's top-left at 0,0); its device pixel ratio should be the display's
// scale, so the frozen image lands pixel for pixel.
class OverlayPainter {
public:
    using TextMeasure = std::function<Size(const QString&)>;

    static constexpr QColor kDim{0, 0, 0, 102};           // 40 % black
    static constexpr QColor kLabelBackground{0, 0, 0, 191}; // 75 % black
    static constexpr QColor kOutline{0x0A, 0x84, 0xFF};     // the system blue

    // The label font, measured by its own metrics.
    OverlayPainter();
    OverlayPainter(QFont font, TextMeasure measure);

    // The system font at 12 points, medium weight.
    static QFont labelFont();

    // What a frame shows, in global points; two equal frames look the same.
    struct Frame {
        bool active = false;
        std::optional<Rect> selection;
        QString label;
        Rect labelBox;
        Point labelOrigin;
        Size labelSize;
        friend bool operator==(const Frame&, const Frame&) = default;
    };
    Frame frame(const OverlayModel& model) const;
    // Where two frames differ, global points, within the display: null when they are
    // equal, so a pointer move within the same element repaints nothing.
    static Rect changedArea(const Frame& before, const Frame& after, const Rect& bounds);

    void paint(QPainter& painter, const OverlayModel& model, const QImage& frozen) const;

private:
    QFont m_font;
    TextMeasure m_measure;
};

} // namespace glimso

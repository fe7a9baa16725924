#pragma once

#include "settings/style_preset.h"

#include <QPushButton>
#include <functional>

namespace glimso {

// A button showing a colour that opens the colour dialog, without an opacity control, and
// writes the chosen colour as opaque sRGB through `write`.
class ColorWell : public QPushButton {
    Q_OBJECT
public:
    ColorWell(const QString& accessibleName, std::function<void(const RGBA&)> write,
              QWidget* parent = nullptr);

    void setColor(const RGBA& color);
    RGBA color() const { return m_color; }

    // Stores what the dialog gave back; an invalid colour (cancel) changes nothing.
    void choose(const QColor& chosen);

private:
    RGBA m_color;
    std::function<void(const RGBA&)> m_write;
};

} // namespace glimso

/*
 * A button that shows a color as its icon and opens a color dialog when clicked. An accepted color
 * passes through choose(), which converts it, redraws the swatch and hands it to the write
 * callback. setColor() alone only updates the display, so showing a stored value does not write it
 * back.
 */
#include "settings/color_well.h"

#include "settings/style_form.h"

#include <QColorDialog>
#include <QPainter>
#include <QPixmap>

namespace glimso {

ColorWell::ColorWell(const QString& accessibleName, std::function<void(const RGBA&)> write,
                     QWidget* parent)
    : QPushButton(parent), m_write(std::move(write))
{
    setAccessibleName(accessibleName);
    setAutoDefault(false);
    setIconSize(QSize(36, 14));
    connect(this, &QPushButton::clicked, this, [this, accessibleName] {
        // Window-modal and deleted on close, so the settings window may close under it.
        auto* dialog = new QColorDialog(StyleForm::shownColor(m_color), this);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setWindowTitle(accessibleName);
        dialog->setWindowRole(QStringLiteral("color"));
        dialog->setOption(QColorDialog::ShowAlphaChannel, false);
        connect(dialog, &QColorDialog::colorSelected, this, &ColorWell::choose);
        dialog->open();
    });
    setColor(m_color);
}

void ColorWell::setColor(const RGBA& color)
{
    m_color = color;
    const QColor shown = StyleForm::shownColor(color);
    QPixmap swatch(iconSize() * devicePixelRatioF());
    swatch.setDevicePixelRatio(devicePixelRatioF());
    swatch.fill(Qt::transparent);
    QPainter painter(&swatch);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette().color(QPalette::Mid), 1));
    painter.setBrush(shown);
    // The half-point inset keeps the one-point outline inside the pixmap: at 36 by 14 the path
    // runs from 0.5 to 35.5 across, and the pen covers 0 to 36.
    painter.drawRoundedRect(QRectF(QPointF(0.5, 0.5), QSizeF(iconSize()) - QSizeF(1, 1)), 3, 3);
    painter.end();
    setIcon(QIcon(swatch));
    setAccessibleDescription(shown.name(QColor::HexRgb));
}

void ColorWell::choose(const QColor& chosen)
{
    // A color with no stored form leaves the swatch and the setting as they were.
    const auto stored = StyleForm::storedColor(chosen);
    if (!stored) return;
    setColor(*stored);
    if (m_write) m_write(*stored);
}

} // namespace glimso

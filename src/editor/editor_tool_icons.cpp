/*
 * Supplies the icons for the tool strip and its buttons. Tools, undo and redo look in the
 * desktop's theme first and fall back to a small painted picture, while colour swatches are always
 * painted. All painted icons go through one helper that prepares a square transparent pixmap and a
 * shared pen, so the callers only add shapes in its 32 by 32 coordinates.
 */
#include "editor/editor_tool_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <cmath>

namespace glimso::EditorToolIcons {

namespace {

constexpr int kSide = 32;

// Calls paint once, before returning, so the callers' lambdas may safely capture by reference.
// Shapes start with the grey round-capped pen and no brush, which leaves them as outlines unless
// paint sets one.
QIcon drawn(const std::function<void(QPainter&)>& paint)
{
    QPixmap pixmap(kSide, kSide);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(60, 60, 60), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    paint(painter);
    // Painting has to be finished before the pixmap is handed to the icon.
    painter.end();
    return QIcon(pixmap);
}

} // namespace

QIcon drawnIcon(EditorTool tool)
{
    switch (tool) {
    case EditorTool::arrow:
        return drawn([](QPainter& p) {
            p.drawLine(QPointF(7, 25), QPointF(24, 8));
            // Filling with the pen's colour makes the head solid, matching the shaft.
            p.setBrush(p.pen().color());
            p.drawPolygon(QPolygonF({QPointF(25, 7), QPointF(15, 9), QPointF(23, 17)}));
        });
    case EditorTool::box:
        return drawn([](QPainter& p) { p.drawRoundedRect(QRectF(6, 8, 20, 16), 3, 3); });
    case EditorTool::text:
        return drawn([](QPainter& p) {
            QFont font = p.font();
            font.setBold(true);
            font.setPixelSize(22);
            p.setFont(font);
            p.drawText(QRectF(0, 0, kSide, kSide), Qt::AlignCenter, QStringLiteral("A"));
        });
    case EditorTool::highlight:
        return drawn([](QPainter& p) {
            p.fillRect(QRectF(5, 12, 22, 9), QColor(255, 217, 0));
            p.drawLine(QPointF(5, 24), QPointF(27, 24));
        });
    case EditorTool::blur:
        return drawn([](QPainter& p) {
            // A step of 6.5 with squares of 5.5 leaves gaps of 1, and the last square ends at 7 +
            // 13 + 5.5 = 25.5. The parity of x + y alternates the two greys, starting light.
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < 3; ++x)
                    p.fillRect(QRectF(7 + 6.5 * x, 7 + 6.5 * y, 5.5, 5.5), (x + y) % 2 ? QColor(90, 90, 90) : QColor(170, 170, 170));
        });
    case EditorTool::badge:
        return drawn([](QPainter& p) {
            p.drawEllipse(QPointF(16, 16), 11, 11);
            QFont font = p.font();
            font.setBold(true);
            font.setPixelSize(14);
            p.setFont(font);
            p.drawText(QRectF(0, 0, kSide, kSide), Qt::AlignCenter, QStringLiteral("1"));
        });
    case EditorTool::magnifier:
        return drawn([](QPainter& p) {
            p.drawEllipse(QPointF(14, 14), 8, 8);
            p.drawLine(QPointF(20, 20), QPointF(27, 27));
            p.drawLine(QPointF(14, 10), QPointF(14, 18));
            p.drawLine(QPointF(10, 14), QPointF(18, 14));
        });
    case EditorTool::crop:
        return drawn([](QPainter& p) {
            p.drawPolyline(QPolygonF({QPointF(10, 4), QPointF(10, 22), QPointF(28, 22)}));
            p.drawPolyline(QPolygonF({QPointF(4, 10), QPointF(22, 10), QPointF(22, 28)}));
        });
    }
    // Reached only by a value outside the enum; the icon is then empty.
    return {};
}

QIcon icon(EditorTool tool)
{
    for (const auto& info : kEditorTools) {
        if (info.tool != tool) continue;
        // The names are tried in table order and the first one the theme has wins; with none,
        // control leaves the loops for the drawing.
        for (const char* name : info.iconNames)
            if (QIcon::hasThemeIcon(QString::fromLatin1(name))) return QIcon::fromTheme(QString::fromLatin1(name));
    }
    return drawnIcon(tool);
}

QIcon swatch(const QColor& color)
{
    return drawn([&color](QPainter& p) {
        p.setBrush(color);
        p.drawRoundedRect(QRectF(6, 6, 20, 20), 4, 4);
    });
}

QIcon undoIcon()
{
    if (QIcon::hasThemeIcon(QStringLiteral("edit-undo"))) return QIcon::fromTheme(QStringLiteral("edit-undo"));
    return drawn([](QPainter& p) {
        QPainterPath path;
        path.moveTo(9, 14);
        path.cubicTo(14, 6, 28, 8, 25, 22);
        p.drawPath(path);
        p.setBrush(p.pen().color());
        p.drawPolygon(QPolygonF({QPointF(5, 9), QPointF(13, 9), QPointF(8, 17)}));
    });
}

QIcon redoIcon()
{
    if (QIcon::hasThemeIcon(QStringLiteral("edit-redo"))) return QIcon::fromTheme(QStringLiteral("edit-redo"));
    return drawn([](QPainter& p) {
        // The undo arrow, mirrored.
        p.translate(kSide, 0);
        // Together with the shift this maps x to 32 - x, so the arrowhead's corner at 5 lands at
        // 27. The shift is needed because mirroring alone would put the drawing left of the
        // pixmap.
        p.scale(-1, 1);
        QPainterPath path;
        path.moveTo(9, 14);
        path.cubicTo(14, 6, 28, 8, 25, 22);
        p.drawPath(path);
        p.setBrush(p.pen().color());
        p.drawPolygon(QPolygonF({QPointF(5, 9), QPointF(13, 9), QPointF(8, 17)}));
    });
}

} // namespace glimso::EditorToolIcons

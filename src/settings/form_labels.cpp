/*
 * Small word-wrapped labels for the settings forms. The two warning kinds start hidden and without
 * text, and appear once say() gives them something to show.
 */
#include "settings/form_labels.h"

namespace glimso::FormLabels {

namespace {

QLabel* small(QWidget* parent)
{
    auto* label = new QLabel(parent);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * 0.85);
    label->setFont(font);
    label->setWordWrap(true);
    return label;
}

QLabel* coloured(QWidget* parent, const QColor& colour)
{
    QLabel* label = small(parent);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    // An empty label would still take up room in its form, so it stays hidden until say() has
    // text.
    label->hide();
    return label;
}

} // namespace

QLabel* caption(const QString& text, QWidget* parent)
{
    QLabel* label = small(parent);
    label->setText(text);
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

QLabel* error(QWidget* parent) { return coloured(parent, QColor(0xd0, 0x1b, 0x1b)); }

QLabel* attention(QWidget* parent) { return coloured(parent, QColor(0xe0, 0x7b, 0x00)); }

void say(QLabel* label, const QString& text)
{
    label->setText(text);
    // The accessible name is a separate copy, so it has to change with each text.
    label->setAccessibleName(text);
    label->setVisible(!text.isEmpty());
}

} // namespace glimso::FormLabels

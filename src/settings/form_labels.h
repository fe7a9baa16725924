#pragma once

#include <QLabel>

namespace glimso::FormLabels {

// A note in the caption font and the secondary colour.
QLabel* caption(const QString& text, QWidget* parent = nullptr);
// A warning in the caption font: red for errors, orange for what needs attention.
QLabel* error(QWidget* parent = nullptr);
QLabel* attention(QWidget* parent = nullptr);
// Shows `text` in the label, or hides it when empty.
void say(QLabel* label, const QString& text);

} // namespace glimso::FormLabels

#pragma once

#include "settings/style_form.h"

#include <QWidget>
#include <functional>

class QLabel;
class QSlider;

namespace glimso {

// A slider over a closed range of doubles followed by its value as text ("35 %",
// "10 pt"). Dragging writes the unrounded value through `write`; setValue shows a stored
// value without writing it back.
class ValueSlider : public QWidget {
    Q_OBJECT
public:
    ValueSlider(StyleForm::SliderScale scale, bool percent, const QString& accessibleName,
                std::function<void(double)> write, QWidget* parent = nullptr);

    void setValue(double value);
    QSlider* slider() const { return m_slider; }
    QLabel* valueLabel() const { return m_text; }

private:
    StyleForm::SliderScale m_scale;
    bool m_percent;
    std::function<void(double)> m_write;
    QSlider* m_slider;
    QLabel* m_text;
};

} // namespace glimso

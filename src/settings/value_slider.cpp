/*
 * Pairs a slider of whole-number positions with a label showing the value, the scale converting
 * between the two. A move by the user goes from position to value, then to the label and the write
 * callback; setValue goes the other way and writes nothing.
 */
#include "settings/value_slider.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>

namespace glimso {

ValueSlider::ValueSlider(StyleForm::SliderScale scale, bool percent, const QString& accessibleName,
                         std::function<void(double)> write, QWidget* parent)
    : QWidget(parent), m_scale(scale), m_percent(percent), m_write(std::move(write))
{
    m_slider = new QSlider(Qt::Horizontal, this);
    m_slider->setRange(0, m_scale.steps);
    // Whole-number division: 250 steps would give a single step of 2 and a page step of 25.
    m_slider->setSingleStep(m_scale.steps / 100);
    m_slider->setPageStep(m_scale.steps / 10);
    m_slider->setAccessibleName(accessibleName);

    m_text = new QLabel(this);
    // Fixed-width digits, so the text does not jitter while dragging.
    QFont digits = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    digits.setPointSizeF(font().pointSizeF());
    m_text->setFont(digits);
    // A fixed width keeps the slider's length the same as the text grows or shrinks.
    m_text->setFixedWidth(QFontMetrics(digits).horizontalAdvance(QStringLiteral("0000 pt")) + 4);
    m_text->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_text->setForegroundRole(QPalette::PlaceholderText); // the secondary text colour
    m_text->setAccessibleName(accessibleName);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_slider, 1);
    layout->addWidget(m_text);

    connect(m_slider, &QSlider::valueChanged, this, [this](int position) {
        const double value = m_scale.valueAt(position);
        m_text->setText(StyleForm::valueText(value, m_percent));
        // Calling an empty std::function would throw, so a slider without a callback just updates
        // its label.
        if (m_write) m_write(value);
    });
}

void ValueSlider::setValue(double value)
{
    {
        // Unblocked, valueChanged would write the value of the nearest position back over the
        // exact one being shown.
        const QSignalBlocker blocker(m_slider);
        m_slider->setValue(m_scale.positionOf(value));
    }
    // The text tells the stored value, even one outside the slider's range.
    m_text->setText(StyleForm::valueText(value, m_percent));
    m_slider->setAccessibleDescription(m_text->text());
}

} // namespace glimso

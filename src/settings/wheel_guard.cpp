#include "settings/wheel_guard.h"

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEvent>
#include <QWidget>

namespace glimso {

void WheelGuard::install(QWidget* root)
{
    auto* guard = new WheelGuard(root);
    for (QWidget* control : root->findChildren<QWidget*>()) {
        // A scroll area's own bars are what the wheel is meant for.
        if (!qobject_cast<QComboBox*>(control) && !qobject_cast<QAbstractSpinBox*>(control)
            && !(qobject_cast<QAbstractSlider*>(control) && !control->inherits("QScrollBar")))
            continue;
        // The wheel alone never gives the focus either, or the second turn would change it.
        control->setFocusPolicy(Qt::StrongFocus);
        control->installEventFilter(guard);
    }
}

bool WheelGuard::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Wheel) return false;
    auto* control = static_cast<QWidget*>(watched);
    if (takesWheel(control->hasFocus())) return false;
    // Ignored, it goes on to the parents: the scroll area around the form scrolls.
    event->ignore();
    return true;
}

} // namespace glimso

#pragma once

#include <QObject>

class QWidget;

namespace glimso {

// A combo box, spin box or slider in a form that scrolls takes the wheel only once it has
// the focus: a wheel turned to scroll the form passes over it and scrolls the form,
// instead of changing a setting that is written at once. A click or Tab gives a control
// the focus, and then the wheel changes it as usual.
class WheelGuard : public QObject {
    Q_OBJECT
public:
    // Guards every such control under `root` there now; the guard lives as long as `root`.
    static void install(QWidget* root);

    // Whether a control takes a wheel turn over it.
    static bool takesWheel(bool hasFocus) { return hasFocus; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit WheelGuard(QObject* parent) : QObject(parent) {}
};

} // namespace glimso

/*
 * Hides the application's visible top-level widgets for the lifetime of one object; the destructor
 * shows again just those it hid that still exist.
 */
#include "capture/own_windows.h"

#include <QApplication>

namespace glimso {

bool HiddenOwnWindows::placesKnown()
{
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

HiddenOwnWindows::HiddenOwnWindows(const Rect& area, bool placesKnown)
{
    // Widgets need a QApplication; under a plain core or GUI application nothing is hidden.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible()) continue;
        const QRect frame = window->frameGeometry();
        if (placesKnown && !Rect(frame.x(), frame.y(), frame.width(), frame.height()).intersects(area)) continue;
        window->hide();
        m_hidden.emplace_back(window);
    }
}

HiddenOwnWindows::~HiddenOwnWindows()
{
    for (const QPointer<QWidget>& window : m_hidden)
        if (window) window->show();
}

} // namespace glimso

/*
 * Hides the visible top-level windows over an area for an object's lifetime and remembers just
 * those, so that windows hidden before stay hidden afterwards.
 */
#include "capture/own_windows.h"

#include <QApplication>

namespace glimso {

HiddenOwnWindows::HiddenOwnWindows(const Rect& area)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible()) continue;
        const QRect frame = window->frameGeometry();
        if (!Rect(frame.x(), frame.y(), frame.width(), frame.height()).intersects(area)) continue;
        window->hide();
        m_hidden.emplace_back(window);
    }
}

HiddenOwnWindows::~HiddenOwnWindows()
{
    // A QPointer turns null when its widget is destroyed meanwhile, and such windows are skipped.
    for (const QPointer<QWidget>& window : m_hidden)
        if (window) window->show();
}

} // namespace glimso

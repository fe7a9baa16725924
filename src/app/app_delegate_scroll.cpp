// What the tray shows while a scrolling capture runs: the user sees that it works and how
// to stop it.
#include "app/app_delegate.h"

#include <QSystemTrayIcon>

namespace glimso {

void AppDelegate::showScrollProgress(int frames)
{
    if (!statusItem_) return;
    if (frames > 0) {
        scrollTooltip_ = true;
        statusItem_->setToolTip(tr("Scrolling… %n frames, Esc stops", nullptr, frames));
    } else if (std::exchange(scrollTooltip_, false)) {
        statusItem_->setToolTip(restingToolTip());
    }
}

} // namespace glimso

// What the tray shows while a scrolling capture runs: the user sees that it works and how
// to stop it.
#include "app/app_delegate.h"

#include <algorithm>

namespace glimso {

void AppDelegate::showScrollProgress(int frames)
{
    scrollFrames_ = std::max(0, frames);
    refreshTray();
}

} // namespace glimso

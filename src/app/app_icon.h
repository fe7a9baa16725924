#pragma once

#include <QIcon>
#include <QImage>

#include "app/tray_look.h"

namespace glimso {

// Glimso's viewfinder mark (data/glimso.svg), drawn at the sizes a tray or a window asks
// for: no SVG support is needed to show it.
QIcon appIcon();

// The tray icon during a delayed capture: the remaining seconds in white on a filled
// badge over the mark, legible at tray sizes. `remaining` of 0 or less gives `base`.
QImage countdownImage(const QImage& base, int remaining);
QIcon countdownIcon(const QIcon& base, int remaining);

// The tray icon while Glimso works on something the user waits for: three dots on the
// badge of the countdown.
QImage busyImage(const QImage& base);
QIcon busyIcon(const QIcon& base);

// The tray icon while a scrolling capture runs: an arrow down on the badge.
QImage scrollingImage(const QImage& base);
// The tray icon while steps are recorded: the mark with a red dot in its lower right
// corner, ringed in white so that it shows on a dark panel and on a red one.
QImage recordingImage(const QImage& base);

// The tray icon for `look`: the mark with the badge its work calls for.
QIcon trayIcon(const QIcon& base, const TrayLook& look);

} // namespace glimso

#pragma once

#include <QIcon>
#include <QImage>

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

} // namespace glimso

#pragma once

#include "onboarding/onboarding_view.h"
#include "onboarding/permission_status.h"

#include <QColor>
#include <QPixmap>

class QPalette;

namespace glimso {

// The colour of a tone on this palette: fixed green and orange that read on light and
// dark themes alike, and the palette's secondary text colour.
QColor toneColor(StatusTone tone, const QPalette& palette);

// The round status symbol of a permission, `size` logical pixels square: a filled circle
// with a tick (granted), a filled circle with a turning arrow (restart needed), a dashed
// ring (missing) and a ring with a bar across (unavailable).
QPixmap statusSymbol(PermissionStatus status, const QColor& color, int size, qreal devicePixelRatio);

} // namespace glimso

#include "style/preview_lifetime.h"

namespace glimso {

PreviewLifetime::Timer PreviewLifetime::hover(bool over)
{
    m_hovering = over;
    // The pointer leaves the thumbnail as soon as a drag carries it away; the drag itself
    // decides what follows when it ends.
    if (m_dragging || m_dismissed) return Timer::keep;
    return over ? Timer::stop : Timer::afterLeave;
}

PreviewLifetime::Timer PreviewLifetime::dragStarted()
{
    m_dragging = true;
    return Timer::stop;
}

PreviewLifetime::Timer PreviewLifetime::dragEnded(bool dropped, bool holdsData)
{
    m_dragging = false;
    m_holdsData = m_holdsData || (dropped && holdsData);
    if (dropped || m_dismissed) return Timer::stop;
    // Released where nothing took it: the thumbnail stays as if the pointer had just left.
    return m_hovering ? Timer::stop : Timer::afterLeave;
}

void PreviewLifetime::dataReleased() { m_holdsData = false; }

void PreviewLifetime::dismiss() { m_dismissed = true; }

} // namespace glimso

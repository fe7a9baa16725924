/*
 * Passes one answer between two threads; give() and abandon() hold the same lock, so an answer is
 * either kept for take() or discarded, whichever comes first.
 */
#include "platform/wayland/portal_handover.h"

namespace glimso {

void PortalHandover::give(const PortalScreenshot::Outcome& outcome)
{
    std::lock_guard lock(m_mutex);
    if (m_abandoned) {
        PortalScreenshot::discard(outcome);
        return;
    }
    m_outcome = outcome;
    m_arrived.notify_all();
}

std::optional<PortalScreenshot::Outcome> PortalHandover::take(std::chrono::milliseconds wait)
{
    std::unique_lock lock(m_mutex);
    if (!m_arrived.wait_for(lock, wait, [this] { return m_outcome.has_value(); })) return std::nullopt;
    // Emptied on taking, so that a later abandon() does not discard an answer the capture already
    // holds.
    return std::exchange(m_outcome, std::nullopt);
}

void PortalHandover::abandon()
{
    std::lock_guard lock(m_mutex);
    m_abandoned = true;
    if (m_outcome) PortalScreenshot::discard(*std::exchange(m_outcome, std::nullopt));
}

} // namespace glimso

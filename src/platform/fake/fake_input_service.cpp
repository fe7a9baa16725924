/*
 * Records warps and scrolls in call order; the pointer has moved by the time the test's scroll
 * effect runs.
 */
#include "platform/fake/fake_input_service.h"

#include <QTimer>

namespace glimso {

void FakeInputService::warpPointer(Point to)
{
    m_warps.push_back(to);
    m_pointer = to;
}

void FakeInputService::scrollWheel(Point at, int clicks)
{
    m_pointer = at;
    m_scrolls.push_back({at, clicks});
    if (m_effect) m_effect(m_scrolls.back());
}

void FakeInputService::scrollPoints(Point at, double points)
{
    m_pointer = at;
    m_scrolls.push_back({at, 0, points});
    if (m_effect) m_effect(m_scrolls.back());
}

void FakeInputService::prepareScrolling(std::function<void(std::optional<QString>)> ready)
{
    ++m_prepared;
    if (!m_answerLaterMs) return ready(m_refusal);
    // The refusal is copied now, so a later answerScrolling() does not change this answer. A delay
    // of 0 still goes through the event loop.
    QTimer::singleShot(*m_answerLaterMs, [ready = std::move(ready), refusal = m_refusal] { ready(refusal); });
}

} // namespace glimso

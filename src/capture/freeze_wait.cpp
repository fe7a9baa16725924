/*
 * Moves a freeze through its stages; each turn returns only the actions now due, and a turn that
 * comes too late returns an empty Step.
 */
#include "capture/freeze_wait.h"

namespace glimso {

FreezeWait::Step FreezeWait::ask(CaptureWait wait)
{
    if (m_stage != Stage::idle) return {}; // one grab per freeze; after a give-up, none
    Step step;
    m_aside = step.runAside = wait != CaptureWait::none;
    if (wait == CaptureWait::user) {
        m_stage = Stage::askingUser;
        m_userAsked = true;
        step.tellUser = true;
    } else {
        m_stage = Stage::grabbing;
    }
    return step;
}

FreezeWait::Step FreezeWait::arrive()
{
    if (!pending()) return {}; // given up (dropped), or already handed on
    Step step;
    step.deliver = true;
    // Left unset when the user was never told, so there is no message to take back.
    if (m_stage == Stage::askingUser) step.tellUser = false;
    m_stage = Stage::arrived;
    return step;
}

FreezeWait::Step FreezeWait::abandon()
{
    Step step;
    if (m_stage == Stage::askingUser) step.tellUser = false;
    // Only a grab running aside has a wait to end.
    if (pending()) step.stopWaiting = m_aside;
    if (m_stage != Stage::arrived) m_stage = Stage::abandoned;
    return step;
}

} // namespace glimso

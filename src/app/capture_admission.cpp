/*
 * Rules on a capture request: quitting refuses it, no running session starts it, otherwise only
 * scripts wait.
 */
#include "app/capture_admission.h"

namespace glimso::CaptureAdmission {

Decision decide(Requester requester, bool sessionRunning, bool quitting)
{
    if (quitting) return Decision::refuse;
    if (!sessionRunning) return Decision::start;
    return requester == Requester::script ? Decision::wait : Decision::refuse;
}

} // namespace glimso::CaptureAdmission

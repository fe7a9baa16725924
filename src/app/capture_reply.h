#pragma once

#include "capture/direct_capture.h"

#include <functional>
#include <type_traits>
#include <utility>

namespace glimso {

// The answer to a scripted capture as the running Glimso holds it while the capture waits
// its turn: where the outcome goes, whether the command that asked still waits for it, and
// what that command is told meanwhile. A plain function makes an answer whose caller
// always waits and is told nothing.
class CaptureReply {
public:
    using Send = std::function<void(const DirectCaptureOutcome&)>;
    struct Caller {
        std::function<bool()> waits;            // false once the command has gone
        std::function<void(bool)> behindScreen; // whether it waits for the capture on screen
    };

    CaptureReply() = default;
    template <typename F>
        requires(!std::is_same_v<std::remove_cvref_t<F>, CaptureReply>
                 && std::is_invocable_v<const F&, const DirectCaptureOutcome&>)
    CaptureReply(F send) : send_(std::move(send))
    {
    }
    CaptureReply(Send send, Caller caller) : send_(std::move(send)), caller_(std::move(caller)) {}

    void operator()(const DirectCaptureOutcome& outcome) const
    {
        if (send_) send_(outcome);
    }
    bool callerWaits() const { return !caller_.waits || caller_.waits(); }
    void setBehindScreen(bool behind) const
    {
        if (caller_.behindScreen) caller_.behindScreen(behind);
    }

private:
    Send send_;
    Caller caller_;
};

} // namespace glimso

#pragma once

#include "capture/freeze_wait.h"
#include "capture/screen_grabber.h"

#include <QObject>
#include <functional>
#include <thread>

namespace glimso {

// Freezes every display without holding up the main thread where the desktop takes its
// time (a portal, and its dialog asking the user): the grab then runs on a thread of its
// own and its result comes back through the event loop, while Glimso goes on answering
// commands. Where the screen service answers at once (X11), the grab runs right here and
// the result is handed on before start() returns: no thread, no turn of the event loop.
class PendingGrab : public QObject {
    Q_OBJECT
public:
    using Result = GrabResult<std::vector<FrozenDisplay>>;

    explicit PendingGrab(ScreenService& screens, QObject* parent = nullptr);
    // Gives up a grab still out and waits for its thread, which the service's stop ends
    // soon; the callbacks hear nothing more.
    ~PendingGrab() override;

    // Told true when the desktop asks the user before it gives the pictures, false when
    // that is over (before `done`, or on a give-up).
    std::function<void(bool asking)> onAskingUser;

    // Freezes every display and calls `done` once, on this thread, with the images or why
    // there are none; never after abandon(). Once per grab.
    void start(std::function<void(Result)> done);
    // Gives the freeze up: `done` is not called, the service stops waiting, and what it
    // gives later is dropped.
    void abandon();

    const FreezeWait& state() const { return m_state; }

private slots:
    // The thread's result, here once the thread has posted it.
    void collect();

private:
    void arrived(Result result);
    void tell(const FreezeWait::Step& step);

    ScreenService& m_screens;
    FreezeWait m_state;
    std::function<void(Result)> m_done;
    std::thread m_thread;
    Result m_result; // written by the thread, read here after it has ended
};

} // namespace glimso

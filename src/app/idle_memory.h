#pragma once

#include "app/idle_policy.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <cstdint>
#include <functional>

namespace glimso {

class ScreenService;

// Looks after the memory of captures once they stop coming. A few seconds after the last
// capture this process lets go of its pages of the kept buffers: the X server keeps the
// screen buffers and the overlays' backing stores it has filled, so the next capture finds
// them in place, and the heap's free pages go back to the system. The buffers themselves
// go when the system runs short of memory or after minutes of no capture (IdlePolicy).
// While captures keep coming nothing is touched, so a burst pays for its buffers once.
class IdleMemory : public QObject {
    Q_OBJECT
public:
    static constexpr int kDefaultIdleMs = int(IdlePolicy::kParkAfter.count());
    static constexpr int kCheckMs = 10000;

    explicit IdleMemory(ScreenService* screens, QObject* parent = nullptr);

    // A capture has ended: park after the idle time unless another one ends first.
    void captureEnded();
    void setIdleMs(int ms) { parkAfter_ = std::chrono::milliseconds(ms); }
    void setReleaseAfterMs(int ms) { releaseAfter_ = std::chrono::milliseconds(ms); }
    void setCheckMs(int ms) { checkMs_ = ms; }
    // The system's memory as the policy sees it; /proc by default.
    std::function<MemoryState()> readMemory;

    int parks() const { return parks_; }
    int releases() const { return releases_; }
    // What the X server keeps for us while parked.
    uint64_t parkedBytes() const { return parkedBytes_; }

    static MemoryState systemMemory();

private:
    void check();
    void park();
    void release();

    ScreenService* screens_;
    QTimer timer_;
    QElapsedTimer sinceCapture_;
    std::chrono::milliseconds parkAfter_ = IdlePolicy::kParkAfter;
    std::chrono::milliseconds releaseAfter_ = IdlePolicy::kReleaseAfter;
    int checkMs_ = kCheckMs;
    bool parked_ = false;
    uint64_t parkedBytes_ = 0;
    int parks_ = 0;
    int releases_ = 0;
};

} // namespace glimso

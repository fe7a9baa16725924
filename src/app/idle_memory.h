#pragma once

#include <QObject>
#include <QTimer>

namespace glimso {

class ScreenService;

// Gives the memory of captures back to the system once they stop coming: the screen
// service's buffers, and the free pages of the heap, where glibc keeps the frames of a
// few megabytes for reuse. While captures keep coming nothing is released, so a burst
// pays for its buffers once.
class IdleMemory : public QObject {
    Q_OBJECT
public:
    static constexpr int kDefaultIdleMs = 5000;

    explicit IdleMemory(ScreenService* screens, QObject* parent = nullptr);

    // A capture has ended: release after the idle time unless another one ends first.
    void captureEnded();
    void setIdleMs(int ms) { timer_.setInterval(ms); }
    int releases() const { return releases_; }

private:
    void release();

    ScreenService* screens_;
    QTimer timer_;
    int releases_ = 0;
};

} // namespace glimso

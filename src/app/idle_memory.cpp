/*
 * Gives back the memory held for captures in two stages once they stop. captureEnded() restarts
 * the clock and a single-shot timer; each check() asks IdlePolicy::decide() what to do and sets
 * the next check itself. Parking happens once per idle stretch, while the checks go on until a
 * release, after which nothing runs before the next captureEnded().
 */
#include "app/idle_memory.h"

#include "core/frame_buffers.h"
#include "diagnostics/app_log.h"
#include "platform/screen_service.h"
#include "selection/overlay_shelf.h"

#include <QFile>
#include <malloc.h>

namespace glimso {

namespace {

QByteArray readSmallFile(const char* path)
{
    QFile file(QString::fromLatin1(path));
    return file.open(QIODevice::ReadOnly) ? file.read(8192) : QByteArray();
}

} // namespace

IdleMemory::IdleMemory(ScreenService* screens, QObject* parent)
    : QObject(parent), readMemory(&IdleMemory::systemMemory), screens_(screens)
{
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &IdleMemory::check);
}

MemoryState IdleMemory::systemMemory()
{
    MemoryState state = IdlePolicy::parseMemInfo(readSmallFile("/proc/meminfo"));
    state.pressureSome10 = IdlePolicy::parsePressure(readSmallFile("/proc/pressure/memory"));
    return state;
}

void IdleMemory::captureEnded()
{
    sinceCapture_.start();
    parked_ = false;
    timer_.start(int(parkAfter_.count()));
}

void IdleMemory::check()
{
    const std::chrono::milliseconds idle(sinceCapture_.elapsed());
    const BufferAction action =
        IdlePolicy::decide(idle, parkedBytes_, readMemory ? readMemory() : MemoryState{}, parkAfter_, releaseAfter_);
    switch (action) {
    case BufferAction::keep:
        // keep comes back only while idle is below parkAfter_, so the rest is positive. With 5000
        // ms set and 4990 gone, the next check is in 11 ms; the extra one puts it past the limit.
        timer_.start(int((parkAfter_ - idle).count()) + 1);
        return;
    case BufferAction::park:
        if (!parked_) park();
        // Checks continue while parked, since memory may run short or the release time may come
        // later.
        timer_.start(checkMs_);
        return;
    case BufferAction::release:
        release();
        return;
    }
}

void IdleMemory::park()
{
    parked_ = true;
    const size_t screens = screens_ ? screens_->parkBuffers() : 0;
    const size_t overlays = OverlayShelf::shared().park();
    const std::size_t frames = FrameBuffers::releaseUnused();
    malloc_trim(0);
    // decide() weighs this figure against the available memory at the next checks; the frames are
    // not in it, as they were released.
    parkedBytes_ = screens + overlays;
    ++parks_;
    AppLog::info(QStringLiteral("capture"),
                 QStringLiteral("capture buffers parked (%1 KiB of screen images and %2 KiB of overlays "
                                "kept by the display server, %3 KiB of frames released)")
                     .arg(screens / 1024).arg(overlays / 1024).arg(frames / 1024));
}

void IdleMemory::release()
{
    parked_ = false;
    parkedBytes_ = 0;
    if (screens_) screens_->releaseBuffers();
    const size_t overlays = OverlayShelf::shared().clear();
    const std::size_t frames = FrameBuffers::releaseUnused();
    malloc_trim(0);
    ++releases_;
    AppLog::info(QStringLiteral("capture"),
                 QStringLiteral("capture buffers released (%1 KiB of frames, %2 overlay windows)")
                     .arg(frames / 1024)
                     .arg(overlays));
}

} // namespace glimso

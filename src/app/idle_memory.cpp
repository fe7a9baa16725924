/*
 * Lets a single-shot timer, restarted by each capture that ends, decide when captures have paused,
 * then empties the screen service, the overlay shelf and the unused frame buffers in one go.
 */
#include "app/idle_memory.h"

#include "core/frame_buffers.h"
#include "diagnostics/app_log.h"
#include "platform/screen_service.h"
#include "selection/overlay_shelf.h"

#include <malloc.h>

namespace glimso {

IdleMemory::IdleMemory(ScreenService* screens, QObject* parent) : QObject(parent), screens_(screens)
{
    timer_.setSingleShot(true);
    timer_.setInterval(kDefaultIdleMs);
    connect(&timer_, &QTimer::timeout, this, &IdleMemory::release);
}

void IdleMemory::captureEnded() { timer_.start(); }

void IdleMemory::release()
{
    if (screens_) screens_->releaseBuffers();
    const size_t overlays = OverlayShelf::shared().clear();
    const std::size_t frames = FrameBuffers::releaseUnused();
    // Comes after the three steps above, so that the heap pages they have just freed can go back
    // too.
    malloc_trim(0);
    ++releases_;
    AppLog::info(QStringLiteral("capture"),
                 QStringLiteral("capture buffers released (%1 KiB of frames, %2 overlay windows)")
                     .arg(frames / 1024)
                     .arg(overlays));
}

} // namespace glimso

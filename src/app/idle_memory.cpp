#include "app/idle_memory.h"

#include "diagnostics/app_log.h"
#include "platform/screen_service.h"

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
    malloc_trim(0);
    ++releases_;
    AppLog::info(QStringLiteral("capture"), QStringLiteral("capture buffers released"));
}

} // namespace glimso

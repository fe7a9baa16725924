#pragma once

#include "platform/sound_service.h"

struct ca_context;

namespace glimso {

// The desktop's event sounds through libcanberra and the freedesktop sound theme. Playing
// is asynchronous; the context is made at the first sound, and when there is no sound
// system at all every later sound is skipped without asking again. Main thread only.
class CanberraSoundService : public SoundService {
public:
    CanberraSoundService();
    ~CanberraSoundService() override;
    CanberraSoundService(const CanberraSoundService&) = delete;
    CanberraSoundService& operator=(const CanberraSoundService&) = delete;

    void beep() override;
    void playCaptureSound() override;

private:
    void play(const char* eventId, const char* description);
    ca_context* context();

    ca_context* m_context = nullptr;
    bool m_unavailable = false;
};

} // namespace glimso

/*
 * Plays two event sounds through one lazily made libcanberra context. Both public calls go through
 * play, which gets the context from context(); a failure to set up, or a missing driver at play
 * time, sets m_unavailable, and from then on each sound returns early without touching the
 * library.
 */
#include "platform/desktop/canberra_sound_service.h"

#include "core/build_info.h"
#include "diagnostics/app_log.h"
#include "platform/desktop/sound_devices.h"

#include <QString>
#include <canberra.h>

namespace glimso {

CanberraSoundService::CanberraSoundService() = default;

CanberraSoundService::~CanberraSoundService()
{
    if (m_context) ca_context_destroy(m_context);
}

void CanberraSoundService::beep() { play("bell", "Alert"); }

void CanberraSoundService::playCaptureSound() { play("screen-capture", "Screenshot taken"); }

ca_context* CanberraSoundService::context()
{
    // After a failure m_context is null, so this hands back null without another attempt.
    if (m_context || m_unavailable) return m_context;
    if (!SoundDevices::anyPresentHere()) {
        AppLog::info(QStringLiteral("sound"), QStringLiteral("no sound: no sound server or card"));
        m_unavailable = true;
        return nullptr;
    }
    int rc = ca_context_create(&m_context);
    if (rc == CA_SUCCESS)
        rc = ca_context_change_props(m_context, CA_PROP_APPLICATION_NAME, "Glimso", CA_PROP_APPLICATION_ID,
                                     build::bundleIdentifier, CA_PROP_APPLICATION_ICON_NAME, "glimso", nullptr);
    // rc holds the failure of either step: creation, or setting the properties on a context that
    // already exists and so has to be destroyed.
    if (rc != CA_SUCCESS) {
        AppLog::info(QStringLiteral("sound"), QStringLiteral("no sound: ") + QString::fromUtf8(ca_strerror(rc)));
        if (m_context) ca_context_destroy(m_context);
        m_context = nullptr;
        m_unavailable = true;
    }
    return m_context;
}

void CanberraSoundService::play(const char* eventId, const char* description)
{
    ca_context* ctx = context();
    if (!ctx) return;
    // Queued to the sound server; a missing theme file or busy device just means silence.
    const int rc = ca_context_play(ctx, 0, CA_PROP_EVENT_ID, eventId, CA_PROP_EVENT_DESCRIPTION, description,
                                   CA_PROP_CANBERRA_CACHE_CONTROL, "permanent", nullptr);
    // Other errors keep the context, so the next sound tries again.
    if (rc == CA_ERROR_NODRIVER) {
        // No backend opens (no sound server, no device): stop trying for this run.
        AppLog::info(QStringLiteral("sound"), QStringLiteral("no sound: ") + QString::fromUtf8(ca_strerror(rc)));
        ca_context_destroy(m_context);
        m_context = nullptr;
        m_unavailable = true;
    }
}

} // namespace glimso

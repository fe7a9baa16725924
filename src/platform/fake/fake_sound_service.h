#pragma once

#include "platform/sound_service.h"

#include <QStringList>

namespace glimso {

// Remembers the sounds asked for, in order: "beep" and "capture".
class FakeSoundService : public SoundService {
public:
    void beep() override { m_played << QStringLiteral("beep"); }
    void playCaptureSound() override { m_played << QStringLiteral("capture"); }

    const QStringList& played() const { return m_played; }

private:
    QStringList m_played;
};

} // namespace glimso

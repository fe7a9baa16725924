/*
 * Decides whether a sound has anywhere to go. The reading of environment, socket and card list is
 * kept apart from the decision, which works on plain values.
 */
#include "platform/desktop/sound_devices.h"

#include <QFile>
#include <QFileInfo>

namespace glimso::SoundDevices {

bool anyPresent(bool pulseServerNamed, bool pulseSocketExists, const QByteArray& asoundCards)
{
    if (pulseServerNamed || pulseSocketExists) return true;
    const QByteArray cards = asoundCards.trimmed();
    // ALSA's list is not empty on a machine without cards: it then holds a line saying "no
    // soundcards".
    return !cards.isEmpty() && !cards.contains("no soundcards");
}

bool anyPresentHere()
{
    QFile cards(QStringLiteral("/proc/asound/cards"));
    const QByteArray text = cards.open(QIODevice::ReadOnly) ? cards.readAll() : QByteArray();
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // Without the check for empty, the path would become /pulse/native at the file system's root.
    const bool socket = !runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/pulse/native"));
    return anyPresent(qEnvironmentVariableIsSet("PULSE_SERVER"), socket, text);
}

} // namespace glimso::SoundDevices

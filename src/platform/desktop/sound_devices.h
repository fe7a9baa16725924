#pragma once

#include <QByteArray>
#include <QString>

namespace glimso::SoundDevices {

// Whether a sound can reach anybody: a PulseAudio (or PipeWire) server, or an ALSA card.
// Without either, the sound library would only print ALSA's complaints at every sound.
// `asoundCards` is the text of /proc/asound/cards (empty when it cannot be read).
bool anyPresent(bool pulseServerNamed, bool pulseSocketExists, const QByteArray& asoundCards);

// The same, read from this machine.
bool anyPresentHere();

} // namespace glimso::SoundDevices

#pragma once

namespace glimso {

// The two sounds Glimso makes. Silently nothing where the desktop has no sound device.
class SoundService {
public:
    virtual ~SoundService() = default;

    // The desktop's alert sound: a refused command, such as recapture with no region.
    virtual void beep() = 0;
    // The short sound after a capture is saved, when the playSound setting is on.
    virtual void playCaptureSound() = 0;
};

} // namespace glimso

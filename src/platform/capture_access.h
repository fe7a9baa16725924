#pragma once

namespace glimso {

// Whether the desktop lets Glimso see the screen, for the permission checks.
class CaptureAccess {
public:
    virtual ~CaptureAccess() = default;

    // Whether screen images may be taken. X11 never asks.
    virtual bool screenCaptureAllowed() = 0;
    // Asks the desktop for screen access where it has such a question; nothing on X11.
    virtual void requestScreenCapture() = 0;
    // Whether another application's window title can be read: evidence that access works
    // even when screenCaptureAllowed() still says no.
    virtual bool otherWindowTitlesReadable() = 0;
};

} // namespace glimso

#pragma once

#include "platform/capture_access.h"

namespace glimso {

// Access answers the test sets; requests are counted.
class FakeCaptureAccess : public CaptureAccess {
public:
    bool allowed = true;
    bool titlesReadable = true;
    int requests = 0;

    bool screenCaptureAllowed() override { return allowed; }
    void requestScreenCapture() override { ++requests; }
    bool otherWindowTitlesReadable() override { return titlesReadable; }
};

} // namespace glimso

#pragma once

#include "core/geometry.h"

#include <QImage>
#include <QString>
#include <cstdint>
#include <set>
#include <vector>

namespace glimso {

// One display (monitor) of the desktop.
struct DisplayInfo {
    uint32_t id = 0; // stable while the display stays connected
    Rect rect;       // bounds in global points
    double scale = 1; // image pixels per point (the device pixel ratio)
    QString name;    // the connector's name ("HDMI-1"), for logs; may be empty
    bool primary = false;

    friend bool operator==(const DisplayInfo&, const DisplayInfo&) = default;
};

// An image taken from the screen, or why there is none.
struct ScreenImage {
    QImage image; // in kImageFormat; null on failure
    Rect rect;    // what the image shows, in global points
    QString error; // set when the image is null, for the log and the "Capture failed" alert

    bool ok() const { return !image.isNull(); }
    static ScreenImage failure(QString why) { return {{}, Rect::null(), std::move(why)}; }
};

// How long a capture may take before it answers: at once (the X server, a compositor's
// own copy), when the desktop likes (a portal), or after the desktop has asked the user (a
// permission nobody has answered yet: minutes, maybe).
enum class CaptureWait { none, desktop, user };

// Pixels of the screen. Never shows the pointer. Calls are synchronous and may come from
// any thread; they are serialised inside.
class ScreenService {
public:
    using WindowIds = std::set<uint32_t>;
    virtual ~ScreenService() = default;

    // The displays, the main display first.
    virtual std::vector<DisplayInfo> displays() = 0;

    // A region of the screen as it is now, at its display's scale, with the given windows
    // of ours left out (they are hidden for the moment of the grab when they are visible).
    // A display's own rectangle gives the whole display: truncate(points × scale) pixels.
    virtual ScreenImage captureRegion(const Rect& region, const WindowIds& leaveOut) = 0;

    // One window alone, as it would look with nothing covering it, even where it is off
    // screen; transparency of the window is kept. The image covers the window's rectangle
    // as the window list gives it.
    virtual ScreenImage captureWindow(uint32_t windowId) = 0;

    // A region showing only the windows of one process, front ones over back ones, on a
    // transparent background.
    virtual ScreenImage captureApplicationRegion(const Rect& region, int32_t pid) = 0;

    // How the next capture may have to wait. A capture that may wait is asked for from a
    // thread of its own, so that Glimso keeps answering meanwhile; one that answers at once
    // is asked for right away. Asked on the main thread as a capture begins.
    virtual CaptureWait captureWait() { return CaptureWait::none; }
    // Ends the captures that wait on the desktop, now, as failures (the capture was given
    // up: Glimso quits): those under way and those asked for until captureWait() is asked
    // again. What the desktop gives them later is thrown away.
    virtual void stopWaiting() {}

    // Lets one of our own windows draw straight to the screen rather than into an image
    // of its own that is then copied there (on X11, where every top-level is redirected
    // for clean window captures, that image is a fresh one each time the window is shown).
    virtual void drawDirectly(uint32_t windowId) { (void)windowId; }

    // Between captures: lets go of this process's pages of the buffers kept to make the
    // next capture fast, where another party (the X server) keeps them for us; returns the
    // bytes so kept.
    virtual size_t parkBuffers() { return 0; }
    // Gives back the memory kept to make the next capture fast (the X server's shared
    // image buffers); the next capture sets it up again.
    virtual void releaseBuffers() {}
};

} // namespace glimso

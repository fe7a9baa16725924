#pragma once

#include "core/geometry.h"

#include <QString>
#include <optional>

namespace glimso {

// The smallest area a scrolling capture takes, in points; a smaller pick ends the capture.
inline constexpr double kMinScrollWidth = 40;
inline constexpr double kMinScrollHeight = 80;

// A capture asked for without picking (`glimso capture …`): what to take and where to put
// it. Carried out by the running instance, which owns the clipboard.
struct DirectCapture {
    enum class Target {
        screen, // one whole display, by its index in the display order
        window, // the active window, captured cleanly where it can be
        region, // a rectangle in global points
        last,   // the stored last region, as "Capture Last Region Again"
    };
    Target target = Target::screen;
    int screen = 0;
    Rect region;
    bool scroll = false;               // a scrolling capture of the region or window
    int delaySeconds = 0;              // 0 to 60
    std::optional<QString> outputPath; // an absolute path; else the save folder and template

    friend bool operator==(const DirectCapture&, const DirectCapture&) = default;
};

// How a direct capture ended, sent back to the command that asked for it.
struct DirectCaptureOutcome {
    bool ok = false;
    QString path;  // the written file; empty when nothing was written (saving to a file is off)
    QString error; // the user-facing message when !ok

    static DirectCaptureOutcome saved(const QString& path) { return {true, path, {}}; }
    static DirectCaptureOutcome failed(const QString& error) { return {false, {}, error}; }
};

} // namespace glimso

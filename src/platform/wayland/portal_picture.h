#pragma once

#include <QImage>
#include <QString>
#include <memory>
#include <thread>

namespace glimso {

// The desktop portal's picture, read while the desktop is still writing it. GNOME Shell
// makes its file in the pictures folder at once and then spends most of the portal call
// (some 90 of 130 ms at 1920x1080) compressing into it; the answer naming the file comes
// only after. A reader that follows the file as it grows has the picture decoded a moment
// after the last byte, instead of starting then. The answer decides: the file followed is
// used only when it is the one the answer names; any other, or none, is read whole then.
class PortalPicture {
public:
    // Watches `folder` for a PNG made from now on (before the request is sent) and reads the
    // first one as it is written, on a thread of its own. Nothing when the folder cannot be
    // watched.
    static std::unique_ptr<PortalPicture> follow(const QString& folder);
    ~PortalPicture();
    PortalPicture(const PortalPicture&) = delete;
    PortalPicture& operator=(const PortalPicture&) = delete;

    // A picture, in Glimso's pixel format; or none, with why (English), and whether another
    // reader might read the file (it is no screenshot's PNG: not 8-bit RGB or RGBA, or not
    // a PNG at all) rather than it being damaged or unreadable.
    struct Read {
        QImage image;
        QString error;
        bool otherFormat = false;
    };

    // The picture the answer names, complete now: the one followed when it is that file,
    // else `path` read whole. Call once.
    Read take(const QString& path);
    // Whether take() gave the picture read while it was written.
    bool followed() const { return m_followed; }

    // The picture in the file at `path`, read whole.
    static Read read(const QString& path);

    struct State;

private:
    explicit PortalPicture(std::unique_ptr<State> state);
    std::unique_ptr<State> m_state;
    std::thread m_thread;
    bool m_followed = false;
};

} // namespace glimso

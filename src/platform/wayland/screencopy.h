#pragma once

#include <QImage>
#include <QString>
#include <memory>
#include <mutex>

struct wl_display;

namespace glimso {

// Outputs copied straight from a wlroots compositor (sway, Hyprland, river, labwc) through
// its screencopy protocol, the way grim reads them: a shared-memory buffer per output, no
// file, no other process, a few milliseconds. Desktops without it (GNOME, KDE Plasma) go
// through the portal instead. A connection of its own, so that its round trips never wait
// behind Qt's; calls are serialised inside and may come from any thread.
class Screencopy {
public:
    // Nothing when no compositor answers or it has no screencopy.
    static std::unique_ptr<Screencopy> connect();
    ~Screencopy();

    // The output of that name (the connector, as Qt's screen names it) as the compositor
    // shows it now, in its own pixels, without the pointer unless the compositor draws the
    // pointer into the screen itself. A null image, with `error` saying why, on failure and
    // for an output that is turned or flipped.
    QImage captureOutput(const QString& name, QString* error);

    struct State;

private:
    explicit Screencopy(std::unique_ptr<State> state);
    std::unique_ptr<State> m_state;
    std::mutex m_mutex;
};

} // namespace glimso

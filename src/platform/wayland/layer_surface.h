#pragma once

#include <cstdint>
#include <memory>

struct wl_compositor;
struct wl_interface;
struct wl_output;
struct wl_proxy;
struct wl_shm;
struct wl_surface;

namespace glimso {

class WaylandConnection;

// A transparent surface of the wlroots layer shell (sway, Hyprland, river, labwc, and KWin
// too), above every window on one output: what a client needs to learn where the pointer
// is or to take the keyboard, neither of which Wayland gives a window. Nothing is drawn:
// it never shows in a picture of the screen.
class LayerSurface {
public:
    // The shell's global, to bind from the registry (version 1 suffices).
    static const wl_interface& shellInterface();

    struct Globals {
        WaylandConnection* connection = nullptr;
        wl_compositor* compositor = nullptr;
        wl_shm* shm = nullptr;
        wl_proxy* shell = nullptr;
    };
    struct Options {
        wl_output* output = nullptr; // nothing: the compositor's choice
        bool fill = false;           // the whole output; else one point in its top-left corner
        bool pointer = false;        // takes the pointer over it; else the pointer passes through
        bool keyboard = false;       // takes the keyboard from every window while it is shown
    };
    // Shows the surface once the compositor has placed it; nothing when the compositor
    // does not answer in time or refuses it.
    static std::unique_ptr<LayerSurface> show(const Globals& globals, const Options& options, const char* name);
    ~LayerSurface();
    LayerSurface(const LayerSurface&) = delete;
    LayerSurface& operator=(const LayerSurface&) = delete;

    wl_surface* surface() const { return m_surface; }

private:
    LayerSurface() = default;
    wl_surface* m_surface = nullptr;
    wl_proxy* m_layer = nullptr;
    wl_proxy* m_buffer = nullptr;
};

} // namespace glimso

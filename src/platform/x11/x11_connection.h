#pragma once

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <string_view>

namespace glimso {

// Replies and other buffers xcb hands over to be freed with free().
struct XcbFree {
    void operator()(void* p) const { std::free(p); }
};
template <typename T>
using XcbReply = std::unique_ptr<T, XcbFree>;

// Glimso's own connection to the X server (not Qt's, so our grabs, redirections and
// events never mix with the toolkit's). Holds the atoms and the extensions we use.
class X11Connection {
public:
    enum Atom {
        WM_STATE, NET_FRAME_EXTENTS, GTK_FRAME_EXTENTS, NET_WM_WINDOW_TYPE,
        NET_WM_WINDOW_OPACITY, NET_WM_PID, NET_WM_NAME, UTF8_STRING,
        TYPE_NORMAL, TYPE_DIALOG, TYPE_UTILITY, TYPE_TOOLBAR, TYPE_SPLASH, TYPE_MENU,
        TYPE_POPUP_MENU, TYPE_DROPDOWN_MENU, TYPE_COMBO, TYPE_DOCK, TYPE_DESKTOP,
        TYPE_TOOLTIP, TYPE_NOTIFICATION, TYPE_DND, NET_WM_STATE, NET_WM_STATE_MODAL,
        NET_ACTIVE_WINDOW,
        AtomCount
    };

    struct Extensions {
        bool randrMonitors = false; // RandR 1.5
        bool xinerama = false;
        bool shm = false;
        bool composite = false;     // 0.2 or later: window pixmaps
        bool res = false;           // X-Resource 1.2: client process ids
        bool xtest = false;
    };

    // Opens the display named by `display` (nullptr: $DISPLAY); nothing when there is no
    // X server to talk to.
    static std::shared_ptr<X11Connection> open(const char* display = nullptr);
    ~X11Connection();
    X11Connection(const X11Connection&) = delete;
    X11Connection& operator=(const X11Connection&) = delete;

    xcb_connection_t* get() const { return m_connection; }
    xcb_screen_t* screen() const { return m_screen; }
    xcb_window_t root() const { return m_screen->root; }
    xcb_atom_t atom(Atom which) const { return m_atoms[which]; }
    // The name an atom of the table was interned under ("_NET_WM_WINDOW_TYPE_MENU").
    static std::string_view atomName(Atom which);
    const Extensions& extensions() const { return m_extensions; }
    // False once the server has gone away; every request then fails harmlessly.
    bool alive() const { return xcb_connection_has_error(m_connection) == 0; }
    // Waits until the server has handled everything sent so far.
    void sync() const;

private:
    X11Connection(xcb_connection_t* connection, xcb_screen_t* screen);
    void queryExtensions();

    xcb_connection_t* m_connection = nullptr;
    xcb_screen_t* m_screen = nullptr;
    xcb_atom_t m_atoms[AtomCount] = {};
    Extensions m_extensions;
};

} // namespace glimso

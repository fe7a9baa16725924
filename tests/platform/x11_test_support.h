#pragma once

// Helpers for tests against the real X server of the private test session: plain windows
// of one colour made on a connection of the test's own, other programs started and
// stopped, and waiting for the window manager without fixed sleeps.

#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace glimso::x11test {

// Polls `done` (running Qt's events in between) for up to `seconds`.
inline bool waitUntil(const std::function<bool()>& done, int seconds = 10)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < seconds * 1000) {
        if (done()) return true;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(20);
    }
    return done();
}

inline uint32_t rgb(int r, int g, int b) { return uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b); }

// A client of its own, standing for "another application".
class TestClient {
public:
    TestClient() : m_c(xcb_connect(nullptr, nullptr))
    {
        m_screen = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data;
    }
    ~TestClient()
    {
        xcb_disconnect(m_c);
    }
    TestClient(const TestClient&) = delete;
    TestClient& operator=(const TestClient&) = delete;

    xcb_connection_t* get() const { return m_c; }
    xcb_window_t root() const { return m_screen->root; }

    xcb_atom_t atom(const char* name)
    {
        auto* reply = xcb_intern_atom_reply(m_c, xcb_intern_atom(m_c, 0, std::strlen(name), name), nullptr);
        const xcb_atom_t atom = reply ? reply->atom : XCB_ATOM_NONE;
        std::free(reply);
        return atom;
    }

    // A window filled with one colour. Managed windows are framed by the window manager;
    // override-redirect ones (menus) are not.
    xcb_window_t window(int x, int y, int w, int h, uint32_t colour, bool overrideRedirect = false,
                        const char* type = nullptr, bool inputOnly = false)
    {
        const xcb_window_t id = xcb_generate_id(m_c);
        const uint32_t values[] = {colour, overrideRedirect ? 1u : 0u};
        if (inputOnly)
            xcb_create_window(m_c, 0, id, root(), x, y, w, h, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                              XCB_COPY_FROM_PARENT, XCB_CW_OVERRIDE_REDIRECT, &values[1]);
        else
            xcb_create_window(m_c, XCB_COPY_FROM_PARENT, id, root(), x, y, w, h, 0,
                              XCB_WINDOW_CLASS_INPUT_OUTPUT, m_screen->root_visual,
                              XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
        const char wmClass[] = "glimso-test\0GlimsoTest";
        xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                            sizeof wmClass, wmClass);
        const std::string title = "test window " + std::to_string(id);
        xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                            title.size(), title.data());
        // Where the window manager would otherwise choose.
        uint32_t hints[18] = {};
        hints[0] = 1 | 2 | 4 | 8; // USPosition | USSize | PPosition | PSize
        hints[1] = x; hints[2] = y; hints[3] = w; hints[4] = h;
        xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NORMAL_HINTS,
                            XCB_ATOM_WM_SIZE_HINTS, 32, 18, hints);
        if (type) {
            const xcb_atom_t typeAtom = atom(type);
            xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, id, atom("_NET_WM_WINDOW_TYPE"),
                                XCB_ATOM_ATOM, 32, 1, &typeAtom);
        }
        xcb_map_window(m_c, id);
        xcb_flush(m_c);
        m_windows.push_back(id);
        return id;
    }

    void raise(xcb_window_t id)
    {
        const uint32_t above = XCB_STACK_MODE_ABOVE;
        xcb_configure_window(m_c, id, XCB_CONFIG_WINDOW_STACK_MODE, &above);
        xcb_flush(m_c);
    }
    void unmap(xcb_window_t id) { xcb_unmap_window(m_c, id); xcb_flush(m_c); }
    void destroy(xcb_window_t id) { xcb_destroy_window(m_c, id); xcb_flush(m_c); }

    bool viewable(xcb_window_t id)
    {
        auto* a = xcb_get_window_attributes_reply(m_c, xcb_get_window_attributes(m_c, id), nullptr);
        const bool shown = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(a);
        return shown;
    }

    // The four _NET_FRAME_EXTENTS values the window manager put on a client, if any.
    std::vector<uint32_t> frameExtents(xcb_window_t id)
    {
        auto* r = xcb_get_property_reply(
            m_c, xcb_get_property(m_c, 0, id, atom("_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL, 0, 4),
            nullptr);
        std::vector<uint32_t> values;
        if (r && r->format == 32 && xcb_get_property_value_length(r) == 16) {
            const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(r));
            values.assign(v, v + 4);
        }
        std::free(r);
        return values;
    }

    // Grabs a key combination on the root; false when the server refuses.
    bool grabKey(xcb_keycode_t key, uint16_t modifiers)
    {
        auto* error = xcb_request_check(
            m_c, xcb_grab_key_checked(m_c, 1, root(), modifiers, key, XCB_GRAB_MODE_ASYNC,
                                      XCB_GRAB_MODE_ASYNC));
        std::free(error);
        return error == nullptr;
    }
    void ungrabKey(xcb_keycode_t key, uint16_t modifiers)
    {
        xcb_ungrab_key(m_c, key, root(), modifiers);
        xcb_flush(m_c);
    }

    // The first key code carrying `keySym` in its unshifted column (XCB_NO_SYMBOL: the
    // first key code without any symbol).
    xcb_keycode_t keyCodeFor(uint32_t keySym)
    {
        const xcb_setup_t* setup = xcb_get_setup(m_c);
        const int count = setup->max_keycode - setup->min_keycode + 1;
        auto* map = xcb_get_keyboard_mapping_reply(
            m_c, xcb_get_keyboard_mapping(m_c, setup->min_keycode, count), nullptr);
        xcb_keycode_t found = 0;
        if (map) {
            const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map);
            for (int k = 0; k < count && !found; ++k)
                if (syms[k * map->keysyms_per_keycode] == keySym) {
                    bool empty = true;
                    for (int i = 0; i < map->keysyms_per_keycode; ++i)
                        empty = empty && syms[k * map->keysyms_per_keycode + i] == XCB_NO_SYMBOL;
                    if (keySym != XCB_NO_SYMBOL || empty) found = setup->min_keycode + k;
                }
        }
        std::free(map);
        return found;
    }

    // Gives a key code a single symbol (XCB_NO_SYMBOL: none); every client is told.
    void remapKey(xcb_keycode_t code, xcb_keysym_t sym)
    {
        auto* map = xcb_get_keyboard_mapping_reply(m_c, xcb_get_keyboard_mapping(m_c, code, 1), nullptr);
        if (!map) return;
        std::vector<xcb_keysym_t> syms(map->keysyms_per_keycode, XCB_NO_SYMBOL);
        syms[0] = sym;
        xcb_change_keyboard_mapping(m_c, 1, code, map->keysyms_per_keycode, syms.data());
        std::free(map);
        xcb_flush(m_c);
    }

private:
    xcb_connection_t* m_c;
    xcb_screen_t* m_screen;
    std::vector<xcb_window_t> m_windows;
};

// A program started for a test and stopped with it.
class Program {
public:
    Program(const QString& program, const QStringList& arguments)
    {
        m_process.setProgram(program);
        m_process.setArguments(arguments);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start();
        m_process.waitForStarted(5000);
    }
    ~Program()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    int32_t pid() const { return static_cast<int32_t>(m_process.processId()); }
    bool running() const { return m_process.state() == QProcess::Running; }

private:
    QProcess m_process;
};

} // namespace glimso::x11test

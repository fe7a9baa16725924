/*
 * Opens an xcb connection and prepares it before handing it out. open() connects and picks the
 * screen, the constructor interns the atoms, and queryExtensions() then records which extensions
 * are usable; a connection that has failed by the end is dropped. Both preparation steps send
 * their requests in batches before reading replies, which saves round trips. The object closes the
 * connection when destroyed, and the screen pointer, which lies in the connection's setup data, is
 * valid only until then.
 */
#include "platform/x11/x11_connection.h"

#include <xcb/composite.h>
#include <xcb/randr.h>
#include <xcb/res.h>
#include <xcb/shm.h>
#include <xcb/xinerama.h>
#include <xcb/xtest.h>

#include <array>

namespace glimso {
namespace {

// The Atom enum indexes this array, so both must keep the same order. A name left out would still
// compile and leave an empty entry at the end.
constexpr std::array<std::string_view, X11Connection::AtomCount> atomNames{
    "WM_STATE", "_NET_FRAME_EXTENTS", "_GTK_FRAME_EXTENTS", "_NET_WM_WINDOW_TYPE",
    "_NET_WM_WINDOW_OPACITY", "_NET_WM_PID", "_NET_WM_NAME", "UTF8_STRING",
    "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WM_WINDOW_TYPE_DIALOG", "_NET_WM_WINDOW_TYPE_UTILITY",
    "_NET_WM_WINDOW_TYPE_TOOLBAR", "_NET_WM_WINDOW_TYPE_SPLASH", "_NET_WM_WINDOW_TYPE_MENU",
    "_NET_WM_WINDOW_TYPE_POPUP_MENU", "_NET_WM_WINDOW_TYPE_DROPDOWN_MENU",
    "_NET_WM_WINDOW_TYPE_COMBO", "_NET_WM_WINDOW_TYPE_DOCK", "_NET_WM_WINDOW_TYPE_DESKTOP",
    "_NET_WM_WINDOW_TYPE_TOOLTIP", "_NET_WM_WINDOW_TYPE_NOTIFICATION",
    "_NET_WM_WINDOW_TYPE_DND", "_NET_WM_STATE", "_NET_WM_STATE_MODAL",
    "_NET_ACTIVE_WINDOW",
};

// Waits for the answer if it has not arrived yet. The data belongs to xcb's cache and must not be
// freed.
bool present(xcb_connection_t* c, xcb_extension_t* extension)
{
    const xcb_query_extension_reply_t* data = xcb_get_extension_data(c, extension);
    return data && data->present;
}

} // namespace

std::string_view X11Connection::atomName(Atom which) { return atomNames[which]; }

std::shared_ptr<X11Connection> X11Connection::open(const char* display)
{
    int screenNumber = 0;
    xcb_connection_t* c = xcb_connect(display, &screenNumber);
    // A failed xcb_connect() normally still returns an object, which has to be disconnected to
    // free it.
    if (!c || xcb_connection_has_error(c)) {
        if (c) xcb_disconnect(c);
        return nullptr;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    // For display ":0.1" the number is 1, so the iterator moves on once; running out of screens
    // counts as failure.
    for (int i = 0; i < screenNumber && it.rem; ++i) xcb_screen_next(&it);
    if (!it.rem) {
        xcb_disconnect(c);
        return nullptr;
    }
    // From here on the shared_ptr closes the connection, also when the last check fails.
    std::shared_ptr<X11Connection> connection(new X11Connection(c, it.data));
    connection->queryExtensions();
    return connection->alive() ? connection : nullptr;
}

X11Connection::X11Connection(xcb_connection_t* connection, xcb_screen_t* screen)
    : m_connection(connection), m_screen(screen)
{
    // Every cookie first, then every reply: one round trip for the whole table.
    xcb_intern_atom_cookie_t cookies[AtomCount];
    // The 0 asks the server to create an atom that does not exist yet, so the table is usable even
    // before another program has used these names.
    for (int i = 0; i < AtomCount; ++i)
        cookies[i] = xcb_intern_atom(m_connection, 0, atomNames[i].size(), atomNames[i].data());
    for (int i = 0; i < AtomCount; ++i) {
        XcbReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(m_connection, cookies[i], nullptr));
        m_atoms[i] = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }
}

X11Connection::~X11Connection() { xcb_disconnect(m_connection); }

void X11Connection::queryExtensions()
{
    xcb_connection_t* c = m_connection;
    for (xcb_extension_t* e : {&xcb_randr_id, &xcb_xinerama_id, &xcb_shm_id, &xcb_composite_id,
                               &xcb_res_id, &xcb_test_id})
        xcb_prefetch_extension_data(c, e);

    const bool randr = present(c, &xcb_randr_id);
    const bool composite = present(c, &xcb_composite_id);
    const bool res = present(c, &xcb_res_id);
    const bool xtest = present(c, &xcb_test_id);
    const bool xinerama = present(c, &xcb_xinerama_id);
    m_extensions.shm = present(c, &xcb_shm_id);

    // Servers answer the newer requests only after the version has been asked for.
    xcb_randr_query_version_cookie_t randrCookie{};
    xcb_composite_query_version_cookie_t compositeCookie{};
    xcb_res_query_version_cookie_t resCookie{};
    xcb_test_get_version_cookie_t xtestCookie{};
    xcb_xinerama_is_active_cookie_t xineramaCookie{};
    // Requests go only to extensions that are present, because xcb shuts the whole connection down
    // when asked to use a missing one.
    if (randr) randrCookie = xcb_randr_query_version(c, 1, 5);
    if (composite) compositeCookie = xcb_composite_query_version(c, 0, 4);
    if (res) resCookie = xcb_res_query_version(c, 1, 2);
    if (xtest) xtestCookie = xcb_test_get_version(c, 2, 2);
    if (xinerama) xineramaCookie = xcb_xinerama_is_active(c);

    if (randr) {
        XcbReply<xcb_randr_query_version_reply_t> r(xcb_randr_query_version_reply(c, randrCookie, nullptr));
        // The server may answer with a lower version than the one asked for: 1.4 gives false,
        // while 1.5 and 2.0 give true.
        m_extensions.randrMonitors = r && (r->major_version > 1 || r->minor_version >= 5);
    }
    if (composite) {
        XcbReply<xcb_composite_query_version_reply_t> r(
            xcb_composite_query_version_reply(c, compositeCookie, nullptr));
        m_extensions.composite = r && (r->major_version > 0 || r->minor_version >= 2);
    }
    if (res) {
        XcbReply<xcb_res_query_version_reply_t> r(xcb_res_query_version_reply(c, resCookie, nullptr));
        m_extensions.res = r && (r->server_major > 1 || r->server_minor >= 2);
    }
    if (xtest) {
        XcbReply<xcb_test_get_version_reply_t> r(xcb_test_get_version_reply(c, xtestCookie, nullptr));
        m_extensions.xtest = static_cast<bool>(r);
    }
    if (xinerama) {
        XcbReply<xcb_xinerama_is_active_reply_t> r(xcb_xinerama_is_active_reply(c, xineramaCookie, nullptr));
        // The extension can be present but inactive, so its state decides.
        m_extensions.xinerama = r && r->state;
    }
}

void X11Connection::sync() const
{
    // This request changes nothing but has a reply. The server handles one connection's requests
    // in order, so the reply shows that the earlier ones are done.
    XcbReply<xcb_get_input_focus_reply_t> reply(
        xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
}

} // namespace glimso

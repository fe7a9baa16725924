/*
 * Collects monitor rectangles, in root pixels, from up to two X extensions and leaves the choice
 * between the two lists to chooseMonitors. Each helper sends its request, waits for the reply and
 * turns the records into X11Monitor entries. A failed request ends like an absent extension, with
 * an empty list, so the final step needs no separate error path.
 */
#include "platform/x11/x11_displays.h"

#include <xcb/randr.h>
#include <xcb/xinerama.h>

namespace glimso {
namespace {

QString atomText(xcb_connection_t* c, xcb_atom_t atom)
{
    // An atom of zero has no name, so the round trip is skipped.
    if (atom == XCB_ATOM_NONE) return {};
    XcbReply<xcb_get_atom_name_reply_t> reply(
        xcb_get_atom_name_reply(c, xcb_get_atom_name(c, atom), nullptr));
    if (!reply) return {};
    // The name in the reply has no terminating zero; its length must be passed along.
    return QString::fromLatin1(xcb_get_atom_name_name(reply.get()),
                               xcb_get_atom_name_name_length(reply.get()));
}

std::vector<X11Monitor> randrMonitors(const X11Connection& connection)
{
    xcb_connection_t* c = connection.get();
    // The last argument, 1, asks for active monitors only.
    XcbReply<xcb_randr_get_monitors_reply_t> reply(xcb_randr_get_monitors_reply(
        c, xcb_randr_get_monitors(c, connection.root(), 1), nullptr));
    std::vector<X11Monitor> monitors;
    if (!reply) return monitors;
    // Each record is followed by its own output list and so varies in length; only the xcb
    // iterator steps over it correctly.
    for (auto it = xcb_randr_get_monitors_monitors_iterator(reply.get()); it.rem;
         xcb_randr_monitor_info_next(&it)) {
        const xcb_randr_monitor_info_t* m = it.data;
        // The first output's id stays the same while the monitor is connected; the name
        // atom stands in for monitors without outputs (set with --setmonitor).
        const xcb_randr_output_t* outputs = xcb_randr_monitor_info_outputs(m);
        const uint32_t id = m->nOutput > 0 ? outputs[0] : m->name;
        monitors.push_back({id, QRect(m->x, m->y, m->width, m->height), atomText(c, m->name),
                            m->primary != 0});
    }
    return monitors;
}

std::vector<X11Monitor> xineramaScreens(const X11Connection& connection)
{
    xcb_connection_t* c = connection.get();
    XcbReply<xcb_xinerama_query_screens_reply_t> reply(
        xcb_xinerama_query_screens_reply(c, xcb_xinerama_query_screens(c), nullptr));
    std::vector<X11Monitor> monitors;
    if (!reply) return monitors;
    // Ids count from 1 in the server's order, so they follow the position in the list, not the
    // hardware.
    uint32_t number = 1;
    for (auto it = xcb_xinerama_query_screens_screen_info_iterator(reply.get()); it.rem;
         xcb_xinerama_screen_info_next(&it), ++number) {
        const xcb_xinerama_screen_info_t* s = it.data;
        // Xinerama has no primary; its first screen is the main one by convention.
        monitors.push_back({number, QRect(s->x_org, s->y_org, s->width, s->height), {},
                            number == 1});
    }
    return monitors;
}

} // namespace

std::vector<X11Monitor> queryX11Monitors(const X11Connection& connection)
{
    std::vector<X11Monitor> randr, xinerama;
    // A list whose extension is missing stays empty, and both are handed on even then.
    if (connection.extensions().randrMonitors) randr = randrMonitors(connection);
    if (connection.extensions().xinerama) xinerama = xineramaScreens(connection);
    return chooseMonitors(std::move(randr), std::move(xinerama));
}

} // namespace glimso

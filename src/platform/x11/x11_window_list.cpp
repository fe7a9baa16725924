/*
 * Describes top-level windows: which client each one holds, where it is, who owns it and how it is
 * layered. list and find both go through describe, which narrows the top-levels to shown
 * candidates, searches each for its client window, and then reads the client's properties. Each
 * step sends the requests for all windows before it reads the first reply, so the waiting grows
 * with the number of steps rather than of windows. Windows can vanish at any moment; failed
 * replies turn into empty values, and the window is left out or described with less.
 */
#include "platform/x11/x11_window_list.h"

#include "platform/x11/desktop_names.h"
#include "platform/x11/display_layout.h"
#include "platform/x11/process_names.h"
#include "platform/x11/window_rules.h"

#include <xcb/res.h>

#include <QHash>
#include <algorithm>

namespace glimso {
namespace {

using PropertyReply = XcbReply<xcb_get_property_reply_t>;
using PropertyCookie = xcb_get_property_cookie_t;

// How deep below a frame the client window is looked for, and how many windows per level.
constexpr int clientSearchDepth = 3;
// Together the two limits allow at most 64 probes per candidate and level, on 3 levels.
constexpr size_t clientSearchWidth = 64;

// The length counts units of 4 bytes, so 256 allows 1024 bytes of text. With 0 the reply still
// tells the property's type, which is enough for exists().
PropertyCookie askProperty(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property,
                           uint32_t longs)
{
    return xcb_get_property(c, 0, w, property, XCB_GET_PROPERTY_TYPE_ANY, 0, longs);
}

PropertyReply property(xcb_connection_t* c, PropertyCookie cookie)
{
    return PropertyReply(xcb_get_property_reply(c, cookie, nullptr));
}

// For a property that is not set the server sends a valid reply with type None, so a reply alone
// proves nothing.
bool exists(const PropertyReply& reply) { return reply && reply->type != XCB_ATOM_NONE; }

// 32-bit values of a property (CARDINAL, ATOM, WINDOW).
std::vector<uint32_t> longs(const PropertyReply& reply)
{
    if (!exists(reply) || reply->format != 32) return {};
    const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    // The value length is in bytes: 16 bytes make 4 values.
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    return std::vector<uint32_t>(values, values + count);
}

std::optional<uint32_t> firstLong(const PropertyReply& reply)
{
    const auto values = longs(reply);
    if (values.empty()) return std::nullopt;
    return values.front();
}

QByteArray bytes(const PropertyReply& reply)
{
    if (!exists(reply) || reply->format != 8) return {};
    // The length is explicit because the text may contain zero bytes, as WM_CLASS does between its
    // two parts.
    return QByteArray(static_cast<const char*>(xcb_get_property_value(reply.get())),
                      xcb_get_property_value_length(reply.get()));
}

// Children come in stacking order, bottom first. A window that is gone gives an empty list, the
// same as one without children.
std::vector<xcb_window_t> children(xcb_connection_t* c, xcb_query_tree_cookie_t cookie)
{
    XcbReply<xcb_query_tree_reply_t> reply(xcb_query_tree_reply(c, cookie, nullptr));
    if (!reply) return {};
    const xcb_window_t* first = xcb_query_tree_children(reply.get());
    return std::vector<xcb_window_t>(first, first + xcb_query_tree_children_length(reply.get()));
}

// Position of a window's inside corner on the root, and its size and depth.
struct Placement {
    QRect inner;
    int border = 0;
    uint8_t depth = 0;
    bool ok = false;
};

// Geometry alone is relative to the parent, which for a managed client is usually a frame. With a
// frame at (100, 50) and the client at (5, 25) inside it, geometry says (5, 25) and the
// translation of (0, 0) gives (105, 75).
struct PlacementCookies {
    xcb_get_geometry_cookie_t geometry;
    xcb_translate_coordinates_cookie_t translation;
};

PlacementCookies askPlacement(xcb_connection_t* c, xcb_window_t w, xcb_window_t root)
{
    return {xcb_get_geometry(c, w), xcb_translate_coordinates(c, w, root, 0, 0)};
}

Placement placement(xcb_connection_t* c, const PlacementCookies& cookies)
{
    // Both replies are fetched before either is checked, so a failure of one does not leave the
    // other waiting in xcb's queue.
    XcbReply<xcb_get_geometry_reply_t> g(xcb_get_geometry_reply(c, cookies.geometry, nullptr));
    XcbReply<xcb_translate_coordinates_reply_t> t(
        xcb_translate_coordinates_reply(c, cookies.translation, nullptr));
    if (!g || !t) return {};
    return {QRect(t->dst_x, t->dst_y, g->width, g->height), g->border_width, g->depth, true};
}

std::optional<int32_t> pidFromResources(xcb_connection_t* c, xcb_res_query_client_ids_cookie_t cookie)
{
    XcbReply<xcb_res_query_client_ids_reply_t> reply(
        xcb_res_query_client_ids_reply(c, cookie, nullptr));
    if (!reply) return std::nullopt;
    for (auto it = xcb_res_query_client_ids_ids_iterator(reply.get()); it.rem;
         xcb_res_client_id_value_next(&it)) {
        // The length is in bytes, and 4 means one 32-bit process id follows. Entries of another
        // kind or size are passed over.
        if ((it.data->spec.mask & XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID) && it.data->length == 4)
            return static_cast<int32_t>(*xcb_res_client_id_value_value(it.data));
    }
    return std::nullopt;
}

// A top-level on its way through the steps.
struct Candidate {
    // `top` is the root's child and stays fixed; `client` is 0 until the search has found one.
    xcb_window_t top = 0;
    xcb_window_t client = 0;
    Placement frame;
    std::vector<xcb_window_t> frontier; // descendants still to search for the client
};

} // namespace

X11WindowList::X11WindowList(std::shared_ptr<X11Connection> connection, double scale)
    : m_connection(std::move(connection)), m_scale(scale > 0 ? scale : 1)
{
    DesktopNames::shared(); // starts reading the desktop entries in the background
}

// Returns the windows front to back: the server lists them bottom first, and describe keeps the
// order it is given.
std::vector<X11Window> X11WindowList::list() const
{
    xcb_connection_t* c = m_connection->get();
    std::vector<xcb_window_t> stack =
        children(c, xcb_query_tree(c, m_connection->root())); // bottom to top
    std::reverse(stack.begin(), stack.end());
    return describe(stack);
}

// The id comes from the window manager and names a client window, so it corresponds to
// entry.client, which can differ from entry.info.id. Zero means that no window is active.
std::optional<uint32_t> X11WindowList::activeWindow() const
{
    xcb_connection_t* c = m_connection->get();
    const auto reply = property(c, askProperty(c, m_connection->root(),
                                               m_connection->atom(X11Connection::NET_ACTIVE_WINDOW), 1));
    const auto id = firstLong(reply);
    if (!id || *id == XCB_WINDOW_NONE) return std::nullopt;
    return id;
}

std::optional<X11Window> X11WindowList::find(uint32_t topLevel) const
{
    // Empty when the window is gone, hidden, or left out by the rules in describe.
    auto found = describe({topLevel});
    if (found.empty()) return std::nullopt;
    return std::move(found.front());
}

std::vector<X11Window> X11WindowList::describe(const std::vector<xcb_window_t>& topLevels) const
{
    xcb_connection_t* c = m_connection->get();
    const xcb_window_t root = m_connection->root();
    if (!m_connection->alive()) return {};

    // Step 1: which top-levels are shown, where they are, and whether each is itself a
    // client. Asked for every top-level at once; the answers of hidden ones are dropped.
    const xcb_atom_t wmState = m_connection->atom(X11Connection::WM_STATE);
    // The cookies of one top-level. Entry i belongs to topLevels[i], which the reading loop relies
    // on.
    struct First {
        xcb_get_window_attributes_cookie_t attributes;
        PlacementCookies placement;
        PropertyCookie state;
        xcb_query_tree_cookie_t tree;
    };
    std::vector<First> first;
    first.reserve(topLevels.size());
    for (xcb_window_t w : topLevels)
        first.push_back({xcb_get_window_attributes(c, w), askPlacement(c, w, root),
                         askProperty(c, w, wmState, 0), xcb_query_tree(c, w)});
    std::vector<Candidate> candidates;
    for (size_t i = 0; i < topLevels.size(); ++i) {
        XcbReply<xcb_get_window_attributes_reply_t> a(
            xcb_get_window_attributes_reply(c, first[i].attributes, nullptr));
        Candidate cand{topLevels[i], 0, placement(c, first[i].placement), {}};
        // WM_STATE is set by window managers on the client windows they manage, so its mere
        // presence marks a client; the value is not needed.
        const bool isClient = exists(property(c, first[i].state));
        cand.frontier = children(c, first[i].tree);
        const bool shown = a && a->map_state == XCB_MAP_STATE_VIEWABLE
            && a->_class == XCB_WINDOW_CLASS_INPUT_OUTPUT;
        // Placed after all replies have been read, so those of skipped windows do not pile up in
        // the connection.
        if (!shown || !cand.frame.ok || cand.frame.inner.isEmpty()) continue;
        if (isClient) cand.client = cand.top;
        candidates.push_back(std::move(cand));
    }

    // Step 2: the client inside each frame, one tree level per round trip. Windows
    // without one (override-redirect menus, windows of a session without a window
    // manager) stand for themselves.
    for (int depth = 0; depth < clientSearchDepth; ++depth) {
        // A probe records its candidate by index, because the probes of all candidates share one
        // list per level.
        struct Probe {
            size_t candidate;
            xcb_window_t window;
            PropertyCookie state;
            xcb_query_tree_cookie_t tree;
        };
        std::vector<Probe> probes;
        for (size_t i = 0; i < candidates.size(); ++i) {
            Candidate& cand = candidates[i];
            if (cand.client) continue;
            // Bounds the work for windows with very many children; those past the first 64 in
            // stacking order are not searched.
            if (cand.frontier.size() > clientSearchWidth) cand.frontier.resize(clientSearchWidth);
            for (xcb_window_t w : cand.frontier)
                probes.push_back({i, w, askProperty(c, w, wmState, 0), xcb_query_tree(c, w)});
            // Emptied before the replies are read, as the loop below refills it with the next
            // level.
            cand.frontier.clear();
        }
        if (probes.empty()) break;
        for (Probe& probe : probes) {
            Candidate& cand = candidates[probe.candidate];
            const bool isClient = exists(property(c, probe.state));
            std::vector<xcb_window_t> below = children(c, probe.tree);
            // The first client found wins. Later probes of the same candidate still had their
            // replies read just above, but change nothing.
            if (cand.client) continue;
            if (isClient) cand.client = probe.window;
            else cand.frontier.insert(cand.frontier.end(), below.begin(), below.end());
        }
    }
    for (Candidate& cand : candidates)
        if (!cand.client) cand.client = cand.top;

    // Step 3: everything else about each client.
    using A = X11Connection;
    const bool res = m_connection->extensions().res;
    struct Details {
        PlacementCookies client;
        PropertyCookie extents, shadow, type, state, opacity, frameOpacity, pid, wmClass, netName, name;
        xcb_res_query_client_ids_cookie_t owner;
    };
    std::vector<Details> details;
    details.reserve(candidates.size());
    for (const Candidate& cand : candidates) {
        const xcb_window_t w = cand.client;
        // Zeroed, because `owner` is only set when the XRes extension is there; it is read under
        // the same condition below.
        Details d{};
        d.client = askPlacement(c, w, root);
        d.extents = askProperty(c, w, m_connection->atom(A::NET_FRAME_EXTENTS), 4);
        d.shadow = askProperty(c, w, m_connection->atom(A::GTK_FRAME_EXTENTS), 4);
        d.type = askProperty(c, w, m_connection->atom(A::NET_WM_WINDOW_TYPE), 32);
        d.state = askProperty(c, w, m_connection->atom(A::NET_WM_STATE), 32);
        d.opacity = askProperty(c, w, m_connection->atom(A::NET_WM_WINDOW_OPACITY), 1);
        // The opacity may be set on the frame instead of the client, so the top-level is asked as
        // well. When both are the same window, the answers agree.
        d.frameOpacity = askProperty(c, cand.top, m_connection->atom(A::NET_WM_WINDOW_OPACITY), 1);
        d.pid = askProperty(c, w, m_connection->atom(A::NET_WM_PID), 1);
        d.wmClass = askProperty(c, w, XCB_ATOM_WM_CLASS, 64);
        d.netName = askProperty(c, w, m_connection->atom(A::NET_WM_NAME), 256);
        d.name = askProperty(c, w, XCB_ATOM_WM_NAME, 256);
        if (res) {
            const xcb_res_client_id_spec_t pidOfWindow{w, XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID};
            d.owner = xcb_res_query_client_ids(c, 1, &pidOfWindow);
        }
        details.push_back(d);
    }

    // Atom -> name for the window types this program knows.
    auto typeName = [&](xcb_atom_t atom) -> std::string_view {
        // Relies on the window type atoms being consecutive in the enum. An unknown atom gives an
        // empty name, which still goes into the list of types.
        for (int a = A::TYPE_NORMAL; a <= A::TYPE_DND; ++a)
            if (m_connection->atom(static_cast<A::Atom>(a)) == atom)
                return A::atomName(static_cast<A::Atom>(a));
        return {};
    };

    QHash<int32_t, ProcessNames> processes; // a listing names each process once
    std::vector<X11Window> windows;
    windows.reserve(candidates.size());
    for (size_t i = 0; i < candidates.size(); ++i) {
        const Candidate& cand = candidates[i];
        Details& d = details[i];
        // Every reply is read, also for windows that end up left out.
        const Placement client = placement(c, d.client);
        const PropertyReply extents = property(c, d.extents), shadow = property(c, d.shadow),
                            type = property(c, d.type), state = property(c, d.state),
                            opacity = property(c, d.opacity),
                            frameOpacity = property(c, d.frameOpacity), pidProp = property(c, d.pid),
                            wmClass = property(c, d.wmClass), netName = property(c, d.netName),
                            name = property(c, d.name);
        const std::optional<int32_t> resPid = res ? pidFromResources(c, d.owner) : std::nullopt;

        std::vector<std::string_view> types;
        for (uint32_t atom : longs(type)) types.push_back(typeName(atom));
        const std::optional<WindowLayer> layer = layerForWindowTypes(types);
        const bool modal = std::ranges::any_of(longs(state), [&](uint32_t atom) {
            return atom == m_connection->atom(A::NET_WM_STATE_MODAL);
        });
        // Leaves out windows whose types have no layer, and clients that vanished after step 2.
        if (!layer || !client.ok) continue;

        const auto extentValues = longs(extents);
        const auto shadowValues = longs(shadow);
        // Starts from the client's rectangle in root pixels, so the result can be intersected with
        // `frame` in captures. A property that is not set arrives as zero values.
        const QRect visible = visibleWindowRect(
            client.inner,
            FrameExtents::fromProperty(extentValues.data(), int(extentValues.size())),
            FrameExtents::fromProperty(shadowValues.data(), int(shadowValues.size())));
        if (visible.isEmpty()) continue;

        // The server's own answer goes before _NET_WM_PID, which the client writes itself. With
        // neither, the pid is 0 and no process is looked up.
        const int32_t pid = resPid.value_or(static_cast<int32_t>(firstLong(pidProp).value_or(0)));
        // "xterm\0XTerm\0" splits into xterm, XTerm and an empty rest. value() returns an empty
        // string where a part is missing, so an unset property needs no check.
        const QList<QByteArray> classParts = bytes(wmClass).split('\0');
        const QString instance = classParts.value(0), className = classParts.value(1);
        if (pid > 0 && !processes.contains(pid)) processes.insert(pid, ProcessNames::of(pid));
        // For a pid that was not looked up, this gives empty default names.
        const ProcessNames process = processes.value(pid);

        X11Window window;
        // The top-level's id, not the client's: hiding and window pixmaps work on children of the
        // root.
        window.entry.info.id = cand.top;
        window.entry.info.rect = pointsFromPixels(visible, m_scale);
        window.entry.info.pid = pid;
        window.entry.info.owner = ownerName(DesktopNames::shared().nameFor(instance, className),
                                            process.name, process.command, className);
        window.entry.client = cand.client;
        window.entry.layer = *layer;
        window.entry.kind = kindForWindowTypes(types);
        window.entry.modal = modal;
        // The client's own opacity counts if it is set; the frame's is only the fallback.
        window.entry.alpha =
            opacityFromProperty(exists(opacity) ? firstLong(opacity) : firstLong(frameOpacity));
        // _NET_WM_NAME is UTF-8 and preferred; the older WM_NAME is read as Latin-1 when the first
        // is missing or empty.
        const QByteArray title = bytes(netName);
        window.entry.title = !title.isEmpty() ? QString::fromUtf8(title)
                                              : QString::fromLatin1(bytes(name));
        const Placement& f = cand.frame;
        // Width and height exclude the border, and `inner` starts inside it. An inner rectangle at
        // (102, 52) of 400 x 300 with border 2 becomes (100, 50) with 404 x 304, which matches the
        // window's pixmap.
        window.frame = f.inner.adjusted(-f.border, -f.border, f.border, f.border);
        window.visible = visible;
        // The depth of the top-level, since its pixmap is the one captured; the client's may be
        // different.
        window.depth = f.depth;
        windows.push_back(std::move(window));
    }
    return windows;
}

} // namespace glimso

/*
 * Puts an invisible layer-shell surface on an output, speaking the protocol through hand-written
 * interface tables and raw proxy requests. show() sends the settings with a commit that has no
 * buffer, waits for the compositor's configure event, acknowledges it and only then attaches a
 * transparent buffer of the size it was given. The listener writes into a struct on show()'s stack
 * and is detached from it before a successful return. The object owns its surface, layer and
 * buffer proxies, and its destructor also clears up after a show() that stopped halfway.
 */
#include "platform/wayland/layer_surface.h"

#include "platform/wayland/wayland_connection.h"

#include <wayland-client.h>

#include <sys/mman.h>
#include <unistd.h>
#include <algorithm>

// The layer shell's two interfaces (version 1, requests and events in protocol order),
// declared here by hand rather than generated: only these few requests are used.
namespace {

// libwayland reads one type entry per argument, so this array must be as long as the longest
// message using it: set_margin with its four integers.
const wl_interface* kNoTypes[4] = {};
extern const wl_interface kLayerSurfaceInterface;
// One entry for each argument of "no?ous": the new layer surface, the wl_surface, the output
// (which may be null), then the layer number and the name, which have no interface.
const wl_interface* kGetLayerSurfaceTypes[] = {&kLayerSurfaceInterface, &wl_surface_interface, &wl_output_interface,
                                               nullptr, nullptr};
const wl_interface* kGetPopupTypes[] = {nullptr};

const wl_message kShellRequests[] = {
    {"get_layer_surface", "no?ous", kGetLayerSurfaceTypes},
};
const wl_interface kShellInterface = {"zwlr_layer_shell_v1", 1, 1, kShellRequests, 0, nullptr};

// A request's position is its opcode on the wire, so those not used here must stay in the table as
// well.
const wl_message kLayerSurfaceRequests[] = {
    {"set_size", "uu", kNoTypes},
    {"set_anchor", "u", kNoTypes},
    {"set_exclusive_zone", "i", kNoTypes},
    {"set_margin", "iiii", kNoTypes},
    {"set_keyboard_interactivity", "u", kNoTypes},
    {"get_popup", "o", kGetPopupTypes},
    {"ack_configure", "u", kNoTypes},
    {"destroy", "", kNoTypes},
};
const wl_message kLayerSurfaceEvents[] = {
    {"configure", "uuu", kNoTypes},
    {"closed", "", kNoTypes},
};
const wl_interface kLayerSurfaceInterface = {"zwlr_layer_surface_v1", 1, 8, kLayerSurfaceRequests, 2,
                                             kLayerSurfaceEvents};

enum ShellRequest : uint32_t { kGetLayerSurface = 0 };
// Indexes into kLayerSurfaceRequests: ack_configure is the seventh entry, hence 6.
enum LayerSurfaceRequest : uint32_t {
    kSetSize = 0,
    kSetAnchor = 1,
    kSetExclusiveZone = 2,
    kSetKeyboardInteractivity = 4,
    kAckConfigure = 6,
    kDestroy = 7,
};
constexpr uint32_t kOverlayLayer = 3;
// Bits to be combined: all four edges make 15, top and left make 5.
constexpr uint32_t kAnchorTop = 1, kAnchorBottom = 2, kAnchorLeft = 4, kAnchorRight = 8;
constexpr int kConfigureTimeoutMs = 1000;

struct Configure {
    uint32_t serial = 0, width = 0, height = 0;
    bool configured = false, closed = false;
};
// libwayland picks the handler by the event's opcode, so the members must keep the order of
// kLayerSurfaceEvents.
struct LayerSurfaceListener {
    void (*configure)(void*, wl_proxy*, uint32_t serial, uint32_t width, uint32_t height);
    void (*closed)(void*, wl_proxy*);
};
// The data is null once show() has returned, hence the tests. A configure replaces the whole
// record, so the newest serial is the one acknowledged.
const LayerSurfaceListener kListener = {
    [](void* data, wl_proxy*, uint32_t serial, uint32_t width, uint32_t height) {
        if (data) *static_cast<Configure*>(data) = {serial, width, height, true, false};
    },
    [](void* data, wl_proxy*) {
        if (data) static_cast<Configure*>(data)->closed = true;
    },
};

// A buffer of transparent pixels: fresh shared memory reads as zeros.
wl_buffer* transparentBuffer(wl_shm* shm, int width, int height)
{
    // Four bytes for each ARGB pixel: 1920x1080 gives a stride of 7680 and 8294400 bytes in all.
    const int stride = width * 4;
    const size_t size = size_t(stride) * size_t(height);
    const int fd = memfd_create("glimso-layer", MFD_CLOEXEC);
    if (fd < 0) return nullptr;
    wl_buffer* buffer = nullptr;
    if (ftruncate(fd, off_t(size)) == 0) {
        wl_shm_pool* pool = wl_shm_create_pool(shm, fd, int32_t(size));
        buffer = wl_shm_pool_create_buffer(pool, 0, width, height, stride, WL_SHM_FORMAT_ARGB8888);
        wl_shm_pool_destroy(pool); // the buffer keeps the memory
    }
    // Creating the pool duplicated the descriptor for sending, so this one can be closed on either
    // path.
    close(fd);
    return buffer;
}

} // namespace

namespace glimso {

const wl_interface& LayerSurface::shellInterface() { return kShellInterface; }

std::unique_ptr<LayerSurface> LayerSurface::show(const Globals& g, const Options& options, const char* name)
{
    if (!g.connection || !g.compositor || !g.shm || !g.shell) return nullptr;
    std::unique_ptr<LayerSurface> s(new LayerSurface);
    s->m_surface = wl_compositor_create_surface(g.compositor);
    s->m_layer = wl_proxy_marshal_flags(g.shell, kGetLayerSurface, &kLayerSurfaceInterface, 1, 0, nullptr,
                                        s->m_surface, options.output, kOverlayLayer, name);
    Configure configure;
    wl_proxy_add_listener(s->m_layer, reinterpret_cast<void (**)(void)>(const_cast<LayerSurfaceListener*>(&kListener)),
                          &configure);
    const uint32_t anchor = options.fill ? kAnchorTop | kAnchorBottom | kAnchorLeft | kAnchorRight
                                         : kAnchorTop | kAnchorLeft;
    wl_proxy_marshal_flags(s->m_layer, kSetAnchor, nullptr, 1, 0, anchor);
    // The protocol allows a size of 0 only between two opposite anchored edges, where it means the
    // compositor decides; the corner surface therefore asks for 1x1.
    wl_proxy_marshal_flags(s->m_layer, kSetSize, nullptr, 1, 0, options.fill ? 0u : 1u, options.fill ? 0u : 1u);
    // Over the panels too, not beside them.
    wl_proxy_marshal_flags(s->m_layer, kSetExclusiveZone, nullptr, 1, 0, -1);
    wl_proxy_marshal_flags(s->m_layer, kSetKeyboardInteractivity, nullptr, 1, 0, options.keyboard ? 1u : 0u);
    if (!options.pointer) {
        // An empty region lets the pointer through. With no region set, the whole surface would
        // take input.
        wl_region* nowhere = wl_compositor_create_region(g.compositor);
        wl_surface_set_input_region(s->m_surface, nowhere);
        wl_region_destroy(nowhere);
    }
    // The protocol wants this first commit without a buffer; it is what brings the configure
    // event.
    wl_surface_commit(s->m_surface);
    if (!g.connection->dispatchUntil([&] { return configure.configured || configure.closed; }, kConfigureTimeoutMs)
        || configure.closed)
        return nullptr;
    // Has to precede the commit that attaches the buffer.
    wl_proxy_marshal_flags(s->m_layer, kAckConfigure, nullptr, 1, 0, configure.serial);
    // A configured size of 0 leaves the choice to the client, which takes 1.
    const int width = std::max<int>(1, int(configure.width)), height = std::max<int>(1, int(configure.height));
    s->m_buffer = reinterpret_cast<wl_proxy*>(transparentBuffer(g.shm, width, height));
    if (!s->m_buffer) return nullptr;
    wl_surface_attach(s->m_surface, reinterpret_cast<wl_buffer*>(s->m_buffer), 0, 0);
    wl_surface_commit(s->m_surface);
    // Waits until the compositor has handled the requests, so the surface is not handed out before
    // then.
    if (wl_display_roundtrip(g.connection->display) < 0) return nullptr;
    // Its listener's data lives on this stack: later configures (an output that changes)
    // are let pass, the surface being short-lived.
    wl_proxy_set_user_data(s->m_layer, nullptr);
    return s;
}

LayerSurface::~LayerSurface()
{
    // The layer role goes before its wl_surface. Each test covers a show() that gave up before
    // that proxy was made.
    if (m_layer) wl_proxy_marshal_flags(m_layer, kDestroy, nullptr, 1, WL_MARSHAL_FLAG_DESTROY);
    if (m_surface) wl_surface_destroy(m_surface);
    if (m_buffer) wl_buffer_destroy(reinterpret_cast<wl_buffer*>(m_buffer));
}

} // namespace glimso

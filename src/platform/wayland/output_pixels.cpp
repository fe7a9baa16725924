/*
 * Tracks the outputs' names, current modes and transforms over a Wayland connection of its own and
 * turns them into pixel sizes by output name. Registry events add and remove entries in State, and
 * the output listeners fill an entry through a pointer to it. Names come from wl_output where its
 * version has them, else from xdg-output, in whichever order the two globals are announced.
 * sizes() holds the lock while it has the connection catch up on events and reads the entries.
 */
#include "platform/wayland/output_pixels.h"

#include "platform/wayland/wayland_connection.h"

#include <wayland-client.h>

#include <algorithm>

// The xdg-output protocol's two interfaces (version 2, for the outputs' names where
// wl_output is older than 4, as on mutter), declared here by hand rather than generated.
namespace {

// Two entries suffice, as no message using this array has more than two arguments.
const wl_interface* kNoTypes[2] = {};
extern const wl_interface kXdgOutputInterface;
const wl_interface* kGetXdgOutputTypes[] = {&kXdgOutputInterface, &wl_output_interface};
const wl_message kXdgManagerRequests[] = {
    {"destroy", "", kNoTypes},
    {"get_xdg_output", "no", kGetXdgOutputTypes},
};
const wl_interface kXdgManagerInterface = {"zxdg_output_manager_v1", 2, 2, kXdgManagerRequests, 0, nullptr};
const wl_message kXdgOutputRequests[] = {{"destroy", "", kNoTypes}};
// The order gives the opcodes. The 2 in "2s" marks an event that exists since version 2, which is
// why the manager is bound at that version.
const wl_message kXdgOutputEvents[] = {
    {"logical_position", "ii", kNoTypes}, {"logical_size", "ii", kNoTypes}, {"done", "", kNoTypes},
    {"name", "2s", kNoTypes},             {"description", "2s", kNoTypes},
};
const wl_interface kXdgOutputInterface = {"zxdg_output_v1", 2, 1, kXdgOutputRequests, 5, kXdgOutputEvents};
enum : uint32_t { kXdgManagerDestroy = 0, kGetXdgOutput = 1, kXdgOutputDestroy = 0 };

// Must follow the order of kXdgOutputEvents, since handlers are found by position.
struct XdgOutputListener {
    void (*logicalPosition)(void*, wl_proxy*, int32_t, int32_t);
    void (*logicalSize)(void*, wl_proxy*, int32_t, int32_t);
    void (*done)(void*, wl_proxy*);
    void (*name)(void*, wl_proxy*, const char*);
    void (*description)(void*, wl_proxy*, const char*);
};

} // namespace

namespace glimso {

struct OutputPixels::State {
    // The destructor's body runs before the members are destroyed, so the proxies are released
    // while this connection still exists.
    WaylandConnection connection;
    wl_proxy* xdgManager = nullptr;
    struct Output {
        wl_output* output = nullptr;
        wl_proxy* xdgOutput = nullptr;
        QString name;
        // Invalid until a current mode is announced; sizes() leaves the output out until then.
        QSize mode;
        int32_t transform = WL_OUTPUT_TRANSFORM_NORMAL;
    };
    // The listeners hold pointers to the entries, so the container must not move them when others
    // come or go, as a std::map does not.
    std::map<uint32_t, Output> outputs; // by the registry's name for the global

    static void destroy(Output& o)
    {
        // The xdg-output was made from the wl_output and is released before it.
        if (o.xdgOutput) wl_proxy_marshal_flags(o.xdgOutput, kXdgOutputDestroy, nullptr, 1, WL_MARSHAL_FLAG_DESTROY);
        wl_output_destroy(o.output);
    }
    void describe(Output& o);

    ~State()
    {
        for (auto& [id, o] : outputs) destroy(o);
        if (xdgManager) wl_proxy_marshal_flags(xdgManager, kXdgManagerDestroy, nullptr, 1, WL_MARSHAL_FLAG_DESTROY);
    }
};

namespace {

using Output = OutputPixels::State::Output;

void outputGeometry(void* data, wl_output*, int32_t, int32_t, int32_t, int32_t, int32_t, const char*, const char*,
                    int32_t transform)
{
    static_cast<Output*>(data)->transform = transform;
}
void outputMode(void* data, wl_output*, uint32_t flags, int32_t width, int32_t height, int32_t)
{
    // An output may announce several modes; only the current one counts. Its size is in pixels,
    // before any rotation.
    if (flags & WL_OUTPUT_MODE_CURRENT) static_cast<Output*>(data)->mode = QSize(width, height);
}
// Values are stored as they arrive, so nothing needs to happen here. The empty handlers must exist
// all the same: libwayland aborts on an event whose handler is null.
void outputDone(void*, wl_output*) {}
void outputScale(void*, wl_output*, int32_t) {}
void outputName(void* data, wl_output*, const char* name) { static_cast<Output*>(data)->name = QString::fromUtf8(name); }
void outputDescription(void*, wl_output*, const char*) {}
const wl_output_listener kOutputListener = {outputGeometry, outputMode, outputDone, outputScale,
                                            outputName, outputDescription};

// Serves both the logical position and the logical size, which are in the compositor's layout
// units and not in pixels.
void xdgNothing2(void*, wl_proxy*, int32_t, int32_t) {}
void xdgDone(void*, wl_proxy*) {}
void xdgName(void* data, wl_proxy*, const char* name) { static_cast<Output*>(data)->name = QString::fromUtf8(name); }
void xdgDescription(void*, wl_proxy*, const char*) {}
const XdgOutputListener kXdgOutputListener = {xdgNothing2, xdgNothing2, xdgDone, xdgName, xdgDescription};

void registryGlobal(void* data, wl_registry* registry, uint32_t id, const char* interface, uint32_t version)
{
    auto* state = static_cast<OutputPixels::State*>(data);
    const QByteArray name(interface);
    if (name == kXdgManagerInterface.name && version >= 2) {
        state->xdgManager = static_cast<wl_proxy*>(wl_registry_bind(registry, id, &kXdgManagerInterface, 2));
        // Outputs announced before the manager get their xdg-output here; later ones get it at the
        // end of this function.
        for (auto& [id, o] : state->outputs) state->describe(o);
        return;
    }
    if (name != wl_output_interface.name || version < 2) return;
    auto& output = state->outputs[id];
    // Bound at no more than the version that brought the name event, 4, as the listener handles
    // nothing newer. A compositor offering 3 is bound at 3, and the name then comes from
    // xdg-output.
    output.output = static_cast<wl_output*>(wl_registry_bind(
        registry, id, &wl_output_interface, std::min<uint32_t>(version, WL_OUTPUT_NAME_SINCE_VERSION)));
    wl_output_add_listener(output.output, &kOutputListener, &output);
    state->describe(output);
}

void registryGlobalRemove(void* data, wl_registry*, uint32_t id)
{
    auto* state = static_cast<OutputPixels::State*>(data);
    // The removed global may be of a kind that was never stored, in which case there is nothing to
    // do. Otherwise the proxies go before the entry their listeners point to.
    if (auto it = state->outputs.find(id); it != state->outputs.end()) {
        OutputPixels::State::destroy(it->second);
        state->outputs.erase(it);
    }
}

const wl_registry_listener kRegistryListener = {registryGlobal, registryGlobalRemove};

// True for the quarter turns, mirrored or not, which swap width and height; a half turn or a plain
// mirroring keeps them.
bool turned(int32_t transform)
{
    return transform == WL_OUTPUT_TRANSFORM_90 || transform == WL_OUTPUT_TRANSFORM_270
        || transform == WL_OUTPUT_TRANSFORM_FLIPPED_90 || transform == WL_OUTPUT_TRANSFORM_FLIPPED_270;
}

} // namespace

// Older wl_outputs do not say their name; xdg-output does.
void OutputPixels::State::describe(Output& o)
{
    // Does nothing if the xdg-output exists already, if the manager has not been announced yet, or
    // if the wl_output is bound at a version that sends its own name. That makes it fit to be
    // called from both places in registryGlobal().
    if (o.xdgOutput || !xdgManager || wl_proxy_get_version(reinterpret_cast<wl_proxy*>(o.output)) >= WL_OUTPUT_NAME_SINCE_VERSION)
        return;
    o.xdgOutput = wl_proxy_marshal_flags(xdgManager, kGetXdgOutput, &kXdgOutputInterface, 2, 0, nullptr, o.output);
    wl_proxy_add_listener(o.xdgOutput,
                          reinterpret_cast<void (**)(void)>(const_cast<XdgOutputListener*>(&kXdgOutputListener)), &o);
}

OutputPixels::OutputPixels(std::unique_ptr<State> state) : m_state(std::move(state)) {}
OutputPixels::~OutputPixels() = default;

std::unique_ptr<OutputPixels> OutputPixels::connect()
{
    auto state = std::make_unique<State>();
    // The registry listener keeps this pointer. Moving the unique_ptr into the object below leaves
    // the State at the same address.
    if (!state->connection.open(&kRegistryListener, state.get())) return nullptr;
    return std::unique_ptr<OutputPixels>(new OutputPixels(std::move(state)));
}

std::map<QString, QSize> OutputPixels::sizes()
{
    std::lock_guard lock(m_mutex);
    State& s = *m_state;
    // Returned empty when the connection fails, so a caller cannot tell that from having no
    // outputs ready.
    std::map<QString, QSize> sizes;
    // Outputs that came, went or changed since the last call.
    if (!s.connection.catchUp()) return sizes;
    // An output still lacking its name or mode is skipped. A 1920x1080 mode on an output turned by
    // 90 degrees is given as 1080x1920.
    for (const auto& [id, o] : s.outputs)
        if (!o.name.isEmpty() && o.mode.isValid()) sizes[o.name] = turned(o.transform) ? o.mode.transposed() : o.mode;
    return sizes;
}

} // namespace glimso

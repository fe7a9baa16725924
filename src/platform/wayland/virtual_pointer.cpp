/*
 * Moves and scrolls the pointer of a Wayland desktop, and finds out where that pointer is, through
 * wlroots' virtual pointer or KWin's fake input. The registry callbacks bind the compositor's
 * globals into one State, and connect() returns an object only when there is a seat and one of the
 * two input protocols. The scrolling calls first place the pointer, then send the scroll, then
 * wait for a round trip, so the caller may look at the screen as soon as they return. Locating
 * works the other way round: it shows surfaces of its own and reads which one the pointer enters.
 */
#include "platform/wayland/virtual_pointer.h"

#include "platform/wayland/layer_surface.h"
#include "platform/wayland/wayland_connection.h"

#include <wayland-client.h>

#include <time.h>
#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

// The wlroots virtual-pointer protocol's two interfaces (version 1) and KWin's fake input
// (version 4), requests in protocol order, declared here by hand rather than generated.
namespace {

// Libwayland wants one type entry per argument, null where the argument is no typed object. Five
// nulls cover the longest such signature here, the "uuuuu" of motion_absolute; a longer one would
// need a longer array.
const wl_interface* kNoTypes[5] = {};
// Declared ahead because the create request's type table below needs its address before its own
// tables can be given.
extern const wl_interface kPointerInterface;
const wl_interface* kCreatePointerTypes[] = {&wl_seat_interface, &kPointerInterface};
// A request's opcode is its position in its table, so the tables must keep the protocol's order
// and the enums below must match them. In "?on" the seat may be null and the new pointer object
// follows it.
const wl_message kManagerRequests[] = {
    {"create_virtual_pointer", "?on", kCreatePointerTypes},
    {"destroy", "", kNoTypes},
};
const wl_interface kManagerInterface = {"zwlr_virtual_pointer_manager_v1", 1, 2, kManagerRequests, 0, nullptr};
const wl_message kPointerRequests[] = {
    {"motion", "uff", kNoTypes},        {"motion_absolute", "uuuuu", kNoTypes}, {"button", "uuu", kNoTypes},
    {"axis", "uuf", kNoTypes},          {"frame", "", kNoTypes},                {"axis_source", "u", kNoTypes},
    {"axis_stop", "uu", kNoTypes},      {"axis_discrete", "uufi", kNoTypes},    {"destroy", "", kNoTypes},
};
const wl_interface kPointerInterface = {"zwlr_virtual_pointer_v1", 1, 9, kPointerRequests, 0, nullptr};

// A leading digit in a signature is the version that introduced the request: "3ff" is two
// fixed-point numbers, from version 3 on. Requests that are not sent stay listed, since they hold
// the places of the later ones: pointer_motion_absolute is opcode 9.
const wl_message kFakeInputRequests[] = {
    {"authenticate", "ss", kNoTypes},   {"pointer_motion", "ff", kNoTypes}, {"button", "uu", kNoTypes},
    {"axis", "uf", kNoTypes},           {"touch_down", "2uff", kNoTypes},   {"touch_motion", "2uff", kNoTypes},
    {"touch_up", "2u", kNoTypes},       {"touch_cancel", "2", kNoTypes},    {"touch_frame", "2", kNoTypes},
    {"pointer_motion_absolute", "3ff", kNoTypes}, {"keyboard_key", "4uu", kNoTypes},
};
const wl_interface kFakeInputInterface = {"org_kde_kwin_fake_input", 4, 11, kFakeInputRequests, 0, nullptr};
enum FakeInputRequest : uint32_t { kAuthenticate = 0, kFakeMotion = 1, kFakeAxis = 3, kFakeMotionAbsolute = 9 };
// Absolute motion is what move() relies on, so an older fake input is of no use here and is not
// bound.
constexpr uint32_t kFakeInputAbsoluteSince = 3;

enum ManagerRequest : uint32_t { kCreatePointer = 0, kManagerDestroy = 1 };
enum PointerRequest : uint32_t {
    kMotion = 0,
    kMotionAbsolute = 1,
    kAxis = 3,
    kFrame = 4,
    kAxisSource = 5,
    kAxisDiscrete = 7,
    kPointerDestroy = 8,
};
constexpr uint32_t kVertical = 0;
constexpr uint32_t kSourceWheel = 0, kSourceFinger = 1;
// What one notch scrolls, in the units libinput gives for a mouse wheel.
constexpr double kNotchDistance = 15;
// Layout positions go out in eighths of a point: exact for the fractions Glimso's points take.
constexpr double kSubdivision = 8;
constexpr int kLocateTimeoutMs = 300;

// Milliseconds of the monotonic clock for event timestamps: 5 s and 250000000 ns give 5250. The
// sum is made in 64 bits and then cut to 32, so it starts again from zero after about 49.7 days;
// only differences mean anything.
uint32_t nowMs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return uint32_t(uint64_t(ts.tv_sec) * 1000u + uint64_t(ts.tv_nsec) / 1000000u);
}

} // namespace

namespace glimso {

// All that belongs to the connection. Its address is handed to the listeners as their data, so a
// State must stay where it was allocated while they are in place.
struct VirtualPointer::State {
    WaylandConnection connection;
    wl_seat* seat = nullptr;
    wl_pointer* seatPointer = nullptr; // to hear where the pointer enters our surfaces
    wl_compositor* compositor = nullptr;
    wl_shm* shm = nullptr;
    wl_proxy* shell = nullptr;
    wl_proxy* manager = nullptr;
    wl_proxy* pointer = nullptr; // wlroots' virtual pointer
    wl_proxy* fake = nullptr;    // or KWin's fake input
    uint32_t fakeVersion = 0;
    struct Output {
        wl_output* output = nullptr;
        QString name;
    };
    std::map<uint32_t, Output> outputs; // by the registry's name for the global

    // Filled while locating: the surface the pointer entered (maybe while it was being
    // shown), and where.
    wl_surface* entered = nullptr;
    Point enteredAt;

    // Runs before the connection member is destroyed, so the proxies still have their display.
    // Each pointer is checked because connect() may give up with only some of them bound. The
    // objects without a destroy request in use here are freed on this side alone; the final flush
    // sends the requests still buffered.
    ~State()
    {
        if (pointer) wl_proxy_marshal_flags(pointer, kPointerDestroy, nullptr, 1, WL_MARSHAL_FLAG_DESTROY);
        if (fake) wl_proxy_destroy(fake);
        if (manager) wl_proxy_marshal_flags(manager, kManagerDestroy, nullptr, 1, WL_MARSHAL_FLAG_DESTROY);
        if (shell) wl_proxy_destroy(shell);
        for (auto& [id, o] : outputs) wl_output_destroy(o.output);
        if (seatPointer) wl_pointer_destroy(seatPointer);
        if (seat) wl_seat_destroy(seat);
        if (shm) wl_shm_destroy(shm);
        if (compositor) wl_compositor_destroy(compositor);
        if (connection.display) wl_display_flush(connection.display);
    }

    // Ends a group of pointer events (KWin applies each at once).
    void frame()
    {
        if (pointer) wl_proxy_marshal_flags(pointer, kFrame, nullptr, 1, 0);
    }
    // A relative motion of zero: the pointer stays put, yet the compositor handles a motion event.
    // Without a virtual pointer it takes the fake input to be there, which connect() has made sure
    // of.
    void motionByNothing()
    {
        if (pointer)
            wl_proxy_marshal_flags(pointer, kMotion, nullptr, 1, 0, nowMs(), wl_fixed_from_int(0), wl_fixed_from_int(0));
        else
            wl_proxy_marshal_flags(fake, kFakeMotion, nullptr, fakeVersion, 0, wl_fixed_from_int(0), wl_fixed_from_int(0));
        frame();
    }
    // Until the compositor has applied what was sent: the next picture of the screen, taken
    // over another connection, comes after it.
    void applied() { wl_display_roundtrip(connection.display); }
};

namespace {

// The unused events still need handlers, since libwayland aborts when an event arrives for an
// empty listener entry.
void outputGeometry(void*, wl_output*, int32_t, int32_t, int32_t, int32_t, int32_t, const char*, const char*, int32_t)
{
}
void outputMode(void*, wl_output*, uint32_t, int32_t, int32_t, int32_t) {}
void outputDone(void*, wl_output*) {}
void outputScale(void*, wl_output*, int32_t) {}
void outputName(void* data, wl_output*, const char* name)
{
    static_cast<VirtualPointer::State::Output*>(data)->name = QString::fromUtf8(name);
}
void outputDescription(void*, wl_output*, const char*) {}
const wl_output_listener kOutputListener = {outputGeometry, outputMode, outputDone, outputScale,
                                            outputName, outputDescription};

// The coordinates are relative to the surface entered, in 24.8 fixed point: a raw 2560 becomes
// 10.0. The surface is only recorded here; locate() decides whether it is one of its own.
void pointerEnter(void* data, wl_pointer*, uint32_t, wl_surface* surface, wl_fixed_t x, wl_fixed_t y)
{
    auto* state = static_cast<VirtualPointer::State*>(data);
    state->entered = surface;
    state->enteredAt = Point{wl_fixed_to_double(x), wl_fixed_to_double(y)};
}
// Leaving does not clear the recorded surface; locate() resets it before and after each search.
void pointerLeave(void*, wl_pointer*, uint32_t, wl_surface*) {}
void pointerMotion(void*, wl_pointer*, uint32_t, wl_fixed_t, wl_fixed_t) {}
void pointerButton(void*, wl_pointer*, uint32_t, uint32_t, uint32_t, uint32_t) {}
void pointerAxis(void*, wl_pointer*, uint32_t, uint32_t, wl_fixed_t) {}
// Version 1 of the seat: these five events alone; the header may know more.
wl_pointer_listener pointerListener()
{
    // Zeroed first, so that members a newer header adds are null instead of indeterminate.
    wl_pointer_listener l{};
    l.enter = pointerEnter;
    l.leave = pointerLeave;
    l.motion = pointerMotion;
    l.button = pointerButton;
    l.axis = pointerAxis;
    return l;
}
const wl_pointer_listener kPointerListener = pointerListener();

void registryGlobal(void* data, wl_registry* registry, uint32_t id, const char* interface, uint32_t version)
{
    auto* state = static_cast<VirtualPointer::State*>(data);
    const QByteArray name(interface);
    // The first seat announced is kept; later ones are ignored.
    if (name == wl_seat_interface.name && !state->seat) {
        state->seat = static_cast<wl_seat*>(wl_registry_bind(registry, id, &wl_seat_interface, 1));
    } else if (name == wl_compositor_interface.name) {
        state->compositor = static_cast<wl_compositor*>(wl_registry_bind(registry, id, &wl_compositor_interface, 1));
    } else if (name == wl_shm_interface.name) {
        state->shm = static_cast<wl_shm*>(wl_registry_bind(registry, id, &wl_shm_interface, 1));
    } else if (name == LayerSurface::shellInterface().name) {
        state->shell = static_cast<wl_proxy*>(wl_registry_bind(registry, id, &LayerSurface::shellInterface(), 1));
    } else if (name == kManagerInterface.name) {
        state->manager = static_cast<wl_proxy*>(wl_registry_bind(registry, id, &kManagerInterface, 1));
    } else if (name == kFakeInputInterface.name && version >= kFakeInputAbsoluteSince) {
        // KWin shows it only to a program whose desktop entry lists it.
        state->fakeVersion = std::min<uint32_t>(version, 4);
        state->fake = static_cast<wl_proxy*>(wl_registry_bind(registry, id, &kFakeInputInterface, state->fakeVersion));
    } else if (name == wl_output_interface.name && version >= WL_OUTPUT_NAME_SINCE_VERSION) {
        // The listener keeps a pointer to this entry, which holds because a std::map does not move
        // its elements when others come or go. The name stays empty until its event arrives.
        auto& output = state->outputs[id];
        output.output = static_cast<wl_output*>(
            wl_registry_bind(registry, id, &wl_output_interface, WL_OUTPUT_NAME_SINCE_VERSION));
        wl_output_add_listener(output.output, &kOutputListener, &output);
    }
}

void registryGlobalRemove(void* data, wl_registry*, uint32_t id)
{
    auto* state = static_cast<VirtualPointer::State*>(data);
    // The proxy goes before its entry, as its listener data points into that entry. Other globals'
    // ids are simply not found.
    if (auto it = state->outputs.find(id); it != state->outputs.end()) {
        wl_output_destroy(it->second.output);
        state->outputs.erase(it);
    }
}

const wl_registry_listener kRegistryListener = {registryGlobal, registryGlobalRemove};

} // namespace

VirtualPointer::VirtualPointer(std::unique_ptr<State> state) : m_state(std::move(state)) {}
VirtualPointer::~VirtualPointer() = default;

bool VirtualPointer::isKWinFakeInput() const { return m_state->fake && !m_state->pointer; }

// Null when the connection fails, or when there is no seat or neither input protocol. The layer
// shell, compositor and shared memory are not required: without them only locate() fails.
std::unique_ptr<VirtualPointer> VirtualPointer::connect()
{
    auto state = std::make_unique<State>();
    if (!state->connection.open(&kRegistryListener, state.get())) return nullptr;
    if (!state->seat || (!state->manager && !state->fake)) return nullptr;
    if (state->manager) {
        state->pointer = wl_proxy_marshal_flags(state->manager, kCreatePointer, &kPointerInterface, 1, 0,
                                                state->seat, nullptr);
        if (!state->pointer) return nullptr;
    } else {
        wl_proxy_marshal_flags(state->fake, kAuthenticate, nullptr, state->fakeVersion, 0, "Glimso",
                               "scrolls the picked area for a scrolling capture");
    }
    // Sends the requests above and waits until they are handled; a negative result means the
    // connection broke. The seat's pointer is asked for only afterwards, because asking a seat
    // that has never had one is a protocol error, and a seat without a mouse may gain one through
    // the virtual pointer.
    if (wl_display_roundtrip(state->connection.display) < 0) return nullptr;
    state->seatPointer = wl_seat_get_pointer(state->seat);
    wl_pointer_add_listener(state->seatPointer, &kPointerListener, state.get());
    return std::unique_ptr<VirtualPointer>(new VirtualPointer(std::move(state)));
}

// Gives the output's name and the position within the probe surface on it, or nothing when the
// surfaces cannot be shown or no enter event comes in time.
std::optional<VirtualPointer::Place> VirtualPointer::locate()
{
    State& s = *m_state;
    if (!s.shell || !s.compositor || !s.shm || !s.connection.catchUp()) return std::nullopt;
    // A surface over each output: the pointer enters the one it is over.
    std::map<wl_surface*, QString> probes; // surface → its output's name
    std::vector<std::unique_ptr<LayerSurface>> surfaces;
    s.entered = nullptr;
    for (const auto& [id, o] : s.outputs) {
        auto surface = LayerSurface::show({&s.connection, s.compositor, s.shm, s.shell},
                                          {o.output, /*fill*/ true, /*pointer*/ true, /*keyboard*/ false},
                                          "glimso-pointer");
        if (!surface) continue;
        // The enter event may arrive while show() is still running, before this entry exists. That
        // is why the callback only stores the surface and the match is made later.
        probes[surface->surface()] = o.name;
        surfaces.push_back(std::move(surface));
    }
    const auto found = [&] { return s.entered && probes.count(s.entered); };
    // Some compositors tell only once the pointer moves: a move by nothing.
    if (!surfaces.empty() && !s.connection.dispatchUntil(found, 20)) {
        s.motionByNothing();
        s.connection.dispatchUntil(found, kLocateTimeoutMs);
    }
    std::optional<Place> place;
    if (found()) place = Place{probes[s.entered], s.enteredAt};
    // The probes must be gone before the caller goes on, or they could show in its next picture of
    // the screen, hence the round trip after them. The recorded surface is forgotten too, as its
    // pointer no longer refers to anything.
    surfaces.clear();
    s.entered = nullptr;
    s.applied();
    return place;
}

void VirtualPointer::moveTo(Point to, const Rect& layout)
{
    move(to, layout);
    m_state->applied();
}

// Queues the motion without waiting, so the scrolling calls can follow it with their own events
// and wait once. An empty layout moves nothing.
void VirtualPointer::move(Point to, const Rect& layout)
{
    State& s = *m_state;
    if (layout.isEmpty()) return;
    if (s.fake) {
        // KWin takes the layout's own coordinates.
        const double x = std::clamp(to.x, layout.minX(), layout.maxX() - 1 / kSubdivision);
        const double y = std::clamp(to.y, layout.minY(), layout.maxY() - 1 / kSubdivision);
        wl_proxy_marshal_flags(s.fake, kFakeMotionAbsolute, nullptr, s.fakeVersion, 0, wl_fixed_from_double(x),
                               wl_fixed_from_double(y));
        return;
    }
    // The extent in eighths, 1920 points giving 15360. At least 1, so that extent - 1 below cannot
    // wrap round.
    const auto scaled = [](double v) { return uint32_t(std::max(1.0, std::round(v * kSubdivision))); };
    const uint32_t width = scaled(layout.width()), height = scaled(layout.height());
    // Offset from the layout's own corner, which may be negative: x = -1820 in a layout starting
    // at -1920 is 100 points, sent as 800. Raised to 0 before the conversion, since a negative
    // double has no defined unsigned value, and held to the last step, 15359 of 15360.
    const auto at = [](double v, uint32_t extent) {
        return std::min(extent - 1, uint32_t(std::max(0.0, std::round(v * kSubdivision))));
    };
    wl_proxy_marshal_flags(s.pointer, kMotionAbsolute, nullptr, 1, 0, nowMs(), at(to.x - layout.minX(), width),
                           at(to.y - layout.minY(), height), width, height);
    s.frame();
}

// Scrolls by a distance, positive being down. The pointer is placed first, because a scroll goes
// to whatever lies under it.
void VirtualPointer::scrollPoints(Point at, const Rect& layout, double points)
{
    State& s = *m_state;
    move(at, layout);
    if (s.fake) {
        // KWin hands the distance on as a wheel's, without notches.
        wl_proxy_marshal_flags(s.fake, kFakeAxis, nullptr, s.fakeVersion, 0, kVertical, wl_fixed_from_double(points));
    } else {
        // The source belongs to the same group as the axis event, so both go out before the one
        // frame that ends it. Named as a finger, the distance counts as continuous and needs no
        // whole notches.
        wl_proxy_marshal_flags(s.pointer, kAxisSource, nullptr, 1, 0, kSourceFinger);
        wl_proxy_marshal_flags(s.pointer, kAxis, nullptr, 1, 0, nowMs(), kVertical, wl_fixed_from_double(points));
        // No axis_stop: a touchpad's lift would start the application's kinetic scrolling.
        s.frame();
    }
    s.applied();
}

// Scrolls by whole wheel notches: 3 become a distance of 45, -2 one of -30. KWin receives the
// distance alone, the virtual pointer the notch count as well.
void VirtualPointer::scrollNotches(Point at, const Rect& layout, int notches)
{
    State& s = *m_state;
    move(at, layout);
    if (s.fake) {
        wl_proxy_marshal_flags(s.fake, kFakeAxis, nullptr, s.fakeVersion, 0, kVertical,
                               wl_fixed_from_double(notches * kNotchDistance));
    } else {
        wl_proxy_marshal_flags(s.pointer, kAxisSource, nullptr, 1, 0, kSourceWheel);
        // Carries distance and count together, for applications that read either one.
        wl_proxy_marshal_flags(s.pointer, kAxisDiscrete, nullptr, 1, 0, nowMs(), kVertical,
                               wl_fixed_from_double(notches * kNotchDistance), int32_t(notches));
        s.frame();
    }
    s.applied();
}

} // namespace glimso

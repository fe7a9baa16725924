#include "platform/wayland/screencopy.h"

#include "core/image.h"
#include "platform/wayland/wayland_connection.h"

#include <wayland-client.h>

#include <sys/mman.h>
#include <unistd.h>
#include <functional>
#include <map>

// The screencopy protocol's two interfaces, declared here by hand (version 1, requests and
// events in protocol order) rather than generated: nothing else of the protocol is used.
namespace {

const wl_interface* kNoTypes[8] = {};
extern const wl_interface kFrameInterface;
const wl_interface* kCaptureOutputTypes[] = {&kFrameInterface, nullptr, &wl_output_interface,
                                                   nullptr, nullptr, nullptr, nullptr};
const wl_interface* kCopyTypes[] = {&wl_buffer_interface};

const wl_message kManagerRequests[] = {
    {"capture_output", "nio", kCaptureOutputTypes},
    {"capture_output_region", "nioiiii", kCaptureOutputTypes},
    {"destroy", "", kNoTypes},
};
const wl_interface kManagerInterface = {"zwlr_screencopy_manager_v1", 1, 3, kManagerRequests, 0, nullptr};

const wl_message kFrameRequests[] = {
    {"copy", "o", kCopyTypes},
    {"destroy", "", kNoTypes},
};
const wl_message kFrameEvents[] = {
    {"buffer", "uuuu", kNoTypes},
    {"flags", "u", kNoTypes},
    {"ready", "uuu", kNoTypes},
    {"failed", "", kNoTypes},
};
const wl_interface kFrameInterface = {"zwlr_screencopy_frame_v1", 1, 2, kFrameRequests, 4, kFrameEvents};

enum ManagerRequest : uint32_t { kCaptureOutputRequest = 0, kManagerDestroyRequest = 2 };
enum FrameRequest : uint32_t { kCopyRequest = 0, kFrameDestroyRequest = 1 };

struct FrameListener {
    void (*buffer)(void*, wl_proxy*, uint32_t format, uint32_t width, uint32_t height, uint32_t stride);
    void (*flags)(void*, wl_proxy*, uint32_t flags);
    void (*ready)(void*, wl_proxy*, uint32_t, uint32_t, uint32_t);
    void (*failed)(void*, wl_proxy*);
};

constexpr int kTimeoutMs = 3000;
constexpr uint32_t kYInvert = 1;

} // namespace

namespace glimso {

struct Screencopy::State {
    WaylandConnection connection;
    wl_shm* shm = nullptr;
    wl_proxy* manager = nullptr;
    struct Output {
        wl_output* output = nullptr;
        QString name;
        int32_t transform = WL_OUTPUT_TRANSFORM_NORMAL;
    };
    std::map<uint32_t, Output> outputs; // by the registry's name for the global

    ~State()
    {
        for (auto& [id, o] : outputs) wl_output_destroy(o.output);
        if (manager) wl_proxy_marshal_flags(manager, kManagerDestroyRequest, nullptr, 1, WL_MARSHAL_FLAG_DESTROY);
        if (shm) wl_shm_destroy(shm);
    }

    // Reads and dispatches events until `done` holds; false after the time-out or when
    // the connection broke.
    bool dispatchUntil(const std::function<bool()>& done) { return connection.dispatchUntil(done, kTimeoutMs); }
};

namespace {

void outputGeometry(void* data, wl_output*, int32_t, int32_t, int32_t, int32_t, int32_t, const char*, const char*,
                    int32_t transform)
{
    static_cast<Screencopy::State::Output*>(data)->transform = transform;
}
void outputMode(void*, wl_output*, uint32_t, int32_t, int32_t, int32_t) {}
void outputDone(void*, wl_output*) {}
void outputScale(void*, wl_output*, int32_t) {}
void outputName(void* data, wl_output*, const char* name)
{
    static_cast<Screencopy::State::Output*>(data)->name = QString::fromUtf8(name);
}
void outputDescription(void*, wl_output*, const char*) {}
const wl_output_listener kOutputListener = {outputGeometry, outputMode, outputDone, outputScale,
                                            outputName, outputDescription};

void registryGlobal(void* data, wl_registry* registry, uint32_t id, const char* interface, uint32_t version)
{
    auto* state = static_cast<Screencopy::State*>(data);
    const QByteArray name(interface);
    if (name == wl_shm_interface.name) {
        state->shm = static_cast<wl_shm*>(wl_registry_bind(registry, id, &wl_shm_interface, 1));
    } else if (name == kManagerInterface.name) {
        state->manager = static_cast<wl_proxy*>(wl_registry_bind(registry, id, &kManagerInterface, 1));
    } else if (name == wl_output_interface.name && version >= WL_OUTPUT_NAME_SINCE_VERSION) {
        // Only outputs that say their name: that is how Qt's screens are matched.
        auto& output = state->outputs[id];
        output.output = static_cast<wl_output*>(
            wl_registry_bind(registry, id, &wl_output_interface, WL_OUTPUT_NAME_SINCE_VERSION));
        wl_output_add_listener(output.output, &kOutputListener, &output);
    }
}

void registryGlobalRemove(void* data, wl_registry*, uint32_t id)
{
    auto* state = static_cast<Screencopy::State*>(data);
    if (auto it = state->outputs.find(id); it != state->outputs.end()) {
        wl_output_destroy(it->second.output);
        state->outputs.erase(it);
    }
}

const wl_registry_listener kRegistryListener = {registryGlobal, registryGlobalRemove};

// One frame's progress, filled by its events.
struct Frame {
    uint32_t format = 0, width = 0, height = 0, stride = 0, flags = 0;
    bool buffer = false, ready = false, failed = false;
};

const FrameListener kFrameListener = {
    [](void* data, wl_proxy*, uint32_t format, uint32_t width, uint32_t height, uint32_t stride) {
        auto* f = static_cast<Frame*>(data);
        *f = Frame{format, width, height, stride, f->flags, true, f->ready, f->failed};
    },
    [](void* data, wl_proxy*, uint32_t flags) { static_cast<Frame*>(data)->flags = flags; },
    [](void* data, wl_proxy*, uint32_t, uint32_t, uint32_t) { static_cast<Frame*>(data)->ready = true; },
    [](void* data, wl_proxy*) { static_cast<Frame*>(data)->failed = true; },
};

// The QImage format of a shared-memory format, on a little-endian machine.
QImage::Format imageFormat(uint32_t shmFormat)
{
    switch (shmFormat) {
    case WL_SHM_FORMAT_XRGB8888:
    case WL_SHM_FORMAT_ARGB8888: return QImage::Format_RGB32; // the screen is opaque
    case WL_SHM_FORMAT_XBGR8888:
    case WL_SHM_FORMAT_ABGR8888: return QImage::Format_RGBX8888;
    default: return QImage::Format_Invalid;
    }
}

// The memory the compositor copies into. The image read from it keeps it (no copy of a
// whole screen, whose fresh pages alone cost tens of milliseconds here) and gives it back
// when the image goes.
struct ShmMemory {
    int fd = -1;
    void* data = MAP_FAILED;
    size_t size = 0;

    explicit ShmMemory(size_t bytes) : size(bytes)
    {
        fd = memfd_create("glimso-screencopy", MFD_CLOEXEC);
        if (fd < 0 || ftruncate(fd, off_t(size)) != 0) return;
        // Every page at once: one call instead of a fault per page as the image is read.
        data = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_POPULATE, fd, 0);
    }
    ~ShmMemory()
    {
        if (data != MAP_FAILED) munmap(data, size);
        if (fd >= 0) close(fd);
    }
    bool ok() const { return data != MAP_FAILED; }
    static void release(void* memory) { delete static_cast<ShmMemory*>(memory); }
};

// The wl_buffer over the memory, for one copy.
struct ShmBuffer {
    wl_shm_pool* pool = nullptr;
    wl_buffer* buffer = nullptr;

    ShmBuffer(wl_shm* shm, const ShmMemory& memory, const Frame& f)
    {
        pool = wl_shm_create_pool(shm, memory.fd, int32_t(memory.size));
        buffer = wl_shm_pool_create_buffer(pool, 0, int32_t(f.width), int32_t(f.height), int32_t(f.stride), f.format);
    }
    ~ShmBuffer()
    {
        if (buffer) wl_buffer_destroy(buffer);
        if (pool) wl_shm_pool_destroy(pool);
    }
};

// The copied pixels as an image in Glimso's format, made in place: the padding byte of
// an XRGB pixel is whatever the compositor left there, so it is made opaque first.
QImage imageOver(ShmMemory* memory, const Frame& f)
{
    const QImage::Format format = imageFormat(f.format);
    QImage image(static_cast<uchar*>(memory->data), int(f.width), int(f.height), int(f.stride), format,
                 ShmMemory::release, memory);
    if (format != QImage::Format_RGB32) return toImageFormat(image); // a copy: the rare formats
    for (uint32_t y = 0; y < f.height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uchar*>(memory->data) + size_t(y) * f.stride);
        for (uint32_t x = 0; x < f.width; ++x) row[x] |= 0xff000000u;
    }
    image.reinterpretAsFormat(kImageFormat); // opaque pixels read the same premultiplied
    return image;
}

} // namespace

Screencopy::Screencopy(std::unique_ptr<State> state) : m_state(std::move(state)) {}
Screencopy::~Screencopy() = default;

std::unique_ptr<Screencopy> Screencopy::connect()
{
    auto state = std::make_unique<State>();
    if (!state->connection.open(&kRegistryListener, state.get())) return nullptr;
    if (!state->manager || !state->shm) return nullptr;
    return std::unique_ptr<Screencopy>(new Screencopy(std::move(state)));
}

QImage Screencopy::captureOutput(const QString& name, QString* error)
{
    std::lock_guard lock(m_mutex);
    State& s = *m_state;
    // Outputs that came or went since the last call.
    if (!s.connection.catchUp()) {
        *error = QStringLiteral("the compositor connection broke");
        return {};
    }
    const State::Output* output = nullptr;
    for (const auto& [id, o] : s.outputs)
        if (o.name == name) output = &o;
    if (!output) {
        *error = QStringLiteral("no output named %1").arg(name);
        return {};
    }
    // Frames come in the output's buffer orientation: a turned or flipped output would come
    // upside down or mirrored (a half turn even keeping its shape). The portal serves it.
    if (output->transform != WL_OUTPUT_TRANSFORM_NORMAL) {
        *error = QStringLiteral("output %1 is turned or flipped (transform %2)").arg(name).arg(output->transform);
        return {};
    }

    Frame frame;
    wl_proxy* proxy = wl_proxy_marshal_flags(s.manager, kCaptureOutputRequest, &kFrameInterface, 1, 0, nullptr,
                                             0 /* no pointer */, output->output);
    wl_proxy_add_listener(proxy, reinterpret_cast<void (**)(void)>(const_cast<FrameListener*>(&kFrameListener)),
                          &frame);
    QImage image;
    if (!s.dispatchUntil([&] { return frame.buffer || frame.failed; }) || frame.failed) {
        *error = QStringLiteral("the compositor refused to copy the output");
    } else if (imageFormat(frame.format) == QImage::Format_Invalid || frame.stride < frame.width * 4) {
        *error = QStringLiteral("the compositor offered an unknown pixel format (%1)").arg(frame.format);
    } else {
        auto* memory = new ShmMemory(size_t(frame.stride) * frame.height);
        bool copied = false;
        if (!memory->ok()) {
            *error = QStringLiteral("no shared memory for the copy");
        } else {
            ShmBuffer buffer(s.shm, *memory, frame);
            wl_proxy_marshal_flags(proxy, kCopyRequest, nullptr, 1, 0, buffer.buffer);
            copied = s.dispatchUntil([&] { return frame.ready || frame.failed; }) && frame.ready;
            if (!copied) *error = QStringLiteral("the compositor did not copy the output");
        }
        if (copied) {
            image = imageOver(memory, frame); // the image owns the memory from here
            if (frame.flags & kYInvert) image = image.mirrored(false, true);
        } else {
            delete memory;
        }
    }
    wl_proxy_marshal_flags(proxy, kFrameDestroyRequest, nullptr, 1, WL_MARSHAL_FLAG_DESTROY);
    wl_display_flush(s.connection.display);
    return image;
}

} // namespace glimso

/*
 * Opens a private connection to the compositor and handles its events on the caller's thread.
 * Listeners run inside the round trips and inside dispatchUntil, so the data they were given must
 * outlive those calls. Opening comes first: catchUp and dispatchUntil take the display as given.
 */
#include "platform/wayland/wayland_connection.h"

#include <wayland-client.h>

#include <poll.h>
#include <cerrno>
#include <chrono>

namespace glimso {

WaylandConnection::~WaylandConnection()
{
    if (registry) wl_registry_destroy(registry);
    if (display) wl_display_disconnect(display);
}

bool WaylandConnection::open(const wl_registry_listener* listener, void* data)
{
    display = wl_display_connect(nullptr);
    if (!display) return false;
    registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, listener, data);
    return catchUp();
}

// Two trips: the globals, then the events of the objects bound on the first.
bool WaylandConnection::catchUp()
{
    return wl_display_roundtrip(display) >= 0 && wl_display_roundtrip(display) >= 0;
}

std::optional<std::vector<std::string>> WaylandConnection::globalInterfaces()
{
    std::vector<std::string> names;
    static const wl_registry_listener listener = {
        [](void* data, wl_registry*, uint32_t, const char* interface, uint32_t) {
            static_cast<std::vector<std::string>*>(data)->emplace_back(interface);
        },
        [](void*, wl_registry*, uint32_t) {},
    };
    WaylandConnection connection;
    connection.display = wl_display_connect(nullptr);
    if (!connection.display) return std::nullopt;
    connection.registry = wl_display_get_registry(connection.display);
    wl_registry_add_listener(connection.registry, &listener, &names);
    // One trip is enough: nothing is bound here, so no object has events of its own to send.
    if (wl_display_roundtrip(connection.display) < 0) return std::nullopt;
    return names;
}

bool WaylandConnection::dispatchUntil(const std::function<bool()>& done, int timeoutMs)
{
    // A fixed moment, so wake-ups for unrelated events do not lengthen the wait.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        // A read cannot be prepared while events are queued, so these are dispatched first. They
        // may already fulfil `done`, hence the second check: polling then could wait for an event
        // that has been handled.
        while (wl_display_prepare_read(display) != 0)
            if (wl_display_dispatch_pending(display) < 0) return false;
        if (done()) {
            // A prepared read must end in a read or a cancel.
            wl_display_cancel_read(display);
            break;
        }
        // Requests still buffered must leave before the sleep, or their answers would never come.
        wl_display_flush(display);
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        pollfd fd{wl_display_get_fd(display), POLLIN, 0};
        const int ready = left > 0 ? poll(&fd, 1, int(left)) : 0;
        if (ready <= 0) {
            wl_display_cancel_read(display);
            if (ready < 0 && errno == EINTR) continue;
            return false;
        }
        if (wl_display_read_events(display) < 0 || wl_display_dispatch_pending(display) < 0) return false;
    }
    return true;
}

} // namespace glimso

#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

struct wl_display;
struct wl_registry;
struct wl_registry_listener;

namespace glimso {

// A connection to the compositor of its own, whose round trips never wait behind Qt's: the
// display and its registry, given back in that order when it goes (after whatever its owner
// bound through the registry).
class WaylandConnection {
public:
    WaylandConnection() = default;
    ~WaylandConnection();
    WaylandConnection(const WaylandConnection&) = delete;
    WaylandConnection& operator=(const WaylandConnection&) = delete;

    // Connects and hands the globals to `listener`, then lets what it bound describe itself.
    // False when no compositor answers.
    bool open(const wl_registry_listener* listener, void* data);
    // Globals that came, went or changed since, and what the new ones say of themselves.
    // False when the connection broke.
    bool catchUp();
    // Reads and dispatches events until `done` holds; false after `timeoutMs` or when the
    // connection broke.
    bool dispatchUntil(const std::function<bool()>& done, int timeoutMs);

    // The interfaces the compositor offers as globals, over a connection that comes and goes
    // at once; nothing when no compositor answers.
    static std::optional<std::vector<std::string>> globalInterfaces();

    wl_display* display = nullptr;
    wl_registry* registry = nullptr;
};

} // namespace glimso

// Measures how long a command takes to put a window on the screen and to paint it:
//
//   glimso_x_event_watch [--class NAME] [--cover PERCENT] [--timeout MS] [--verbose]
//                        -- COMMAND [ARGS...]
//
// Subscribes to the creation and mapping of top-level windows on $DISPLAY, then starts
// COMMAND (the clock starts just before exec) and prints "MAP_MS PAINT_MS":
//   MAP_MS   the first top-level window whose WM_CLASS contains NAME (case-insensitive;
//            any window without --class), created during the run or hidden at its start,
//            becomes viewable;
//   PAINT_MS the damage reported on that window since it became viewable covers PERCENT
//            (90 by default) of its area. Damage is accumulated, so a paint made of
//            several rectangles counts once all of them have arrived; the server's own
//            background fill at map time is not counted when the window has none (Qt's
//            windows have none), so this is the application's first full paint.
// Exits 1 after the timeout (10 s by default) with "timeout" on stderr. The command is
// not waited for: a tool such as `flameshot gui` keeps running until it is dismissed.
// --verbose lists the map and every damage rectangle on stderr, to see what was counted.
// The watcher never sends input; the bench scripts drive the session with xdotool.

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

double nowMs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) * 1000.0 + double(ts.tv_nsec) / 1e6;
}

struct Options {
    std::string className;
    double coverShare = 0.9;
    int timeoutMs = 10000;
    bool verbose = false;
    char** command = nullptr;
};

std::optional<Options> parseOptions(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--" && i + 1 < argc) {
            options.command = argv + i + 1;
            return options;
        }
        if (arg == "--verbose") {
            options.verbose = true;
            continue;
        }
        if (i + 1 >= argc) return std::nullopt;
        if (arg == "--class") options.className = argv[++i];
        else if (arg == "--cover") options.coverShare = std::clamp(std::atof(argv[++i]) / 100.0, 0.01, 1.0);
        else if (arg == "--timeout") options.timeoutMs = std::max(1, std::atoi(argv[++i]));
        else return std::nullopt;
    }
    return std::nullopt;
}

std::string lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// Both halves of WM_CLASS (instance and class), joined by a space.
std::string wmClass(xcb_connection_t* c, xcb_window_t window)
{
    auto cookie = xcb_get_property(c, 0, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 256);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(c, cookie, nullptr);
    if (!reply) return {};
    std::string value(static_cast<const char*>(xcb_get_property_value(reply)),
                      size_t(xcb_get_property_value_length(reply)));
    free(reply);
    std::replace(value.begin(), value.end(), '\0', ' ');
    return value;
}

bool viewable(xcb_connection_t* c, xcb_window_t window)
{
    xcb_get_window_attributes_reply_t* reply =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr);
    const bool result = reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
    free(reply);
    return result;
}

// Which pixels of the watched window have been reported damaged since it was mapped.
class Coverage {
public:
    Coverage(int width, int height)
        : m_width(std::max(1, width)), m_height(std::max(1, height)), m_cells(size_t(m_width) * m_height)
    {
    }

    void add(int x, int y, int w, int h)
    {
        const int x0 = std::clamp(x, 0, m_width), x1 = std::clamp(x + w, 0, m_width);
        const int y0 = std::clamp(y, 0, m_height), y1 = std::clamp(y + h, 0, m_height);
        for (int row = y0; row < y1; ++row) {
            unsigned char* line = m_cells.data() + size_t(row) * m_width;
            for (int col = x0; col < x1; ++col) {
                m_covered += !line[col];
                line[col] = 1;
            }
        }
    }

    double share() const { return double(m_covered) / double(m_cells.size()); }

private:
    int m_width, m_height;
    std::vector<unsigned char> m_cells;
    size_t m_covered = 0;
};

struct Watched {
    xcb_window_t window = XCB_NONE;
    xcb_damage_damage_t damage = XCB_NONE;
};

} // namespace

int main(int argc, char** argv)
{
    const std::optional<Options> options = parseOptions(argc, argv);
    if (!options) {
        std::fprintf(stderr, "usage: glimso_x_event_watch [--class NAME] [--cover PERCENT] "
                             "[--timeout MS] [--verbose] -- COMMAND [ARGS...]\n");
        return 2;
    }
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "glimso_x_event_watch: cannot open the display\n");
        return 1;
    }
    const xcb_query_extension_reply_t* damageExt = xcb_get_extension_data(c, &xcb_damage_id);
    if (!damageExt || !damageExt->present) {
        std::fprintf(stderr, "glimso_x_event_watch: the X server has no DAMAGE extension\n");
        return 1;
    }
    free(xcb_damage_query_version_reply(c, xcb_damage_query_version(c, 1, 1), nullptr));
    const uint8_t damageNotify = damageExt->first_event + XCB_DAMAGE_NOTIFY;

    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const uint32_t rootMask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &rootMask);
    xcb_flush(c);
    free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr)); // the mask is in place

    const std::string wanted = lower(options->className);
    // Every window created at the top from now on gets a damage object at once, so that a
    // paint right after the map cannot slip through; the client window of a managed
    // application keeps it after the window manager reparents it into its frame.
    std::map<xcb_window_t, Watched> created;
    auto watch = [&](xcb_window_t window) {
        Watched watched{window, xcb_generate_id(c)};
        // Mapping of the window itself, wherever the window manager puts it.
        const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(c, window, XCB_CW_EVENT_MASK, &mask);
        xcb_damage_create(c, watched.damage, window, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
        created[window] = watched;
    };
    // Hidden top-levels too: an application may keep its window between uses and map it
    // again (Glimso keeps its overlays for a few seconds).
    if (xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr)) {
        const xcb_window_t* children = xcb_query_tree_children(tree);
        for (int i = 0; i < xcb_query_tree_children_length(tree); ++i)
            if (!viewable(c, children[i])) watch(children[i]);
        free(tree);
    }
    xcb_flush(c);
    std::optional<Watched> target;
    std::optional<Coverage> coverage;
    double mapMs = -1;

    const double t0 = nowMs();
    const pid_t child = fork();
    if (child == 0) {
        // Only the measurement goes to stdout: a caller reading it must not wait for a
        // command that keeps running.
        dup2(STDERR_FILENO, STDOUT_FILENO);
        execvp(options->command[0], options->command);
        std::fprintf(stderr, "glimso_x_event_watch: cannot run %s: %s\n", options->command[0], std::strerror(errno));
        _exit(127);
    }
    if (child < 0) {
        std::perror("glimso_x_event_watch: fork");
        return 1;
    }

    // Looks for the first viewable created window of the wanted class; the time is that of
    // the map event, before the round trips of the look-up.
    auto findTarget = [&] {
        const double seenMs = nowMs() - t0;
        for (auto& [window, watched] : created) {
            if (!wanted.empty() && lower(wmClass(c, window)).find(wanted) == std::string::npos) continue;
            if (!viewable(c, window)) continue;
            xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr);
            if (!geometry) continue;
            const int width = geometry->width, height = geometry->height;
            free(geometry);
            coverage.emplace(width, height);
            target = watched;
            mapMs = seenMs;
            if (options->verbose) std::fprintf(stderr, "%.1f ms: 0x%x viewable, %dx%d\n", mapMs, window, width, height);
            return;
        }
    };

    const int fd = xcb_get_file_descriptor(c);
    while (true) {
        const double left = options->timeoutMs - (nowMs() - t0);
        if (left <= 0) break;
        xcb_generic_event_t* event = xcb_poll_for_event(c);
        if (!event) {
            if (xcb_connection_has_error(c)) break;
            pollfd pfd{fd, POLLIN, 0};
            poll(&pfd, 1, int(left) + 1);
            continue;
        }
        const uint8_t type = event->response_type & 0x7f;
        if (type == XCB_CREATE_NOTIFY && !target) {
            watch(reinterpret_cast<xcb_create_notify_event_t*>(event)->window);
            xcb_flush(c);
        } else if (type == XCB_DESTROY_NOTIFY && !target) {
            created.erase(reinterpret_cast<xcb_destroy_notify_event_t*>(event)->window);
        } else if (type == XCB_MAP_NOTIFY && !target) {
            // A managed window is viewable once its frame is mapped too: check at every map.
            findTarget();
        } else if (type == damageNotify && target) {
            const auto* e = reinterpret_cast<xcb_damage_notify_event_t*>(event);
            if (e->damage == target->damage) {
                coverage->add(e->area.x, e->area.y, e->area.width, e->area.height);
                if (options->verbose)
                    std::fprintf(stderr, "%.1f ms: damage %d,%d %dx%d, %.0f %% covered\n", nowMs() - t0,
                                 e->area.x, e->area.y, e->area.width, e->area.height, coverage->share() * 100);
                if (coverage->share() >= options->coverShare) {
                    const double paintMs = nowMs() - t0;
                    std::printf("%.1f %.1f\n", mapMs, paintMs);
                    std::fflush(stdout);
                    free(event);
                    waitpid(child, nullptr, WNOHANG);
                    xcb_disconnect(c);
                    return 0;
                }
            }
        }
        free(event);
    }
    std::fprintf(stderr, "timeout%s\n", target ? " (mapped, not painted)" : "");
    waitpid(child, nullptr, WNOHANG);
    xcb_disconnect(c);
    return 1;
}

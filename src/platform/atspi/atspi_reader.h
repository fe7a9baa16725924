#pragma once

#include "platform/accessibility_service.h"
#include "platform/atspi/atspi_roles.h"

#include <chrono>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

typedef struct _AtspiAccessible AtspiAccessible;
typedef struct _AtspiCollection AtspiCollection;
typedef struct _GMainContext GMainContext;

namespace glimso {

// Reads element trees through libatspi. libatspi is not thread-safe: a reader is made,
// used and destroyed on the accessibility worker thread only. Every query stops reading
// once its deadline has passed and then answers "timed out".
class AtspiReader {
public:
    using Clock = std::chrono::steady_clock;
    struct Unref {
        void operator()(void* object) const;
    };
    using Element = std::unique_ptr<AtspiAccessible, Unref>;

    // Connects to the accessibility bus; nothing when the desktop has none.
    static std::unique_ptr<AtspiReader> connect(GMainContext* context);
    ~AtspiReader();

    AtspiReader(const AtspiReader&) = delete;
    AtspiReader& operator=(const AtspiReader&) = delete;

    // What every query gives: when to stop, and the display scale (AT-SPI works in device
    // pixels, callers in points).
    struct Limits {
        Clock::time_point deadline;
        double pixelsPerPoint = 1;
    };

    AccessibleChain application(int pid, const Limits& limits);
    AccessibleChain elementAt(Point point, int pid, const std::optional<TopLevelWindow>& topLevel,
                              const Limits& limits);
    AccessibleChain focused(int pid, const Limits& limits);

    // Ends a query's bookkeeping. Also moves the applications' direct connections back to
    // the worker's context: libatspi ties them to the default GLib context, which Glimso's
    // main thread runs.
    void settle();

private:
    struct Budget;
    explicit AtspiReader(GMainContext* context);

    // The showing children of an element, in order.
    std::vector<Element> showingChildren(AtspiAccessible* parent, Budget& budget);
    // Elements in a state, found by the toolkit in one call: children only, or all
    // descendants; `count` 0 for all of them.
    std::vector<Element> matching(AtspiCollection* collection, AtspiStateType state, int count,
                                  bool descendants, Budget& budget);
    // Borrowed: the reader keeps the application.
    AtspiAccessible* findApplication(int pid, Budget& budget);
    // These hand over a reference of their own.
    AtspiAccessible* descend(AtspiAccessible* window, Point point, Budget& budget);
    AtspiAccessible* focusedBySearch(AtspiAccessible* app, Budget& budget);
    AtspiAccessible* focusedByCollection(AtspiCollection* collection, Budget& budget);
    AccessibleChain chainFrom(AtspiAccessible* element, AtspiAccessible* app,
                              AtspiAccessible* window, const std::optional<TopLevelWindow>& topLevel,
                              Budget& budget);
    // The role, and the parts asked for. Each part costs a call the first time in a query.
    enum Part : unsigned { states = 1, extents = 2 };
    AtspiFacts facts(AtspiAccessible* element, Budget& budget, unsigned parts);
    // The box, and whether the element shows where that could make it the one chosen.
    AtspiFacts boxAndShowing(AtspiAccessible* element, Point point, Budget& budget,
                             const std::optional<TopLevelWindow>& topLevel = std::nullopt);
    // Makes libatspi ask the application again for what it cached (AtspiCache bits).
    static void forget(AtspiAccessible* element, unsigned cached);

    GMainContext* m_context;
    AtspiAccessible* m_desktop = nullptr;
    // Every application seen on the desktop, with its process id (each holds a reference).
    std::unordered_map<AtspiAccessible*, int> m_pidOf;
    // Facts read during the current query, so the parent walk does not read them again.
    struct Seen {
        AtspiFacts facts;
        unsigned read = 0; // the parts read
    };
    std::unordered_map<AtspiAccessible*, Seen> m_seen;
    // Elements the toolkit just named as showing (held through `m_seen` or the caller).
    std::unordered_set<AtspiAccessible*> m_showing;
};

} // namespace glimso

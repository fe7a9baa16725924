// libatspi's headers come first: GLib's must not meet Qt's keyword macros.
#include <atspi/atspi.h>

#include "platform/atspi/atspi_reader.h"

#include "platform/atspi/atspi_chain.h"

#include <cmath>
#include <cstdlib>
#include <deque>
#include <filesystem>

namespace glimso {

namespace {

using Clock = AtspiReader::Clock;

// libatspi's own limit for one call. The second argument must be 0: otherwise a newly
// seen application gets 15 s, and a stopped one blocks the worker that long.
constexpr int callTimeoutMs = 150;
// A failed call that took this long ran into that limit.
constexpr auto timeoutLike = std::chrono::milliseconds(callTimeoutMs * 2 / 3);
// Bounds against trees that are cyclic or enormous.
constexpr int maxDepth = 64;
constexpr int maxSearched = 4000;

struct Unref {
    void operator()(gpointer object) const
    {
        if (object)
            g_object_unref(object);
    }
};
template <class T>
using Ref = std::unique_ptr<T, Unref>;

// The states translation looks at; reading only these keeps the work per element small.
constexpr AtspiStateType readStates[] = {ATSPI_STATE_SHOWING, ATSPI_STATE_MODAL,
    ATSPI_STATE_FOCUSED, ATSPI_STATE_ACTIVE, ATSPI_STATE_MULTI_LINE};

// Without an address of either bus libdbus would launch a session bus of its own.
bool busReachable()
{
    const auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    if (set("AT_SPI_BUS_ADDRESS") || set("DBUS_SESSION_BUS_ADDRESS"))
        return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::error_code ignored;
    return runtime && std::filesystem::exists(std::filesystem::path(runtime) / "bus", ignored);
}

} // namespace

// The time left to a query. Calls that fail may still have cost a timeout, and some
// failures come back without an error, so the clock is what decides.
struct AtspiReader::Budget {
    Clock::time_point deadline;
    double scale = 1;
    bool timedOut = false;

    explicit Budget(const Limits& limits)
        : deadline(limits.deadline)
        , scale(limits.pixelsPerPoint > 0 ? limits.pixelsPerPoint : 1)
    {
    }

    bool spent()
    {
        if (!timedOut && Clock::now() >= deadline)
            timedOut = true;
        return timedOut;
    }
    // Notes how a call went that started at `start`; true when it succeeded.
    bool check(GError*& error, Clock::time_point start)
    {
        const bool failed = error != nullptr;
        g_clear_error(&error);
        if (failed && Clock::now() - start >= timeoutLike)
            timedOut = true;
        spent();
        return !failed;
    }
};

std::unique_ptr<AtspiReader> AtspiReader::connect(GMainContext* context)
{
    // A failed start leaves libatspi without a bus, and any later call would abort the
    // process: after one failure the reader is never made again.
    static bool failed = false;
    if (failed || !busReachable()) {
        failed = true;
        return nullptr;
    }
    const int status = atspi_init();
    if (status != 0 && status != 1) {
        failed = true;
        return nullptr;
    }
    atspi_set_timeout(callTimeoutMs, 0);
    atspi_set_main_context(context);
    return std::unique_ptr<AtspiReader>(new AtspiReader(context));
}

AtspiReader::AtspiReader(GMainContext* context)
    : m_context(context)
    , m_desktop(atspi_get_desktop(0))
{
    // Roles and parents hardly ever change and libatspi learns them with each
    // application's tree: reading them from its cache saves two calls per element. States
    // and children change without notice unless someone listens to every application's
    // events, so they are always asked for.
    if (m_desktop)
        atspi_accessible_set_cache_mask(m_desktop, AtspiCache(ATSPI_CACHE_ROLE | ATSPI_CACHE_PARENT
                                                              | ATSPI_CACHE_INTERFACES));
}

AtspiReader::~AtspiReader()
{
    for (auto& [app, pid] : m_pidOf)
        g_object_unref(app);
    if (m_desktop)
        g_object_unref(m_desktop);
}

void AtspiReader::settle()
{
    for (auto& [element, seen] : m_seen)
        g_object_unref(element);
    m_seen.clear();
    if (!m_desktop || !m_desktop->children)
        return;
    for (guint i = 0; i < m_desktop->children->len; ++i) {
        auto* child = static_cast<AtspiAccessible*>(g_ptr_array_index(m_desktop->children, i));
        if (!child)
            continue;
        AtspiApplication* app = ATSPI_OBJECT(child)->app;
        if (app && app->bus)
            atspi_dbus_connection_setup_with_g_main(app->bus, m_context);
    }
}

AtspiFacts AtspiReader::facts(AtspiAccessible* element, Budget& budget, unsigned parts)
{
    auto it = m_seen.find(element);
    if (it == m_seen.end()) {
        Seen fresh;
        GError* error = nullptr;
        const auto start = Clock::now();
        fresh.facts.role = atspi_accessible_get_role(element, &error);
        if (!budget.check(error, start))
            fresh.facts.role = ATSPI_ROLE_INVALID;
        it = m_seen.emplace(static_cast<AtspiAccessible*>(g_object_ref(element)), fresh).first;
    }
    Seen& seen = it->second;
    AtspiFacts& f = seen.facts;
    // Applications have no box or states worth a call.
    if (f.role == ATSPI_ROLE_APPLICATION)
        parts = 0;

    if ((parts & states) && !(seen.read & states) && !budget.spent()) {
        seen.read |= states;
        if (Ref<AtspiStateSet> set{atspi_accessible_get_state_set(element)}) {
            for (AtspiStateType s : readStates) {
                if (atspi_state_set_contains(set.get(), s))
                    f.with(s);
            }
        }
    }
    if ((parts & extents) && !(seen.read & extents) && !budget.spent()) {
        seen.read |= extents;
        if (Ref<AtspiComponent> component{atspi_accessible_get_component_iface(element)}) {
            GError* error = nullptr;
            const auto start = Clock::now();
            AtspiRect* r = atspi_component_get_extents(component.get(), ATSPI_COORD_TYPE_SCREEN, &error);
            // Elements without a box report negative sizes.
            if (budget.check(error, start) && r && r->width >= 0 && r->height >= 0)
                f.extents = Rect(r->x / budget.scale, r->y / budget.scale,
                                 r->width / budget.scale, r->height / budget.scale);
            g_free(r);
        }
    }
    return f;
}

AtspiAccessible* AtspiReader::findApplication(int pid, Budget& budget)
{
    if (!m_desktop || !m_desktop->children)
        return nullptr;
    std::unordered_map<AtspiAccessible*, int> current;
    for (guint i = 0; i < m_desktop->children->len; ++i) {
        auto* child = static_cast<AtspiAccessible*>(g_ptr_array_index(m_desktop->children, i));
        if (!child)
            continue;
        if (auto known = m_pidOf.find(child); known != m_pidOf.end()) {
            current.emplace(known->first, known->second);
            m_pidOf.erase(known); // its reference moves over
            continue;
        }
        // Applications are asked for their process id once.
        GError* error = nullptr;
        const auto start = Clock::now();
        const guint childPid = atspi_accessible_get_process_id(child, &error);
        if (!budget.check(error, start))
            continue;
        current.emplace(static_cast<AtspiAccessible*>(g_object_ref(child)), int(childPid));
    }
    // Whatever is left has gone from the desktop.
    for (auto& [gone, unused] : m_pidOf)
        g_object_unref(gone);
    m_pidOf = std::move(current);

    for (auto& [app, appPid] : m_pidOf) {
        // A process that left the bus keeps its object until the desktop drops it.
        if (appPid == pid && ATSPI_OBJECT(app)->app && ATSPI_OBJECT(app)->app->bus)
            return app;
    }
    return nullptr;
}

AtspiAccessible* AtspiReader::descend(AtspiAccessible* window, Point point, Budget& budget)
{
    const int x = int(std::floor(point.x * budget.scale));
    const int y = int(std::floor(point.y * budget.scale));
    const auto windowItself = [window] { return static_cast<AtspiAccessible*>(g_object_ref(window)); };

    // At the window itself the children are looked at one by one, last first (popovers).
    GError* error = nullptr;
    auto start = Clock::now();
    const int count = atspi_accessible_get_child_count(window, &error);
    if (!budget.check(error, start) || budget.timedOut)
        return windowItself();
    std::vector<Ref<AtspiAccessible>> children;
    std::vector<AtspiFacts> childFacts;
    for (int i = 0; i < count && i < maxSearched && !budget.spent(); ++i) {
        start = Clock::now();
        Ref<AtspiAccessible> child{atspi_accessible_get_child_at_index(window, i, &error)};
        budget.check(error, start);
        childFacts.push_back(child ? facts(child.get(), budget, extents) : AtspiFacts{});
        children.push_back(std::move(child));
    }
    // Whether a child is showing matters only where it holds the point.
    for (size_t i = 0; i < children.size(); ++i) {
        if (children[i] && childFacts[i].extents && childFacts[i].extents->contains(point))
            childFacts[i] = facts(children[i].get(), budget, states);
    }
    const auto hit = lastChildAt(childFacts, point);
    if (!hit || budget.timedOut)
        return windowItself();

    // Below it the application's own hit test answers: GTK 3 with the direct child only,
    // so it is asked again from there; Qt with the deepest element at once.
    Ref<AtspiAccessible> current{static_cast<AtspiAccessible*>(g_object_ref(children[*hit].get()))};
    for (int depth = 0; depth < maxDepth && !budget.spent(); ++depth) {
        Ref<AtspiComponent> component{atspi_accessible_get_component_iface(current.get())};
        if (!component)
            break;
        start = Clock::now();
        Ref<AtspiAccessible> next{atspi_component_get_accessible_at_point(
            component.get(), x, y, ATSPI_COORD_TYPE_SCREEN, &error)};
        if (!budget.check(error, start) || !next || next.get() == current.get())
            break;
        current = std::move(next);
    }
    return current.release();
}

AtspiAccessible* AtspiReader::focusedByCollection(AtspiCollection* collection, Budget& budget)
{
    GArray* wanted = g_array_new(FALSE, FALSE, sizeof(AtspiStateType));
    const AtspiStateType focused = ATSPI_STATE_FOCUSED;
    g_array_append_val(wanted, focused);
    Ref<AtspiStateSet> states{atspi_state_set_new(wanted)};
    g_array_free(wanted, TRUE);
    Ref<AtspiMatchRule> rule{atspi_match_rule_new(states.get(), ATSPI_Collection_MATCH_ALL,
        nullptr, ATSPI_Collection_MATCH_ALL, nullptr, ATSPI_Collection_MATCH_ALL, nullptr,
        ATSPI_Collection_MATCH_ALL, FALSE)};

    GError* error = nullptr;
    const auto start = Clock::now();
    GArray* matches = atspi_collection_get_matches(collection, rule.get(),
        ATSPI_Collection_SORT_ORDER_CANONICAL, 1, TRUE, &error);
    budget.check(error, start);
    AtspiAccessible* found = nullptr;
    if (matches) {
        for (guint i = 0; i < matches->len; ++i) {
            auto* match = g_array_index(matches, AtspiAccessible*, i);
            if (!found && match)
                found = static_cast<AtspiAccessible*>(g_object_ref(match));
            if (match)
                g_object_unref(match);
        }
        g_array_free(matches, TRUE);
    }
    return found;
}

AtspiAccessible* AtspiReader::focusedBySearch(AtspiAccessible* app, Budget& budget)
{
    GError* error = nullptr;
    auto start = Clock::now();
    const int windows = atspi_accessible_get_child_count(app, &error);
    if (!budget.check(error, start))
        return nullptr;
    // Focus lives in the active window; its showing elements are searched breadth first.
    std::deque<Ref<AtspiAccessible>> queue;
    for (int i = 0; i < windows && !budget.spent(); ++i) {
        start = Clock::now();
        Ref<AtspiAccessible> window{atspi_accessible_get_child_at_index(app, i, &error)};
        budget.check(error, start);
        if (window && facts(window.get(), budget, states).has(ATSPI_STATE_ACTIVE)) {
            queue.push_back(std::move(window));
            break;
        }
    }
    int searched = 0;
    while (!queue.empty() && searched++ < maxSearched && !budget.spent()) {
        Ref<AtspiAccessible> element = std::move(queue.front());
        queue.pop_front();
        start = Clock::now();
        const int count = atspi_accessible_get_child_count(element.get(), &error);
        if (!budget.check(error, start))
            continue;
        for (int i = 0; i < count && !budget.spent(); ++i) {
            start = Clock::now();
            Ref<AtspiAccessible> child{atspi_accessible_get_child_at_index(element.get(), i, &error)};
            if (!budget.check(error, start) || !child)
                continue;
            Ref<AtspiStateSet> states{atspi_accessible_get_state_set(child.get())};
            if (!states || !atspi_state_set_contains(states.get(), ATSPI_STATE_SHOWING))
                continue;
            if (atspi_state_set_contains(states.get(), ATSPI_STATE_FOCUSED))
                return child.release();
            queue.push_back(std::move(child));
        }
    }
    return nullptr;
}

AccessibleChain AtspiReader::chainFrom(AtspiAccessible* element, AtspiAccessible* app,
                                       AtspiAccessible* window,
                                       const std::optional<TopLevelWindow>& topLevel, Budget& budget)
{
    std::vector<AtspiNode> walked;
    Ref<AtspiAccessible> current{static_cast<AtspiAccessible*>(g_object_ref(element))};
    for (int depth = 0; current && depth < maxDepth && !budget.spent(); ++depth) {
        AtspiFacts f = facts(current.get(), budget, extents);
        if (statesMatter(f.role))
            f = facts(current.get(), budget, states);
        walked.push_back({reinterpret_cast<std::uintptr_t>(current.get()), f});
        if (f.role == ATSPI_ROLE_APPLICATION)
            break;
        GError* error = nullptr;
        const auto start = Clock::now();
        Ref<AtspiAccessible> parent{atspi_accessible_get_parent(current.get(), &error)};
        budget.check(error, start);
        current = std::move(parent);
    }
    if (budget.timedOut)
        return {AccessibilityOutcome::timedOut, {}};
    // A walk that broke off below the application still ends with it.
    if (walked.empty() || walked.back().facts.role != ATSPI_ROLE_APPLICATION)
        walked.push_back({reinterpret_cast<std::uintptr_t>(app), facts(app, budget, 0)});

    std::optional<AtspiNode> chosen;
    if (window)
        chosen = AtspiNode{reinterpret_cast<std::uintptr_t>(window), facts(window, budget, extents | states)};
    return {AccessibilityOutcome::ok, buildChain(std::move(walked), chosen, topLevel)};
}

AccessibleChain AtspiReader::application(int pid, const Limits& limits)
{
    Budget budget{limits};
    if (!findApplication(pid, budget))
        return {budget.timedOut ? AccessibilityOutcome::timedOut : AccessibilityOutcome::noApplication, {}};
    return {AccessibilityOutcome::ok, {{QStringLiteral("AXApplication"), std::nullopt, std::nullopt}}};
}

AccessibleChain AtspiReader::elementAt(Point point, int pid,
                                       const std::optional<TopLevelWindow>& topLevel,
                                       const Limits& limits)
{
    Budget budget{limits};
    AtspiAccessible* app = findApplication(pid, budget);
    if (!app)
        return {budget.timedOut ? AccessibilityOutcome::timedOut : AccessibilityOutcome::noApplication, {}};

    GError* error = nullptr;
    auto start = Clock::now();
    const int count = atspi_accessible_get_child_count(app, &error);
    budget.check(error, start);
    std::vector<Ref<AtspiAccessible>> windows;
    std::vector<AtspiFacts> windowFacts;
    for (int i = 0; i < count && i < maxSearched && !budget.spent(); ++i) {
        start = Clock::now();
        Ref<AtspiAccessible> window{atspi_accessible_get_child_at_index(app, i, &error)};
        budget.check(error, start);
        windowFacts.push_back(window ? facts(window.get(), budget, extents) : AtspiFacts{});
        windows.push_back(std::move(window));
    }
    // Only windows that could be chosen need to say whether they are showing.
    for (size_t i = 0; i < windows.size(); ++i) {
        const auto& box = windowFacts[i].extents;
        if (windows[i] && box && (box->contains(point) || (topLevel && box->intersects(topLevel->rect))))
            windowFacts[i] = facts(windows[i].get(), budget, states);
    }
    if (budget.timedOut)
        return {AccessibilityOutcome::timedOut, {}};
    const auto chosen = chooseWindow(windowFacts, point,
                                     topLevel ? std::optional<Rect>(topLevel->rect) : std::nullopt);
    if (!chosen)
        return {AccessibilityOutcome::noElement, {}};

    AtspiAccessible* window = windows[*chosen].get();
    Ref<AtspiAccessible> deepest{descend(window, point, budget)};
    if (budget.timedOut)
        return {AccessibilityOutcome::timedOut, {}};
    return chainFrom(deepest.get(), app, window, topLevel, budget);
}

AccessibleChain AtspiReader::focused(int pid, const Limits& limits)
{
    Budget budget{limits};
    AtspiAccessible* app = findApplication(pid, budget);
    if (!app)
        return {budget.timedOut ? AccessibilityOutcome::timedOut : AccessibilityOutcome::noApplication, {}};

    // One call where the toolkit offers the collection interface (GTK); a search of
    // the active window otherwise (Qt).
    Ref<AtspiCollection> collection{atspi_accessible_get_collection_iface(app)};
    Ref<AtspiAccessible> element{collection ? focusedByCollection(collection.get(), budget)
                                            : focusedBySearch(app, budget)};
    if (budget.timedOut)
        return {AccessibilityOutcome::timedOut, {}};
    if (!element)
        return {AccessibilityOutcome::noElement, {}};
    return chainFrom(element.get(), app, nullptr, std::nullopt, budget);
}

} // namespace glimso

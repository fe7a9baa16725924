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

template <class T>
using Ref = std::unique_ptr<T, AtspiReader::Unref>;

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

void AtspiReader::Unref::operator()(void* object) const
{
    if (object)
        g_object_unref(object);
}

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
    if (failed || !busReachable())
        return nullptr;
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
    // application's tree: reading them from its cache saves two calls per element. The
    // mask stays libatspi's default one: without states in it, libatspi's own message
    // handlers ask for states in the middle of dispatching and deadlock. States and
    // children change without notice unless someone listens to every application's
    // events, so they are read afresh (see `forget`).
    if (m_desktop)
        atspi_accessible_set_cache_mask(m_desktop, ATSPI_CACHE_DEFAULT);
}

void AtspiReader::forget(AtspiAccessible* element, unsigned cached)
{
    element->cached_properties &= ~cached;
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
    m_showing.clear();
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
        forget(element, ATSPI_CACHE_STATES);
        const auto start = Clock::now();
        if (Ref<AtspiStateSet> set{atspi_accessible_get_state_set(element)}) {
            // The bits as read: asking the set would read them again.
            for (AtspiStateType s : readStates) {
                if ((set->states >> s) & 1)
                    f.with(s);
            }
        }
        GError* none = nullptr;
        budget.check(none, start);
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

AtspiFacts AtspiReader::boxAndShowing(AtspiAccessible* element, Point point, Budget& budget,
                                      const std::optional<TopLevelWindow>& topLevel)
{
    AtspiFacts f = facts(element, budget, extents);
    if (m_showing.count(element)) {
        f.with(ATSPI_STATE_SHOWING);
        return f;
    }
    // Whether an element is showing matters only where it could be chosen.
    const auto& box = f.extents;
    if (box && (box->contains(point) || (topLevel && box->intersects(topLevel->rect))))
        f = facts(element, budget, states);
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
    const std::vector<Element> children = showingChildren(window, budget);
    std::vector<AtspiFacts> childFacts;
    for (const Element& child : children)
        childFacts.push_back(boxAndShowing(child.get(), point, budget));
    const auto hit = budget.timedOut ? std::nullopt : lastChildAt(childFacts, point);
    if (!hit)
        return windowItself();

    // Below it the application's own hit test answers: GTK 3 with the direct child only,
    // so it is asked again from there; Qt with the deepest element at once.
    Ref<AtspiAccessible> current{static_cast<AtspiAccessible*>(g_object_ref(children[*hit].get()))};
    GError* error = nullptr;
    for (int depth = 0; depth < maxDepth && !budget.spent(); ++depth) {
        Ref<AtspiComponent> component{atspi_accessible_get_component_iface(current.get())};
        if (!component)
            break;
        const auto start = Clock::now();
        Ref<AtspiAccessible> next{atspi_component_get_accessible_at_point(
            component.get(), x, y, ATSPI_COORD_TYPE_SCREEN, &error)};
        if (!budget.check(error, start) || !next || next.get() == current.get())
            break;
        current = std::move(next);
    }
    return current.release();
}

std::vector<AtspiReader::Element> AtspiReader::matching(AtspiCollection* collection, AtspiStateType state,
                                                     int count, bool descendants, Budget& budget)
{
    GArray* wanted = g_array_new(FALSE, FALSE, sizeof(AtspiStateType));
    g_array_append_val(wanted, state);
    Ref<AtspiStateSet> states{atspi_state_set_new(wanted)};
    g_array_free(wanted, TRUE);
    Ref<AtspiMatchRule> rule{atspi_match_rule_new(states.get(), ATSPI_Collection_MATCH_ALL,
        nullptr, ATSPI_Collection_MATCH_ALL, nullptr, ATSPI_Collection_MATCH_ALL, nullptr,
        ATSPI_Collection_MATCH_ALL, FALSE)};

    GError* error = nullptr;
    const auto start = Clock::now();
    GArray* matches = atspi_collection_get_matches(collection, rule.get(),
        ATSPI_Collection_SORT_ORDER_CANONICAL, count, descendants, &error);
    budget.check(error, start);
    std::vector<Element> found;
    if (matches) {
        for (guint i = 0; i < matches->len; ++i) {
            // The array's references become the vector's.
            if (auto* match = g_array_index(matches, AtspiAccessible*, i))
                found.emplace_back(match);
        }
        g_array_free(matches, TRUE);
    }
    return found;
}

std::vector<AtspiReader::Element> AtspiReader::showingChildren(AtspiAccessible* parent, Budget& budget)
{
    std::vector<Element> children;
    // One call where the toolkit offers the collection interface (GTK): a window can have
    // many hidden children (GTK 3 keeps every popover there).
    if (Ref<AtspiCollection> collection{atspi_accessible_get_collection_iface(parent)}) {
        children = matching(collection.get(), ATSPI_STATE_SHOWING, 0, false, budget);
        for (const Element& child : children)
            m_showing.insert(child.get());
        return children;
    }
    GError* error = nullptr;
    auto start = Clock::now();
    forget(parent, ATSPI_CACHE_CHILDREN);
    const int count = atspi_accessible_get_child_count(parent, &error);
    if (!budget.check(error, start))
        return children;
    for (int i = 0; i < count && i < maxSearched && !budget.spent(); ++i) {
        start = Clock::now();
        Element child{atspi_accessible_get_child_at_index(parent, i, &error)};
        if (budget.check(error, start) && child)
            children.push_back(std::move(child));
    }
    return children;
}

AtspiAccessible* AtspiReader::focusedByCollection(AtspiCollection* collection, Budget& budget)
{
    std::vector<Element> found = matching(collection, ATSPI_STATE_FOCUSED, 1, true, budget);
    return found.empty() ? nullptr : found.front().release();
}

AtspiAccessible* AtspiReader::focusedBySearch(AtspiAccessible* app, Budget& budget)
{
    GError* error = nullptr;
    auto start = Clock::now();
    forget(app, ATSPI_CACHE_CHILDREN);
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
        forget(element.get(), ATSPI_CACHE_CHILDREN);
        const int count = atspi_accessible_get_child_count(element.get(), &error);
        if (!budget.check(error, start))
            continue;
        for (int i = 0; i < count && !budget.spent(); ++i) {
            start = Clock::now();
            Ref<AtspiAccessible> child{atspi_accessible_get_child_at_index(element.get(), i, &error)};
            if (!budget.check(error, start) || !child)
                continue;
            const AtspiFacts f = facts(child.get(), budget, states);
            if (!f.has(ATSPI_STATE_SHOWING))
                continue;
            if (f.has(ATSPI_STATE_FOCUSED))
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
    if (window) {
        AtspiFacts f = facts(window, budget, extents);
        if (statesMatter(f.role))
            f = facts(window, budget, states);
        chosen = AtspiNode{reinterpret_cast<std::uintptr_t>(window), f};
    }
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

    const std::vector<Element> windows = showingChildren(app, budget);
    std::vector<AtspiFacts> windowFacts;
    for (const Element& window : windows)
        windowFacts.push_back(boxAndShowing(window.get(), point, budget, topLevel));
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

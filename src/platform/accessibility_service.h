#pragma once

#include "core/geometry.h"
#include "core/window_info.h"

#include <QString>
#include <chrono>
#include <functional>
#include <optional>
#include <vector>

namespace glimso {

// One element of another application's user interface as it was when read: a snapshot,
// not a live handle, so callers can keep it, compare it and pass it between threads.
// Roles and subroles carry the names the detector's tables compare ("AXWindow",
// "AXButton", "AXMenu", "AXPopover", subrole "AXApplicationDialog"), whatever the desktop
// calls them.
struct AccessibleElement {
    QString role;                   // never empty; "AXUnknown" when nothing fits
    std::optional<QString> subrole; // nothing when the element has none
    std::optional<Rect> frame;      // global points; nothing when the element has none

    friend bool operator==(const AccessibleElement&, const AccessibleElement&) = default;
};

enum class AccessibilityOutcome {
    ok,            // elements came back
    noElement,     // the application answered, but has nothing there (or nothing focused)
    timedOut,      // the application did not answer within the query's deadline
    skipped,       // the application timed out a moment ago and is left alone for a while
    noApplication, // no accessible application has that process id
    unavailable,   // the desktop has no accessibility bus
};

// The answer to one query: the element and its parents out to the application.
struct AccessibleChain {
    AccessibilityOutcome outcome = AccessibilityOutcome::noElement;
    // Innermost first; the last element is the application ("AXApplication") when the
    // walk reached it. Empty unless the outcome is ok.
    std::vector<AccessibleElement> elements;

    bool ok() const { return outcome == AccessibilityOutcome::ok; }
};

// The error number the detector's log shows for an outcome: the codes of the original
// accessibility API (0 for an answer without an element), so log lines read the same.
inline int accessibilityErrorCode(AccessibilityOutcome outcome)
{
    switch (outcome) {
    case AccessibilityOutcome::ok:
    case AccessibilityOutcome::noElement: return 0;
    case AccessibilityOutcome::timedOut:
    case AccessibilityOutcome::skipped: return -25204;      // cannot complete
    case AccessibilityOutcome::noApplication: return -25202; // invalid element
    case AccessibilityOutcome::unavailable: return -25211;   // API disabled
    }
    return 0;
}

// What the window system knows about the top-level window under a point. Accessibility
// trees have no stacking order and no window frames, so the service asks the window list.
struct TopLevelWindow {
    using Kind = WindowKind;

    int pid = 0;
    Rect rect;               // the window in global points (with or without its frame)
    Kind kind = Kind::normal; // the window type the application declared
    bool modal = false;       // the window manager keeps it above its parent, modally

    friend bool operator==(const TopLevelWindow&, const TopLevelWindow&) = default;
};
using TopLevelLookup = std::function<std::optional<TopLevelWindow>(Point)>;

// Reads other applications' element trees for the overlay, the detector and the
// permission monitor. Call from one thread (the main thread). No call blocks longer than
// the deadline it is given; an application that timed out is skipped for a few seconds.
class AccessibilityService {
public:
    using Deadline = std::chrono::milliseconds;
    static constexpr Deadline pointerDeadline{150}; // pointer and focus chains
    static constexpr Deadline menuDeadline{250};    // menu outlines

    virtual ~AccessibilityService() = default;

    // Whether the desktop's accessibility is switched on: the trust check.
    virtual bool isEnabled() = 0;

    // Asks an application to expose web content it would otherwise hide. The desktop
    // exposes everything once accessibility is on, so this may do nothing.
    virtual void enableManualAccessibility(int pid) = 0;

    // The application element of a process: a chain of that one element.
    virtual AccessibleChain applicationElement(int pid, Deadline deadline) = 0;

    // The deepest element of the application at a global point, then its parents.
    virtual AccessibleChain elementAt(Point point, int pid, Deadline deadline) = 0;

    // The application's keyboard-focused element, then its parents.
    virtual AccessibleChain focusedElement(int pid, Deadline deadline) = 0;
};

} // namespace glimso

// When a floating thumbnail may hide and go, and what its automatic dismissal does, for
// sequences of pointer, drag and dismissal events.
#include "style/preview_lifetime.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace glimso;
using Timer = PreviewLifetime::Timer;

namespace {

// The three drop events differ only in the two flags apply() hands to dragEnded: whether the drop
// was accepted, and whether its data is still awaited. Only after `drop` does a later dataReleased
// matter for mayDestroy().
enum class Event { enter, leave, dragStart, drop, dropAlreadyTaken, dropNowhere, dataReleased, dismiss };

// One row: the events run in order on a new PreviewLifetime, and the three expectations are
// compared only after the last of them.
struct Case {
    std::string name;
    std::vector<Event> events;
    Timer lastTimer; // what the last event that has a say told the timer
    bool visible;
    bool mayDestroy;
};

// Feeds one event to `life` and returns the timer instruction it gave. dismiss() and
// dataReleased() give none, so `last` passes through. A returned `keep` does replace it: enter,
// dragStart, leave yields stop, stop, keep, so the result is the latest answer and not the timer's
// running state.
Timer apply(PreviewLifetime& life, Event event, Timer last)
{
    switch (event) {
    case Event::enter: return life.hover(true);
    case Event::leave: return life.hover(false);
    case Event::dragStart: return life.dragStarted();
    case Event::drop: return life.dragEnded(true, true);
    case Event::dropAlreadyTaken: return life.dragEnded(true, false);
    case Event::dropNowhere: return life.dragEnded(false, false);
    case Event::dataReleased: life.dataReleased(); return last;
    case Event::dismiss: life.dismiss(); return last;
    }
    // Reached only by a value outside the enumerators; without a default label, compilers can warn
    // when a new Event has no case.
    return last;
}

} // namespace

TEST(PreviewLifetime, ADragHoldsTheThumbnailUntilItEndsAndItsDataIsTaken)
{
    using E = Event;
    // Rows pair up to isolate one cause. dragStart, dismiss, dropNowhere ends hidden and
    // destroyable, while a drag that drops nowhere without a dismissal stays visible: a dismissal
    // during a drag is held until the drag ends.
    const std::vector<Case> cases = {
        {"shown, untouched", {}, Timer::keep, true, false},
        {"hovered", {E::enter}, Timer::stop, true, false},
        {"left", {E::enter, E::leave}, Timer::afterLeave, true, false},
        {"dismissed", {E::dismiss}, Timer::keep, false, true},
        {"a drag stops the timer", {E::enter, E::dragStart}, Timer::stop, true, false},
        {"leaving during a drag keeps the timer stopped", {E::enter, E::dragStart, E::leave}, Timer::keep, true, false},
        {"dismissed during a drag: stays shown", {E::enter, E::dragStart, E::leave, E::dismiss}, Timer::keep, true, false},
        {"dropped: the data is still wanted", {E::enter, E::dragStart, E::leave, E::drop, E::dismiss}, Timer::stop, false, false},
        {"dropped and the data taken", {E::enter, E::dragStart, E::drop, E::dismiss, E::dataReleased}, Timer::stop, false, true},
        {"data taken before the drag had ended", {E::enter, E::dragStart, E::dropAlreadyTaken, E::dismiss}, Timer::stop, false, true},
        {"dismissed during a drag, then dropped", {E::dragStart, E::dismiss, E::drop}, Timer::stop, false, false},
        {"dismissed during a drag that drops nowhere", {E::dragStart, E::dismiss, E::dropNowhere}, Timer::stop, false, true},
        {"no drop, pointer away: the short timer", {E::enter, E::dragStart, E::leave, E::dropNowhere}, Timer::afterLeave, true, false},
        {"no drop, pointer back on it", {E::enter, E::dragStart, E::leave, E::enter, E::dropNowhere}, Timer::stop, true, false},
        {"a second drag after one that dropped nowhere", {E::enter, E::dragStart, E::leave, E::dropNowhere, E::enter, E::dragStart}, Timer::stop, true, false},
        {"hover after a dismissal leaves the timer alone", {E::dismiss, E::enter}, Timer::keep, false, true},
    };
    for (const Case& c : cases) {
        PreviewLifetime life;
        // Starting from `keep` gives rows with no events, or only a dismissal, their expected
        // value.
        Timer last = Timer::keep;
        for (Event e : c.events) last = apply(life, e, last);
        EXPECT_EQ(last, c.lastTimer) << c.name;
        EXPECT_EQ(life.visible(), c.visible) << c.name;
        EXPECT_EQ(life.mayDestroy(), c.mayDestroy) << c.name;
    }
}

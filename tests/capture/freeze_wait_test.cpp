// Where a freeze stands while it may wait on the desktop, and what each turn asks for.
#include "capture/freeze_wait.h"

#include <gtest/gtest.h>

using namespace glimso;
using Stage = FreezeWait::Stage;
using Step = FreezeWait::Step;

namespace {

enum class Event { askAtOnce, askDesktop, askUser, arrive, abandon };

// Feeds one scripted event to the wait and hands back the step it asks for, so that a table row
// can spell out a whole history as plain values.
Step turn(FreezeWait& wait, Event event)
{
    switch (event) {
    case Event::askAtOnce: return wait.ask(CaptureWait::none);
    case Event::askDesktop: return wait.ask(CaptureWait::desktop);
    case Event::askUser: return wait.ask(CaptureWait::user);
    case Event::arrive: return wait.arrive();
    case Event::abandon: return wait.abandon();
    }
    // Reached only by a value outside the enumerators, since every case above returns.
    return {};
}

// Builds the expected step in field order. An empty tell means the user hears nothing, which
// differs from false: askUser gives true, a following arrive gives false, and a wait on the
// desktop alone leaves it empty at both turns.
Step step(bool aside, bool deliver, bool stop, std::optional<bool> tell) { return {aside, deliver, stop, tell}; }

// One row: the events in before lead up to the turn under test, and their own steps are not
// checked. Only the step of event and the stage after it are compared.
struct Case {
    const char* what;
    std::vector<Event> before;
    Event event;
    Step expected;
    Stage after;
};

} // namespace

TEST(FreezeWait, EachTurnAsksForWhatItsStageNeeds)
{
    using enum Event;
    const Case cases[] = {
        {"a service that answers at once is grabbed right here", {}, askAtOnce, step(false, false, false, {}), Stage::grabbing},
        {"a portal is asked from a thread of its own", {}, askDesktop, step(true, false, false, {}), Stage::grabbing},
        {"a desktop that asks the user: the user hears it", {}, askUser, step(true, false, false, true), Stage::askingUser},
        {"one grab per freeze", {askDesktop}, askUser, step(false, false, false, {}), Stage::grabbing},
        {"the images are handed on", {askDesktop}, arrive, step(false, true, false, {}), Stage::arrived},
        {"and the user hears the wait is over", {askUser}, arrive, step(false, true, false, false), Stage::arrived},
        {"only once", {askUser, arrive}, arrive, step(false, false, false, {}), Stage::arrived},
        {"a give-up ends the service's wait", {askDesktop}, abandon, step(false, false, true, {}), Stage::abandoned},
        {"and takes the line back", {askUser}, abandon, step(false, false, true, false), Stage::abandoned},
        {"what comes after a give-up is dropped", {askUser, abandon}, arrive, step(false, false, false, {}), Stage::abandoned},
        {"a give-up after the images has nothing to stop", {askUser, arrive}, abandon, step(false, false, false, {}), Stage::arrived},
        {"a grab given up before it began never begins", {abandon}, askUser, step(false, false, false, {}), Stage::abandoned},
        {"nothing waits aside at once: nothing to stop", {askAtOnce}, abandon, step(false, false, false, {}), Stage::abandoned},
    };
    for (const Case& c : cases) {
        // A fresh wait for each row, because stages such as arrived and abandoned are final and
        // would spoil the next row.
        FreezeWait wait;
        for (Event e : c.before) turn(wait, e);
        EXPECT_EQ(turn(wait, c.event), c.expected) << c.what;
        EXPECT_EQ(wait.stage(), c.after) << c.what;
    }
}

// userWasAsked outlasts the wait itself: it still holds after arrive, when pending has already
// turned false. A wait on the desktop alone never sets it.
TEST(FreezeWait, RemembersThatTheUserWasAsked)
{
    FreezeWait asked;
    asked.ask(CaptureWait::user);
    asked.arrive();
    EXPECT_TRUE(asked.userWasAsked());
    EXPECT_FALSE(asked.pending());

    FreezeWait portal;
    portal.ask(CaptureWait::desktop);
    EXPECT_TRUE(portal.pending());
    portal.arrive();
    EXPECT_FALSE(portal.userWasAsked());
}

#include "platform/atspi/atspi_accessibility_service.h"

#include "core/environment_test_support.h"

#include <gtest/gtest.h>

#include <QByteArray>

using namespace glimso;
using glimso::test::Environment;

// Without any bus the service answers at once and the process lives on: libatspi would
// abort the process if it were used without its bus.
TEST(AtspiAccessibilityService, WithoutABusEveryQueryIsUnavailable)
{
    Environment env;
    env.unset("DBUS_SESSION_BUS_ADDRESS");
    env.unset("AT_SPI_BUS_ADDRESS");
    env.set("XDG_RUNTIME_DIR", "/nonexistent-glimso-runtime");
    AtspiAccessibilityService service;
    EXPECT_FALSE(service.isEnabled());
    // A generous deadline: the answer comes as soon as the worker has looked for the bus.
    const auto deadline = std::chrono::milliseconds(5000);
    EXPECT_EQ(service.elementAt({10, 10}, 4242, deadline).outcome, AccessibilityOutcome::unavailable);
    EXPECT_EQ(service.focusedElement(4242, deadline).outcome, AccessibilityOutcome::unavailable);
    EXPECT_EQ(service.applicationElement(4242, deadline).outcome, AccessibilityOutcome::unavailable);
}

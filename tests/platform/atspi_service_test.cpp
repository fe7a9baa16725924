#include "platform/atspi/atspi_accessibility_service.h"

#include "core/child_process_test_support.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QProcessEnvironment>

using namespace glimso;

// Without any bus the service answers at once and the process lives on: libatspi would
// abort the process if it were used without its bus. libatspi and libdbus find the bus in
// the environment, so the checks run in a child without one.
TEST(AtspiAccessibilityService, WithoutABusEveryQueryIsUnavailable)
{
    if (!test::inChildProcess()) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove("DBUS_SESSION_BUS_ADDRESS");
        environment.remove("AT_SPI_BUS_ADDRESS");
        return test::runInChildProcess(environment);
    }
    // The child's main gives it a runtime folder of its own, where no bus listens.
    ASSERT_FALSE(qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"));
    ASSERT_FALSE(qEnvironmentVariableIsSet("AT_SPI_BUS_ADDRESS"));
    ASSERT_FALSE(QFileInfo::exists(qEnvironmentVariable("XDG_RUNTIME_DIR") + "/bus"));
    AtspiAccessibilityService service;
    EXPECT_FALSE(service.isEnabled());
    // A generous deadline: the answer comes as soon as the worker has looked for the bus.
    const auto deadline = std::chrono::milliseconds(5000);
    EXPECT_EQ(service.elementAt({10, 10}, 4242, deadline).outcome, AccessibilityOutcome::unavailable);
    EXPECT_EQ(service.focusedElement(4242, deadline).outcome, AccessibilityOutcome::unavailable);
    EXPECT_EQ(service.applicationElement(4242, deadline).outcome, AccessibilityOutcome::unavailable);
}

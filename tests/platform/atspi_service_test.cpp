#include "platform/atspi/atspi_accessibility_service.h"

#include <gtest/gtest.h>

#include <QByteArray>

using namespace glimso;

namespace {

// Sets environment variables for one test and restores them afterwards.
class Environment {
public:
    void unset(const char* name)
    {
        m_saved.emplace_back(name, qgetenv(name), qEnvironmentVariableIsSet(name));
        qunsetenv(name);
    }
    void set(const char* name, const QByteArray& value)
    {
        m_saved.emplace_back(name, qgetenv(name), qEnvironmentVariableIsSet(name));
        qputenv(name, value);
    }
    ~Environment()
    {
        for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
            if (std::get<2>(*it))
                qputenv(std::get<0>(*it), std::get<1>(*it));
            else
                qunsetenv(std::get<0>(*it));
        }
    }

private:
    std::vector<std::tuple<const char*, QByteArray, bool>> m_saved;
};

} // namespace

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

#include "environment_guard.h"

#include <atomic>
#include <cstdlib>
#include <dlfcn.h>
#include <map>
#include <mutex>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::atomic<bool> armed{false};
std::mutex callsMutex;
std::vector<std::string> calls; // not yet reported

void record(const char* function, const char* argument)
{
    if (!armed.load()) return;
    std::string call = function;
    if (argument) call += std::string(" ") + argument;
    const std::lock_guard lock(callsMutex);
    calls.push_back(std::move(call));
}

// The C library's own function, which this binary's definitions below stand in front of.
template <typename Function> Function next(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

} // namespace

// Defined in the executable, these come before the C library's for every caller: Qt's
// qputenv, the tests, and any library loaded into the process.
extern "C" {

int setenv(const char* name, const char* value, int overwrite) noexcept
{
    static const auto real = next<int (*)(const char*, const char*, int)>("setenv");
    record("setenv", name);
    return real(name, value, overwrite);
}

int unsetenv(const char* name) noexcept
{
    static const auto real = next<int (*)(const char*)>("unsetenv");
    record("unsetenv", name);
    return real(name);
}

int putenv(char* string) noexcept
{
    static const auto real = next<int (*)(char*)>("putenv");
    const std::string entry = string ? string : "";
    record("putenv", entry.substr(0, entry.find('=')).c_str());
    return real(string);
}

int clearenv() noexcept
{
    static const auto real = next<int (*)()>("clearenv");
    record("clearenv", nullptr);
    return real();
}

} // extern "C"

namespace glimso::test {

namespace {

class EnvironmentUnchanged : public testing::EmptyTestEventListener {
    // Calls between two tests (a thread of the last one's) are reported on the next.
    void OnTestStart(const testing::TestInfo&) override
    {
        armed = true;
        m_array = environ;
        m_entries = entries();
    }

    void OnTestEnd(const testing::TestInfo&) override
    {
        std::vector<std::string> made;
        {
            const std::lock_guard lock(callsMutex);
            made.swap(calls);
        }
        std::string changed;
        for (const std::string& call : made) changed += "\n  " + call;
        const std::map<std::string, std::string> now = entries();
        for (const auto& [name, text] : m_entries) {
            const auto it = now.find(name);
            if (it == now.end() || it->second != text) changed += "\n  " + name + " differs";
        }
        for (const auto& [name, text] : now)
            if (!m_entries.count(name)) changed += "\n  " + name + " was added";
        if (changed.empty() && environ != m_array) changed = "\n  its array was replaced";
        if (!changed.empty()) ADD_FAILURE() << "the environment was changed during the test:" << changed;
    }

    static std::map<std::string, std::string> entries()
    {
        std::map<std::string, std::string> all;
        for (char** e = environ; *e; ++e) {
            const std::string text = *e;
            all.emplace(text.substr(0, text.find('=')), text);
        }
        return all;
    }

    char** m_array = nullptr;
    std::map<std::string, std::string> m_entries;
};

} // namespace

testing::TestEventListener* environmentGuard() { return new EnvironmentUnchanged; }

} // namespace glimso::test

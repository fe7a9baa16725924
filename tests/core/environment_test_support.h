/*
 * Changes environment variables for a test and puts them back on destruction, by recording the old
 * state before each change.
 */
#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <tuple>
#include <vector>

namespace glimso::test {

// Sets environment variables for one test and restores them afterwards.
class Environment {
public:
    void unset(const char* name)
    {
        save(name);
        qunsetenv(name);
    }
    void set(const char* name, const QByteArray& value)
    {
        save(name);
        qputenv(name, value);
    }
    ~Environment()
    {
        // Newest first, so a name changed twice ends with its oldest value.
        for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
            if (std::get<2>(*it))
                qputenv(std::get<0>(*it), std::get<1>(*it));
            else
                qunsetenv(std::get<0>(*it));
        }
    }

private:
    void save(const char* name) { m_saved.emplace_back(name, qgetenv(name), qEnvironmentVariableIsSet(name)); }

    // Names are kept as pointers and must outlive this object. The flag tells unset from empty.
    std::vector<std::tuple<const char*, QByteArray, bool>> m_saved;
};

} // namespace glimso::test

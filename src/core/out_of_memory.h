#pragma once

#include <exception>
#include <new>
#include <system_error>

namespace glimso {

// Whether an exception says the system ran short of memory: a failed allocation, or a
// thread or other resource it could not give. Such a failure ends the job it hit (with
// "Not enough memory to …"), never the process.
bool isOutOfMemory(const std::exception_ptr& error);

// Calls `work`; true when it finished, false when it ran out of memory on the way. Other
// exceptions pass through.
template <typename Work> bool finishesWithinMemory(Work&& work)
{
    try {
        work();
        return true;
    } catch (...) {
        if (!isOutOfMemory(std::current_exception())) throw;
        return false;
    }
}

} // namespace glimso

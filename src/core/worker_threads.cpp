#include "core/worker_threads.h"

#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace glimso {

void runOnThreads(int threads, const std::function<void()>& work)
{
    std::mutex mutex;
    std::exception_ptr first;
    const auto guarded = [&] {
        try {
            work();
        } catch (...) {
            const std::lock_guard lock(mutex);
            if (!first) first = std::current_exception();
        }
    };
    {
        std::vector<std::jthread> helpers;
        try {
            helpers.reserve(std::size_t(std::max(0, threads - 1)));
            for (int i = 1; i < threads; ++i) helpers.emplace_back(guarded);
        } catch (const std::system_error&) {
            // No more threads to be had: those started and this one do the work.
        } catch (const std::bad_alloc&) {
        }
        guarded();
    } // the helpers join here
    if (first) std::rethrow_exception(first);
}

} // namespace glimso

#pragma once

#include <functional>

namespace glimso {

// Runs `work` on the calling thread and on up to `threads` - 1 helper threads at once, and
// returns when every one has finished. A helper the system cannot start (short of memory
// or of threads) is done without: the others take its share. An exception that leaves
// `work` on any thread (an allocation that failed) is rethrown here once all have
// finished, instead of ending the process.
void runOnThreads(int threads, const std::function<void()>& work);

} // namespace glimso

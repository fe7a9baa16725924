#pragma once

#include <gtest/gtest.h>

namespace glimso::test {

// A test leaves the process environment alone. Threads are running by then (Qt's pool, the
// log's queue, GLib workers), and glibc's getenv in one of them crashes when setenv or
// unsetenv in another moves the array under it. A main sets what its tests need before any
// thread starts; a test needing another environment gives it to the code under test, or to
// a child process. Every change once the tests have begun (a call to setenv, putenv,
// unsetenv or clearenv by anyone, or an entry that differs afterwards) is reported on the
// test during which it happened. The listener arms itself when the first test starts.
testing::TestEventListener* environmentGuard();

} // namespace glimso::test

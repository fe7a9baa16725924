# Sanitizer builds (`make sanitize`, `make tsan`): GLIMSO_SANITIZE names the runtime checks
# every target is built with, "address,undefined" or "thread". The tests get the runtime's
# options, suppressions included, through GLIMSO_SANITIZER_TEST_ENVIRONMENT (tests/CMakeLists.txt),
# so the scripts' child processes see them too.
set(GLIMSO_SANITIZE "" CACHE STRING "Runtime checks to build with: address,undefined or thread; empty for none")
set(GLIMSO_SANITIZER_TEST_ENVIRONMENT "")
if(NOT GLIMSO_SANITIZE)
  return()
endif()
if(NOT GLIMSO_SANITIZE MATCHES "^(address,undefined|address|undefined|thread)$")
  message(FATAL_ERROR "GLIMSO_SANITIZE is address,undefined or thread, not ${GLIMSO_SANITIZE}")
endif()

set(sanitizer_dir ${CMAKE_SOURCE_DIR}/scripts/sanitizers)
# Frame pointers, for whole stacks in the reports at the cost of little speed.
add_compile_options(-fsanitize=${GLIMSO_SANITIZE} -fno-omit-frame-pointer)
add_link_options(-fsanitize=${GLIMSO_SANITIZE})

if(GLIMSO_SANITIZE MATCHES "undefined")
  # Undefined behaviour ends the test that met it, as a memory error does. No vptr check:
  # GCC 12 checks the wrong object in a lambda that captures `this` and calls a pointer to
  # member function on one of its members (OutputTab's toggles), a false report that
  # clang's check does not make.
  add_compile_options(-fno-sanitize-recover=undefined -fno-sanitize=vptr)
  list(APPEND GLIMSO_SANITIZER_TEST_ENVIRONMENT
    "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:suppressions=${sanitizer_dir}/ubsan.supp")
endif()
if(GLIMSO_SANITIZE MATCHES "address")
  list(APPEND GLIMSO_SANITIZER_TEST_ENVIRONMENT
    "ASAN_OPTIONS=halt_on_error=1:detect_stack_use_after_return=1:strict_init_order=1:check_initialization_order=1"
    "LSAN_OPTIONS=suppressions=${sanitizer_dir}/lsan.supp:print_suppressions=0")
endif()
if(GLIMSO_SANITIZE STREQUAL "thread")
  # Qt, glib, libc and TBB are not built with thread checks: their own locks (futexes) are
  # out of sight, so what they touch for their threads (pools, futures, shared data) would
  # look unguarded. Accesses made inside them are not checked; Glimso's own still are.
  list(APPEND GLIMSO_SANITIZER_TEST_ENVIRONMENT
    "TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:ignore_noninstrumented_modules=1:suppressions=${sanitizer_dir}/tsan.supp")
endif()

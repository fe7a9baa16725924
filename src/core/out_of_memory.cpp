#include "core/out_of_memory.h"

namespace glimso {

bool isOutOfMemory(const std::exception_ptr& error)
{
    if (!error) return false;
    try {
        std::rethrow_exception(error);
    } catch (const std::bad_alloc&) {
        return true;
    } catch (const std::system_error& e) {
        // std::thread reports a thread it could not start as resource_unavailable_try_again.
        return e.code() == std::errc::resource_unavailable_try_again || e.code() == std::errc::not_enough_memory;
    } catch (...) {
        return false;
    }
}

} // namespace glimso

/*
 * Looks up environment variables, choosing between the wide Windows lookup and the C library's
 * getenv at compile time.
 */
#include "platform/environment.hpp"

#include <cstdlib>

#include "platform/host.hpp"
#include "platform/host_kind.hpp"

namespace tarvold::platform {

const char*
environment_value(const char* name)
{
    if constexpr (ON_WINDOWS) {
        return host_wide_environment(name);
    } else {
        return std::getenv(name);
    }
}

}  // namespace tarvold::platform

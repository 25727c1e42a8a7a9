/*
 * One bounded pass both copies the name and converts its separators.
 */
#include "platform/native_name.hpp"

#include "platform/host.hpp"

namespace tarvold::platform {

bool
to_native_name(const char* name, char (&native)[NAME_LIMIT + 1])
{
    std::size_t length = 0;
    for (; name[length] != '\0'; ++length) {
        // Reached only with a character still to store, so exactly NAME_LIMIT characters fit.
        if (length == NAME_LIMIT) {
            native[0] = '\0';
            return false;
        }
        const char c = name[length];
        native[length] = (c == '\\' && !HOST_TAKES_BACKSLASH) ? '/' : c;
    }
    native[length] = '\0';
    return true;
}

}  // namespace tarvold::platform

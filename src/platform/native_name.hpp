#pragma once

#include <cstddef>

namespace tarvold::platform {

// Whether `c` separates the parts of a name: a backslash or a slash, since
// DOS takes both.
constexpr bool
is_separator(char c)
{
    return c == '\\' || c == '/';
}

// Longest name, in characters, that the layer hands to the file system: on
// DOS an argument and an extension, as a name is on the stack there.
#if defined(TARVOLD_DOS)
constexpr std::size_t NAME_LIMIT = 255;
#else
constexpr std::size_t NAME_LIMIT = 8191;
#endif

// Copies `name` into `native` in the form the host's file system takes: on
// POSIX every backslash becomes a slash, since DOS takes both as separators;
// a drive prefix such as C: stays as typed. Gives false, storing nothing
// beyond NAME_LIMIT, when the name is longer than that.
bool to_native_name(const char* name, char (&native)[NAME_LIMIT + 1]);

}  // namespace tarvold::platform

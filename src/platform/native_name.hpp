#pragma once

#include <cstddef>

#include "platform/host_kind.hpp"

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
constexpr std::size_t NAME_LIMIT = ON_DOS ? 255 : 8191;

// Copies `name` into `native` in the form the host's file system takes: on
// POSIX every backslash becomes a slash, since DOS takes both as separators;
// a drive prefix such as C: stays as typed. Gives false, storing nothing
// beyond NAME_LIMIT, when the name is longer than that.
bool to_native_name(const char* name, char (&native)[NAME_LIMIT + 1]);

// Gives call(native) for the host's form of `name`, or `failed` when the
// name has none (it is too long).
template <typename Result, typename Call>
Result
with_native_name(const char* name, Result failed, Call call)
{
    char native[NAME_LIMIT + 1];
    return to_native_name(name, native) ? call(static_cast<const char*>(native)) : failed;
}

}  // namespace tarvold::platform

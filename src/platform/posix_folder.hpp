#pragma once

#include <cstddef>

// What the POSIX host's files share of the names they are given.
namespace tarvold::platform {

// Room for a POSIX path and its terminator.
constexpr std::size_t PATH_SIZE = 4096;

// Stores the folder that holds `native` in `folder`: "." for a bare name,
// "/" for a name in the root. Gives false when it does not fit.
bool folder_of(const char* native, char (&folder)[PATH_SIZE]);

}  // namespace tarvold::platform

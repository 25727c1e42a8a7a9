#pragma once

#include <cstdio>

#include "platform/file_probe.hpp"

// What the hosts do differently, and nothing else: host_posix.cpp or
// host_windows.cpp defines it, chosen by the build. Every name given here is
// native already (see to_native_name). None of these ever waits on a FIFO.
namespace tarvold::platform {

#if defined(_WIN32)
constexpr bool HOST_TAKES_BACKSLASH = true;
#else
constexpr bool HOST_TAKES_BACKSLASH = false;
#endif

// Makes standard output take bytes as they are, with no translation.
void host_prepare_console();

// Opens a file for binary reading. Gives nullptr when it cannot, and for a
// directory, which reads as no file at all on DOS.
std::FILE* host_open_for_reading(const char* native);

// Opens a file for binary writing: creates it, or empties it.
std::FILE* host_open_for_writing(const char* native);

// Opens an existing file for writing without creating or truncating it, and
// closes it again.
OpenOutcome host_open_existing(const char* native);

// Creates a new, empty file and closes it; fails for any name that exists.
bool host_create_new(const char* native);

// Creates one directory; its parent must exist, and it must not.
bool host_create_directory(const char* native);

}  // namespace tarvold::platform

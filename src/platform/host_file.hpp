#pragma once

#include <cstddef>

namespace tarvold::platform {

// A file the host has open: its descriptor, POSIX's or the Windows C
// runtime's (opened binary). The reader and the writer read and write it
// through the host's calls and through no stream of the C library, so that
// their own blocks are the only buffers.
// No file is the -1 that every open of either host gives when it fails, so
// that the hosts hand on what their calls give.
using HostFile = int;
constexpr HostFile NO_FILE = -1;

// What is handed a file's bytes a run at a time, in order, with its
// `context`: a digest of them, or a copy.
using TakeBlock = void (*)(void* context, const char* bytes, std::size_t length);

}  // namespace tarvold::platform

#pragma once

// The one place where the hosts differ: what the file system takes as a
// separator. Everything else of the layer is written once for both.
namespace tarvold::platform {

#if defined(_WIN32)
constexpr bool HOST_TAKES_BACKSLASH = true;
#else
constexpr bool HOST_TAKES_BACKSLASH = false;
#endif

}  // namespace tarvold::platform

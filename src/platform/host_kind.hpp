#pragma once

// The host that the program is built for, as constants: the code outside
// the platform layer asks them in a constant expression or an if constexpr,
// never with the preprocessor, which only this header and the platform's
// own sources consult.
namespace tarvold::platform {

enum class HostKind { POSIX, WINDOWS, DOS };

#if defined(TARVOLD_DOS)
constexpr HostKind HOST_KIND = HostKind::DOS;
#elif defined(_WIN32)
constexpr HostKind HOST_KIND = HostKind::WINDOWS;
#else
constexpr HostKind HOST_KIND = HostKind::POSIX;
#endif

constexpr bool ON_DOS = HOST_KIND == HostKind::DOS;
constexpr bool ON_WINDOWS = HOST_KIND == HostKind::WINDOWS;

}  // namespace tarvold::platform

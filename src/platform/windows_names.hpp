#pragma once

#include <cstddef>

// What Windows makes of a name: a part that names a device (NUL, CON, COM1,
// ...) reaches the device wherever it stands, and a part that ends in a
// blank or a dot loses them, so that it names another file or folder than
// the one typed. The rule is the same on every host; only the Windows build
// refuses such names (WINDOWS_NAME_RULES).
namespace tarvold::platform {

#if defined(_WIN32)
constexpr bool WINDOWS_NAME_RULES = true;
#else
constexpr bool WINDOWS_NAME_RULES = false;
#endif

enum class NameFault {
    NONE,
    DEVICE,    // the part is a device name: CON, PRN, AUX, NUL, COM0 to COM9,
               // LPT0 to LPT9 (and their superscript digits), CONIN$, CONOUT$;
               // in any case, with or without an extension, blanks or dots
    TRAILING,  // the part ends in a blank or a dot, which Windows drops
};

// The first part of `name` (its drive and a \\?\ prefix left out; parts cut
// at backslashes and slashes) that Windows would not take as typed.
struct NamePart {
    NameFault fault = NameFault::NONE;
    const char* part = nullptr;  // where the part begins in the name
    std::size_t length = 0;      // its characters
};

NamePart find_windows_name_fault(const char* name);

}  // namespace tarvold::platform

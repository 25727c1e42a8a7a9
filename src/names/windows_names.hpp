#pragma once

#include <cstddef>

#include "platform/host_kind.hpp"

// What Windows and DOS make of a name: a part that names a device (NUL,
// CON, COM1, ...) reaches the device wherever it stands, with or without an
// extension or a colon after it; a colon after the drive names a device or
// (Windows) a file's hidden stream; on Windows a part that ends in a blank
// or a dot loses them, so that it names another file or folder than the one
// typed; on DOS * and ? are wildcards, never part of a name. The rules are
// the same on every host; the Windows and DOS builds refuse such names
// (HOST_NAME_RULES).
namespace tarvold {

enum class NameRules { NONE, WINDOWS, DOS };

constexpr NameRules HOST_NAME_RULES = platform::ON_WINDOWS ? NameRules::WINDOWS
                                      : platform::ON_DOS   ? NameRules::DOS
                                                           : NameRules::NONE;
constexpr bool WINDOWS_NAME_RULES = HOST_NAME_RULES == NameRules::WINDOWS;

enum class NameFault {
    NONE,
    DEVICE,     // the part is a device name: CON, PRN, AUX, NUL, COM0 to COM9,
                // LPT0 to LPT9 (and their superscript digits), CONIN$, CONOUT$;
                // in any case, with or without an extension, blanks or dots
    TRAILING,   // the part ends in a blank or a dot, which Windows drops
    COLON,      // the part holds a colon: a device or a hidden stream
    WILDCARD,   // the part holds * or ?, which DOS takes as wildcards
    NAMESPACE,  // a name of Windows' device namespace (\\.\ or \\?\) that is no
                // file's path: a pipe, a mailslot, a disk, a volume, GLOBALROOT
};

// The first part of `name` (its drive and a \\?\ prefix left out; parts cut
// at backslashes and slashes) that Windows, or DOS by `rules`, would not
// take as typed. On DOS the devices are CON, PRN, AUX, NUL, COM1 to COM9,
// LPT1 to LPT9 and CLOCK$. Of the names in Windows' device namespace, those
// that begin \\?\ or \\.\ (either separator), only a drive's path, as in
// \\?\C:\path and \\.\C:\path, and a share's, as in \\?\UNC\server\share,
// name a file; every other name there is NAMESPACE, its part the name.
struct NamePart {
    NameFault fault = NameFault::NONE;
    const char* part = nullptr;  // where the part begins in the name
    std::size_t length = 0;      // its characters
};

NamePart find_name_fault(const char* name, NameRules rules);

}  // namespace tarvold

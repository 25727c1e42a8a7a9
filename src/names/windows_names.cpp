#include "names/windows_names.hpp"

#include <cstring>

#include "names/letter_case.hpp"
#include "names/path_parts.hpp"
#include "platform/native_name.hpp"
#include "text/letters.hpp"

namespace tarvold {
namespace {

// Whether the stem (the part before its first dot or colon, less trailing
// blanks) names a device of Windows, or of DOS by `rules`.
bool
is_device(const char* part, std::size_t length, NameRules rules)
{
    std::size_t stem = 0;
    while (stem < length && part[stem] != '.' && part[stem] != ':') {
        ++stem;
    }
    while (stem > 0 && part[stem - 1] == ' ') {
        --stem;
    }
    static const char* const windows_devices[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
    static const char* const dos_devices[] = {"CON", "PRN", "AUX", "NUL", "CLOCK$"};
    if (rules == NameRules::DOS) {
        for (const char* device : dos_devices) {
            if (same_letters(part, stem, device)) {
                return true;
            }
        }
    } else {
        for (const char* device : windows_devices) {
            if (same_letters(part, stem, device)) {
                return true;
            }
        }
    }
    // COM and LPT with a digit (on DOS 1 to 9), or on Windows with a
    // superscript 1, 2 or 3 (in UTF-8 C2 B9, C2 B2, C2 B3), which Windows
    // takes as digits too.
    const bool port = stem >= 4 && (same_letters(part, 3, "COM") || same_letters(part, 3, "LPT"));
    if (!port) {
        return false;
    }
    const auto first = static_cast<unsigned char>(part[3]);
    if (stem == 4) {
        return first >= (rules == NameRules::DOS ? '1' : '0') && first <= '9';
    }
    const auto second = static_cast<unsigned char>(part[4]);
    return rules == NameRules::WINDOWS && stem == 5 && first == 0xC2 &&
           (second == 0xB9 || second == 0xB2 || second == 0xB3);
}

// The fault of the `length` characters of the part at `part`, by `rules`.
NameFault
part_fault(const char* part, std::size_t length, NameRules rules)
{
    if (is_device(part, length, rules)) {
        return NameFault::DEVICE;
    }
    if (std::memchr(part, ':', length) != nullptr) {
        return NameFault::COLON;
    }
    if (rules == NameRules::DOS) {
        const bool wildcard =
            std::memchr(part, '*', length) != nullptr || std::memchr(part, '?', length) != nullptr;
        return wildcard ? NameFault::WILDCARD : NameFault::NONE;
    }
    return part[length - 1] == ' ' || part[length - 1] == '.' ? NameFault::TRAILING
                                                              : NameFault::NONE;
}

// Where the path of a file begins in `name` when it is in Windows' device
// namespace: behind \\?\ or \\.\ (either separator) and a drive's letter
// and colon, or behind their UNC; `at` stays at `name` for any other name.
// Gives false for a name of the namespace that is no such path.
bool
skip_namespace(const char* name, const char*& at)
{
    at = name;
    const bool prefix = platform::is_separator(name[0]) && platform::is_separator(name[1]) &&
                        (name[2] == '?' || name[2] == '.') && platform::is_separator(name[3]);
    if (!prefix) {
        return true;
    }
    const char* rest = name + 4;
    if (text::is_letter(rest[0]) && rest[1] == ':' && platform::is_separator(rest[2])) {
        at = rest;
        return true;
    }
    if (same_letters(rest, 3, "UNC") && platform::is_separator(rest[3])) {
        at = rest + 3;
        return true;
    }
    return false;
}

}  // namespace

NamePart
find_name_fault(const char* name, NameRules rules)
{
    const char* at = name;
    if (rules == NameRules::WINDOWS && !skip_namespace(name, at)) {
        NamePart found;
        found.fault = NameFault::NAMESPACE;
        found.part = name;
        found.length = std::strlen(name);
        return found;
    }
    if (rules != NameRules::WINDOWS && std::strncmp(at, "\\\\?\\", 4) == 0) {
        at += 4;
    }
    if (at[0] != '\0' && at[1] == ':') {
        at += 2;
    }
    NamePart found;
    while (*at != '\0') {
        std::size_t length = 0;
        at = next_part(at, length);
        const bool dots =
            (length == 1 && at[0] == '.') || (length == 2 && at[0] == '.' && at[1] == '.');
        if (length != 0 && !dots && rules != NameRules::NONE) {
            found.fault = part_fault(at, length, rules);
            if (found.fault != NameFault::NONE) {
                found.part = at;
                found.length = length;
                return found;
            }
        }
        at += length;
    }
    return found;
}

}  // namespace tarvold

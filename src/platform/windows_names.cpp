#include "platform/windows_names.hpp"

#include <cstring>

#include "platform/native_name.hpp"

namespace tarvold::platform {
namespace {

char
upper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Whether the `length` characters at `text` are `word`, in any case.
bool
same_letters(const char* text, std::size_t length, const char* word)
{
    if (std::strlen(word) != length) {
        return false;
    }
    for (std::size_t i = 0; i < length; ++i) {
        if (upper(text[i]) != word[i]) {
            return false;
        }
    }
    return true;
}

// Whether the stem (the part before its first dot, less trailing blanks)
// names a device.
bool
is_device(const char* part, std::size_t length)
{
    std::size_t stem = 0;
    while (stem < length && part[stem] != '.') {
        ++stem;
    }
    while (stem > 0 && part[stem - 1] == ' ') {
        --stem;
    }
    static const char* const devices[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
    for (const char* device : devices) {
        if (same_letters(part, stem, device)) {
            return true;
        }
    }
    // COM and LPT with a digit, or with a superscript 1, 2 or 3 (in UTF-8
    // C2 B9, C2 B2, C2 B3), which Windows takes as digits too.
    const bool port = stem >= 4 && (same_letters(part, 3, "COM") || same_letters(part, 3, "LPT"));
    if (!port) {
        return false;
    }
    const auto first = static_cast<unsigned char>(part[3]);
    if (stem == 4) {
        return first >= '0' && first <= '9';
    }
    const auto second = static_cast<unsigned char>(part[4]);
    return stem == 5 && first == 0xC2 && (second == 0xB9 || second == 0xB2 || second == 0xB3);
}

}  // namespace

NamePart
find_windows_name_fault(const char* name)
{
    const char* at = name;
    if (std::strncmp(at, "\\\\?\\", 4) == 0) {
        at += 4;
    }
    if (at[0] != '\0' && at[1] == ':') {
        at += 2;
    }
    NamePart found;
    while (*at != '\0') {
        while (is_separator(*at)) {
            ++at;
        }
        std::size_t length = 0;
        while (at[length] != '\0' && !is_separator(at[length])) {
            ++length;
        }
        const bool dots =
            (length == 1 && at[0] == '.') || (length == 2 && at[0] == '.' && at[1] == '.');
        if (length != 0 && !dots) {
            if (is_device(at, length)) {
                found.fault = NameFault::DEVICE;
            } else if (at[length - 1] == ' ' || at[length - 1] == '.') {
                found.fault = NameFault::TRAILING;
            }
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

}  // namespace tarvold::platform

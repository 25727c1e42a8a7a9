#include "template/directive.hpp"

#include <cstring>

namespace tarvold {

bool
is_extension_character(char c)
{
    // The line is upper-cased already, so only A to Z and 0 to 9 count.
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

int
find_directive(const char* upper)
{
    for (int row = 0; row < SEGMENT_COUNT; ++row) {
        if (std::strstr(upper, segment_table[row].directive) != nullptr) {
            return row;
        }
    }
    return SEGMENT_COUNT;
}

bool
read_user_extension(const char* upper, char (&extension)[EXTENSION_WIDTH + 1])
{
    const char* directive = std::strstr(upper, segment_table[SEG_USER].directive);
    if (directive == nullptr) {
        return false;
    }
    // The directive text ends with the dot, which starts the extension.
    const char* dot = directive + std::strlen(segment_table[SEG_USER].directive) - 1;
    extension[0] = '.';
    std::size_t length = 1;
    for (const char* c = dot + 1; is_extension_character(*c); ++c) {
        if (length == EXTENSION_WIDTH) {
            return false;
        }
        extension[length++] = *c;
    }
    for (; length < EXTENSION_WIDTH; ++length) {
        extension[length] = ' ';
    }
    extension[EXTENSION_WIDTH] = '\0';
    return true;
}

}  // namespace tarvold

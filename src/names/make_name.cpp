/*
 * Finds the bytes that a make rule and a double-quoted recipe cannot both carry, and escapes a
 * name for the rule. first_refused_byte applies make_name_refusal along a name; make_rule_name
 * refuses nothing itself, so a name has to be searched first.
 */
#include "names/make_name.hpp"

namespace tarvold {

const char*
make_name_refusal(char c)
{
    switch (c) {
    case '$':
        return "the make file and the shell take for a variable";
    case '%':
        return "the make file takes for a pattern";
    case ';':
    case ':':
    case '=':
        return "the make file takes for the end of a rule's names or an assignment";
    case '*':
    case '?':
    case '[':
    case ']':
        return "the make file takes for a wildcard";
    case '"':
    case '`':
        return "the shell takes for a quote or a command within double quotes";
    default:
        break;
    }
    // Where char is signed, bytes from 0x80 on are negative and would pass for control bytes
    // without the cast.
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F ? "no make file or resource script holds in a name"
                                       : nullptr;
}

const char*
first_refused_byte(const char* name)
{
    for (const char* at = name; *at != '\0'; ++at) {
        if (make_name_refusal(*at) != nullptr) {
            return at;
        }
    }
    return nullptr;
}

std::size_t
make_rule_name(const char* name, char* out, std::size_t size)
{
    std::size_t length = 0;
    for (const char* at = name; *at != '\0'; ++at) {
        const bool escaped = *at == ' ' || *at == '#';
        // Keeps a byte for the closing NUL: "a b" becomes four characters, so size 4 is refused
        // and size 5 fits.
        if (length + (escaped ? 2 : 1) >= size) {
            return size;
        }
        if (escaped) {
            out[length++] = '\\';
        }
        out[length++] = *at;
    }
    out[length] = '\0';
    return length;
}

}  // namespace tarvold

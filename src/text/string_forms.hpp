#pragma once

#include <cstddef>

// A text as each kind of file that a template writes must hold it to mean
// the text itself: between the quotes of a C or C++ string, of a resource
// script's string, in XML (text or an attribute's quotes), in a make file
// (a variable's text). A value given as `Joe "J" & <Sons>` is a syntax
// error in three of them when written as typed.
namespace tarvold::text {

enum class StringForm : unsigned char {
    C_STRING,   // \\ \" \? after a ?, control bytes as \ooo
    RC_STRING,  // "" and \\, \077 after a ?, a tab \t, other control bytes as \ooo
    XML,        // &amp; &lt; &gt; &quot; &apos;, a tab &#9;, other control
                // bytes (which XML cannot hold) U+FFFD
    MAKE,       // $$ and \#
};
constexpr std::size_t STRING_FORM_COUNT = 4;

// The longest that one byte becomes in any form (&#xFFFD;).
constexpr std::size_t STRING_FORM_GROWTH = 8;

namespace detail {

inline std::size_t
put(char* out, std::size_t at, const char* text)
{
    std::size_t length = 0;
    for (; text[length] != '\0'; ++length) {
        if (out != nullptr) {
            out[at + length] = text[length];
        }
    }
    return length;
}

inline std::size_t
put_octal(char* out, std::size_t at, unsigned char byte)
{
    const char digits[5] = {'\\',
                            static_cast<char>('0' + (byte >> 6)),
                            static_cast<char>('0' + ((byte >> 3) & 7)),
                            static_cast<char>('0' + (byte & 7)),
                            '\0'};
    return put(out, at, digits);
}

inline bool
is_control(unsigned char byte)
{
    return byte < 0x20 || byte == 0x7F;
}

}  // namespace detail

// Writes the `length` bytes of `text` in `form` into `out` (when it is not
// nullptr) and gives the length written, no terminator; with `out` nullptr
// it only measures. Bytes of 0x80 and above (UTF-8) stay as they are: the
// files are UTF-8.
inline std::size_t
write_in_form(StringForm form, const char* text, std::size_t length, char* out)
{
    std::size_t written = 0;
    for (std::size_t i = 0; i < length; ++i) {
        const char c = text[i];
        const auto byte = static_cast<unsigned char>(c);
        const char* escape = nullptr;
        switch (form) {
        case StringForm::C_STRING:
            if (c == '\\') {
                escape = "\\\\";
            } else if (c == '"') {
                escape = "\\\"";
            } else if (c == '?' && i > 0 && text[i - 1] == '?') {
                escape = "\\?";  // no trigraph
            } else if (detail::is_control(byte)) {
                written += detail::put_octal(out, written, byte);
                continue;
            }
            break;
        case StringForm::RC_STRING:
            if (c == '"') {
                escape = "\"\"";
            } else if (c == '\\') {
                escape = "\\\\";
            } else if (c == '?' && i > 0 && text[i - 1] == '?') {
                escape = "\\077";  // no trigraph for the script's preprocessor
            } else if (c == '\t') {
                escape = "\\t";
            } else if (detail::is_control(byte)) {
                written += detail::put_octal(out, written, byte);
                continue;
            }
            break;
        case StringForm::XML:
            escape = c == '&'                   ? "&amp;"
                     : c == '<'                 ? "&lt;"
                     : c == '>'                 ? "&gt;"
                     : c == '"'                 ? "&quot;"
                     : c == '\''                ? "&apos;"
                     : c == '\t'                ? "&#9;"
                     : detail::is_control(byte) ? "&#xFFFD;"
                                                : nullptr;
            break;
        case StringForm::MAKE:
            escape = c == '$' ? "$$" : c == '#' ? "\\#" : nullptr;
            break;
        }
        if (escape != nullptr) {
            written += detail::put(out, written, escape);
        } else {
            if (out != nullptr) {
                out[written] = c;
            }
            ++written;
        }
    }
    return written;
}

}  // namespace tarvold::text

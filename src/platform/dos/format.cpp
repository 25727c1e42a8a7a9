// Formatted printing into a buffer, for the DOS build, which has no C
// library: the conversions the program's messages use (%s, %c, %d, %i, %u,
// %x, %X and %%, with the flags - and 0, a width and a precision, each of
// them given or *, and the sizes h, l, ll and z). Gives the length of the
// whole text, as much of it stored as fits with its terminator.
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace {

struct Output {
    char* text;
    std::size_t size;
    std::size_t length = 0;

    void
    put(char c)
    {
        if (length + 1 < size) {
            text[length] = c;
        }
        ++length;
    }
};

// Puts `length` bytes of `bytes` padded to `width`: on the left with `pad`,
// or, with `left`, on the right with blanks.
void
put_field(
    Output& out, const char* bytes, std::size_t length, std::size_t width, bool left, char pad)
{
    const std::size_t padding = width > length ? width - length : 0;
    if (!left) {
        for (std::size_t i = 0; i < padding; ++i) {
            out.put(pad);
        }
    }
    for (std::size_t i = 0; i < length; ++i) {
        out.put(bytes[i]);
    }
    if (left) {
        for (std::size_t i = 0; i < padding; ++i) {
            out.put(' ');
        }
    }
}

// The digits of `value` in `base`, written backwards from `end`: divided
// sixteen bits at a time, so that no 64-bit division is needed.
char*
digits_of(std::uint64_t value, unsigned base, bool upper, char* end)
{
    const char* const digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    do {
        std::uint32_t rest = 0;
        std::uint64_t quotient = 0;
        for (int shift = 48; shift >= 0; shift -= 16) {
            const std::uint32_t part =
                rest << 16U | static_cast<std::uint32_t>(value >> shift & 0xFFFFU);
            quotient |= static_cast<std::uint64_t>(part / base) << shift;
            rest = part % base;
        }
        *--end = digits[rest];
        value = quotient;
    } while (value != 0);
    return end;
}

}  // namespace

extern "C" int
vsnprintf(char* text, std::size_t size, const char* format, va_list arguments)
{
    Output out{text, size};
    for (const char* at = format; *at != '\0'; ++at) {
        if (*at != '%') {
            out.put(*at);
            continue;
        }
        ++at;
        bool left = false;
        char pad = ' ';
        for (;; ++at) {
            if (*at == '-') {
                left = true;
            } else if (*at == '0') {
                pad = '0';
            } else {
                break;
            }
        }
        std::size_t width = 0;
        if (*at == '*') {
            const int given = va_arg(arguments, int);
            left = left || given < 0;
            width = static_cast<std::size_t>(given < 0 ? -given : given);
            ++at;
        }
        for (; *at >= '0' && *at <= '9'; ++at) {
            width = width * 10 + static_cast<std::size_t>(*at - '0');
        }
        bool precise = false;
        std::size_t precision = 0;
        if (*at == '.') {
            precise = true;
            ++at;
            if (*at == '*') {
                const int given = va_arg(arguments, int);
                precise = given >= 0;
                precision = given >= 0 ? static_cast<std::size_t>(given) : 0;
                ++at;
            }
            for (; *at >= '0' && *at <= '9'; ++at) {
                precision = precision * 10 + static_cast<std::size_t>(*at - '0');
            }
        }
        int longs = 0;
        // h and z are int's size here, and l is long's.
        for (; *at == 'l' || *at == 'h' || *at == 'z'; ++at) {
            longs += *at == 'l' ? 1 : 0;
        }
        char number[24];
        char* const number_end = number + sizeof number;
        switch (*at) {
        case 's': {
            const char* string = va_arg(arguments, const char*);
            std::size_t length = 0;
            while ((!precise || length < precision) && string[length] != '\0') {
                ++length;
            }
            put_field(out, string, length, width, left, ' ');
            break;
        }
        case 'c': {
            const char c = static_cast<char>(va_arg(arguments, int));
            put_field(out, &c, 1, width, left, ' ');
            break;
        }
        case 'd':
        case 'i': {
            const long long value = longs >= 2   ? va_arg(arguments, long long)
                                    : longs == 1 ? va_arg(arguments, long)
                                                 : va_arg(arguments, int);
            const std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value)
                                                      : static_cast<std::uint64_t>(value);
            char* start = digits_of(magnitude, 10, false, number_end);
            if (value < 0 && pad == '0' && !left) {
                out.put('-');
                width = width > 0 ? width - 1 : 0;
            } else if (value < 0) {
                *--start = '-';
            }
            put_field(out, start, static_cast<std::size_t>(number_end - start), width, left, pad);
            break;
        }
        case 'u':
        case 'x':
        case 'X': {
            const std::uint64_t value = longs >= 2   ? va_arg(arguments, unsigned long long)
                                        : longs == 1 ? va_arg(arguments, unsigned long)
                                                     : va_arg(arguments, unsigned int);
            const char* start = digits_of(value, *at == 'u' ? 10 : 16, *at == 'X', number_end);
            put_field(out, start, static_cast<std::size_t>(number_end - start), width, left, pad);
            break;
        }
        case '%':
            out.put('%');
            break;
        default:
            // An unknown conversion ends the text: none of the program's is.
            --at;
            break;
        }
        if (*at == '\0') {
            break;
        }
    }
    if (size != 0) {
        text[out.length < size ? out.length : size - 1] = '\0';
    }
    return static_cast<int>(out.length);
}

extern "C" int
snprintf(char* text, std::size_t size, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    const int length = vsnprintf(text, size, format, arguments);
    va_end(arguments);
    return length;
}

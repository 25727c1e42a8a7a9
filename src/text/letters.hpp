#pragma once

// The bytes as every rule of the program takes them: only the letters a to
// z and A to Z have a case, so that a byte of 128 and above is no letter and
// a name in another script keeps its bytes; a digit is 0 to 9; the bytes of
// an identifier (a C name, a value's name) are letters, digits and the
// underscore.
namespace tarvold::text {

constexpr bool
is_lower_letter(char c)
{
    return c >= 'a' && c <= 'z';
}

constexpr bool
is_upper_letter(char c)
{
    return c >= 'A' && c <= 'Z';
}

constexpr bool
is_letter(char c)
{
    return is_lower_letter(c) || is_upper_letter(c);
}

constexpr bool
is_digit(char c)
{
    return c >= '0' && c <= '9';
}

constexpr bool
is_identifier_byte(char c)
{
    return is_letter(c) || is_digit(c) || c == '_';
}

constexpr char
upper_letter(char c)
{
    return is_lower_letter(c) ? static_cast<char>(c - 'a' + 'A') : c;
}

constexpr char
lower_letter(char c)
{
    return is_upper_letter(c) ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace tarvold::text

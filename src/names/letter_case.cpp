#include "names/letter_case.hpp"

#include <cstring>

namespace tarvold {

std::size_t
upper_case_copy(char* upper, const char* text)
{
    std::size_t i = 0;
    for (; text[i] != '\0'; ++i) {
        upper[i] = upper_letter(text[i]);
    }
    upper[i] = '\0';
    return i;
}

bool
same_letters(const char* text, std::size_t length, const char* word)
{
    for (std::size_t i = 0; i < length; ++i) {
        if (word[i] == '\0' || upper_letter(text[i]) != upper_letter(word[i])) {
            return false;
        }
    }
    return word[length] == '\0';
}

bool
same_letters(const char* a, const char* b)
{
    return same_letters(a, std::strlen(a), b);
}

bool
joins_name(char c)
{
    return text::is_letter(c) || text::is_digit(c) || static_cast<unsigned char>(c) >= 0x80;
}

}  // namespace tarvold

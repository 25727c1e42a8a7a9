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
        // Testing for the end of the word first stops the loop before it reads past a shorter
        // word.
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

namespace {

// The kind of a byte that joins a name, for parts_meet.
int
part_kind(char c)
{
    return text::is_lower_letter(c) ? 0 : text::is_upper_letter(c) ? 1 : text::is_digit(c) ? 2 : 3;
}

}  // namespace

bool
parts_meet(char before, char after)
{
    const int first = part_kind(before);
    const int second = part_kind(after);
    // A capital then small letters is one part (Window), not two.
    return first != second && !(first == 1 && second == 0);
}

}  // namespace tarvold

#pragma once

#include <cstddef>

#include "text/letters.hpp"

// Letter case as the program takes it everywhere: only the letters a to z
// and A to Z have a case. A byte of 128 and above is no letter here, so a
// name in another script keeps its bytes.
namespace tarvold {

using text::lower_letter;
using text::upper_letter;

// Copies `text` into `upper` with the letters a to z changed to A to Z and
// every other byte kept. `upper` must hold as many characters as `text`.
// Gives the number of characters copied.
std::size_t upper_case_copy(char* upper, const char* text);

// Whether the `length` characters at `text` are `word`, which has exactly
// that many, the letters of either taken in any case.
bool same_letters(const char* text, std::size_t length, const char* word);

// Whether the texts `a` and `b` are the same but for letter case.
bool same_letters(const char* a, const char* b);

// Whether `c` joins a name: a letter, a digit, or a byte of a letter of
// another script. An underscore or any punctuation ends a name, so that
// myapp_paint is the name myapp followed by _paint.
bool joins_name(char c);

// Whether a word part ends between the joined bytes `before` and `after`:
// a small letter and a capital (myappWindow), a letter and a digit
// (MYAPP2), or a byte of another script and an ASCII one. Within one
// kind (application, HAPPY) the word is one part.
bool parts_meet(char before, char after);

}  // namespace tarvold

#pragma once

#include "template/segment_table.hpp"

namespace tarvold {

// Whether `c`, a character of an upper-cased line, is a letter or a digit:
// what may follow "$BEGIN ." in an extension.
bool is_extension_character(char c);

// Gives the index of the first segment_table row, tried in index order,
// whose directive text occurs anywhere in `upper` (an upper-cased line), or
// SEGMENT_COUNT when the line holds none: a text line.
int find_directive(const char* upper);

// Reads the extension of a "$BEGIN ." line from `upper`: the run of letters
// and digits directly after the first "$BEGIN .". Gives false for a run of
// four or more, an illegal directive; otherwise stores in `extension` the
// dot, the run and blanks up to four characters.
bool read_user_extension(const char* upper, char (&extension)[EXTENSION_WIDTH + 1]);

}  // namespace tarvold

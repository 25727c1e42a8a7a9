#pragma once

#include <cstddef>
#include <cstdint>

namespace tarvold {

// The output files that a check has seen begun, each known by its
// extension (the base path is the same for all), with the line that began
// it first: a run makes a file that a later segment then empties.

// Forgets every file noted, for the check of the next template.
void forget_begun_files();

// The code of the extension that the output name `output_name` ends with
// (a dot, up to three letters or digits, padding blanks).
std::size_t extension_code(const char* output_name);

// The line that began the file of `code` first, or 0 when none did.
std::uint64_t first_begun_line(std::size_t code);

// Notes that the file of `code` begins on line `line`, unless a line began
// it before.
void note_begun_file(std::size_t code, std::uint64_t line);

}  // namespace tarvold

#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "run_state/limits.hpp"

// The files of the finished program that --make-skeleton takes: base_path's
// own, each with the directive of its segment, and the files of its folder
// that look like the program's but are left out, each with why.
namespace tarvold {

constexpr std::size_t PROGRAM_FILE_LIMIT = 64;  // files of one program taken at most
constexpr std::size_t PROGRAM_EXTENSION_LIMIT = 3;
struct SourceFile {
    char extension[PROGRAM_EXTENSION_LIMIT + 1];  // as on the disk; "" for the make file
    char directive[16];                           // "$BEGIN C", "$BEGIN .TXT"
    char upper[PROGRAM_EXTENSION_LIMIT + 1];      // the extension in capitals
};
struct Program {
    SourceFile files[PROGRAM_FILE_LIMIT];
    std::size_t count = 0;
    char folder[ARGUMENT_LIMIT + 4] = "";  // the folder of the base path, or "."
    const char* base_name = "";            // the base path's file name
    std::vector<std::string> skipped;      // NAME, a NUL, then why it is left out
};
extern Program program;

// The name of the program's file of `extension` (none for the make file):
// the base path and it, in room that the next call takes again.
const char* name_of(const char* extension);

// Finds the program's files: the named kinds first (C file, header,
// resource script, definition file, make file), then the others sorted by
// extension; notes each file left out.
void find_files();

// Prints each file left out, with why, in the order of their names.
void print_skipped();

}  // namespace tarvold

#pragma once

#include "driver/command_line.hpp"

namespace tarvold {

// --update OLD BASE [TEMPLATE]: brings the files of the program BASE,
// which OLD made, up to date with TEMPLATE. For each file the old
// template's output for BASE (made in memory) is the base, the file as it
// stands the user's, the new template's output the new: a file the user
// left as OLD made it gets the new; one the new template leaves as OLD made
// it stays the user's; otherwise the three are merged (merge_texts). Each
// file is written whole to a new file beside it and put in its place. With
// --dry-run it says what each file would get; with --diff it prints what
// the update would change. `argv` holds the operands from argv[1] on.
// Gives the exit status.
int update_program(const CommandLine& line, char** argv);

}  // namespace tarvold

#pragma once

#include "driver/command_line.hpp"

namespace tarvold {

// What an update does with the program's files, one row for each of its
// modes: writes them (UPDATE_WRITES), asks of each the questions that the
// writing asks and says what it would get (UPDATE_PREDICTS, --dry-run), or
// prints what would change as a patch (UPDATE_PRINTS, --diff).
struct UpdateMode;
extern const UpdateMode UPDATE_WRITES;
extern const UpdateMode UPDATE_PREDICTS;
extern const UpdateMode UPDATE_PRINTS;

// --update OLD BASE [TEMPLATE]: brings the files of the program BASE,
// which OLD made, up to date with TEMPLATE. For each file the old
// template's output for BASE (made on a predicting door, in memory) is the
// base, the file as it stands the user's, the new template's output the
// new: a file the user left as OLD made it gets the new; one the new
// template leaves as OLD made it stays the user's; one that holds what the
// merge gives is up to date; otherwise the three are merged (merge_texts).
// No output of either template may be either template, or another output
// by another name: such a file is refused as the run refuses it. Every
// file is read and merged before any is written; a file that holds the
// conflict marks of an earlier update is refused. Each is then put in
// place through the door (Disk::replace_whole), or made (create_whole),
// or in the other modes only asked about or printed. `argv` holds the
// operands from argv[1] on. Gives the exit status.
int update_program(const CommandLine& line, char** argv, const UpdateMode& mode);

}  // namespace tarvold

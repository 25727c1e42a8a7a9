#pragma once

#include <string>

// The proof of a made template before it is written: run through the run's
// own reading and segments (the mode skeleton_proof) against the files of
// the program, each must come back byte for byte; run for other base paths,
// each line that would still hold the old name is told.
namespace tarvold {

// Holds the template `made` for the runs that follow, on a door in memory
// of its own.
void hold_made_template(const std::string& made);

// Runs the template held against the files that exist, for the base path
// `base`. Gives false after refusing the first line that does not come
// back, or when the template cannot be read.
bool compare_with_files(const char* base);

// Runs the template held for two other base paths, one with a folder and a
// hyphen and one plain, and warns of every line of the program's files
// that still holds a form of the old base path `base` there (in any letter
// case): what the next program would keep of this one.
void prove_general(const char* base);

}  // namespace tarvold

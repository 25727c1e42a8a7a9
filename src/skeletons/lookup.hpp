#pragma once

#include "run_state/limits.hpp"

namespace tarvold {

// The skeletons that come with the program: folders NAME holding a template
// TARVOLD.DAT whose first line describes it. They are found relative to the
// program's own file, in this order: share/tarvold/ beside its bin/ folder
// (an install, under any prefix), then samples/ of the source tree for a
// program in the build tree. A name found in an earlier folder hides the
// same name in a later one.

// Whether `name` can name a skeleton: not empty, and no separator, drive or
// dot in it.
bool is_skeleton_name(const char* name);

// Stores in `path` the template of the skeleton `argument` names, and gives
// true, when it can name one, the current folder has no file of that name (a
// folder never hides a skeleton) and a skeleton folder has it, in any letter
// case. Otherwise gives false, `path` left as it was.
bool find_skeleton(const char* argument, char (&path)[ARGUMENT_LIMIT + 1]);

// Follows the relative path `relative` ("../../samples") from the folder
// `path`, each ".." cutting a component (up to the root folder), each other
// component appended. Gives false, `path` cut part of the way, when it
// climbs above the root or does not fit.
bool follow_relative_path(char (&path)[ARGUMENT_LIMIT + 1], const char* relative);

// Calls `visit` with each folder searched for skeletons, in the order
// searched (see above; the user's own first).
void each_skeleton_folder(void (*visit)(const char* folder, void* context), void* context);

// Prints the names of the skeletons found, on one line, with a pointer to
// --list: the hint after a template that could not be opened.
void print_skeleton_hint();

// Prints each skeleton found, sorted by name within each folder searched:
// the name and its description line, then its path on a line of its own,
// marked when another is read in its place (a folder above has the name,
// or its own folder has it in other letters first). With `count` names,
// only the skeletons of those names, in any letter case; gives false after
// naming each one that no folder has.
bool list_skeletons(int count, char** names);

}  // namespace tarvold

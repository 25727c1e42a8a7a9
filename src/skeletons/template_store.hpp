#pragma once

#include <string>

// The templates that made programs, found again by their text's digest
// (record/sha256.hpp: each CR LF read as LF) for --update and --diff:
//
// - the skeletons that come with the program, as they are, and as they
//   were: each skeleton's folder holds history/HEX, one file for each of
//   its earlier versions, named by that version's digest, which holds the
//   earlier text as the lines to keep, drop and add to the skeleton as it
//   is now (made by tools/skeleton_history.py), so that the package carries
//   each version in the bytes of its changes;
// - the copies that runs keep of every other template they read, in the
//   user's folder of copies (UserFiles::COPIES, templates/HEX).
namespace tarvold {

// A template found: the name it is read by and, for an earlier version of
// a skeleton, its text, which a door in memory gives under that name.
struct FoundTemplate {
    std::string name;
    std::string text;
    bool in_memory = false;
};

// Finds the template of `digest`: the copies first, then each skeleton
// folder's skeletons and their history. Gives false when none has it.
bool find_template_by_digest(const char* digest, FoundTemplate& found);

// Whether the template `path` is a skeleton of a folder that comes with
// the program (the user's own skeletons change under it: they are copied).
bool is_shipped_skeleton(const char* path);

// Keeps the template `name`, of `digest`, in the folder of copies, making
// the folders it needs; a copy that is there already stays, and the
// template is read only for a new one. Gives false when it could not, or
// the template no longer gives the digest, with `where` the copy's name.
bool keep_template_copy(const char* name, const char* digest, std::string& where);

// The earlier text that the history file `history` gives from the
// skeleton's text `current`; false when it is malformed or does not fit.
bool apply_history(const std::string& current, const std::string& history, std::string& old);

}  // namespace tarvold

#pragma once

#include <cstddef>

#include "platform/host_kind.hpp"
#include "run_state/limits.hpp"

namespace tarvold {

constexpr std::size_t DRIVE_LIMIT = 2;  // a letter and its colon
constexpr std::size_t NAME_PART_LIMIT = 8;
constexpr std::size_t EXT_PART_LIMIT = 4;  // the dot and three characters

// The parts of a path as the program takes them on every host: a drive is a
// letter and a colon at its start, and a backslash and a slash both end a
// part.

// The separator that the program puts between the parts of a path it makes.
constexpr char SEPARATOR = platform::ON_WINDOWS ? '\\' : '/';

// A path cut into its four parts; each part is cut to its bound, which
// limits what is stored, not what is accepted.
struct PathParts {
    char drive_part[DRIVE_LIMIT + 1];     // the drive and its colon, or empty
    char dir_part[ARGUMENT_LIMIT + 1];    // up to and including the last separator, or empty
    char name_part[NAME_PART_LIMIT + 1];  // the file name without its extension, or empty
    char ext_part[EXT_PART_LIMIT + 1];    // from the last dot of the file name on, or empty
};

// Cuts `path` (at most ARGUMENT_LIMIT characters) into its drive, directory,
// file name and extension. A backslash and a slash both separate; a dot in
// a directory name starts no extension. Never fails.
void split_path(const char* path, PathParts& parts);

// The file name of `path`, whole: what follows its drive and its last
// separator.
const char* file_name_of(const char* path);

// The part of a path that begins at `at` after any separators there: gives
// where it begins, and its characters in `length` (0 at the path's end).
const char* next_part(const char* at, std::size_t& length);

// Cuts the last part off the folder path `path`, its separator with it;
// gives false when it holds no separator. The root folder is left as the
// empty path ("/usr" gives ""), to which append_part adds the separator
// again ("" and "src" give "/src").
bool cut_last_part(char* path);

// Appends the host's separator and `part` to `path`, which holds at most
// ARGUMENT_LIMIT characters; gives false, changing nothing, when it does not
// fit.
bool append_part(char (&path)[ARGUMENT_LIMIT + 1], const char* part);

// The value of the environment variable `variable` when it names a folder
// that may be used: set, and absolute (rooted, or behind a drive), as the
// XDG base directories ask; else nullptr.
const char* absolute_folder(const char* variable);

}  // namespace tarvold

#pragma once

#include <cstddef>

#include "run_state/limits.hpp"

namespace tarvold {

constexpr std::size_t DRIVE_LIMIT = 2;  // a letter and its colon
constexpr std::size_t NAME_PART_LIMIT = 8;
constexpr std::size_t EXT_PART_LIMIT = 4;  // the dot and three characters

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

}  // namespace tarvold

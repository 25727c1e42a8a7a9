#pragma once

#include <cstdio>
#include <string>

// Whole files as bytes, for what compares a file with another (--diff):
// the DOS build has none of it.
namespace tarvold::platform {

// Reads the file `name` (as the user typed it) whole into `bytes`, as
// bytes. Gives false when it cannot be opened or read.
bool read_whole_file(const char* name, std::string& bytes);

// Writes `bytes` as the whole of the file `name`: to a new file beside it,
// which is then put in its place, so that the file is the old one until it
// is the new one whole; a failure (a full disk) leaves it as it was, and
// no new file behind. Gives false when it fails.
bool replace_whole_file(const char* name, const std::string& bytes);

// A new scratch file, read and written as bytes, gone once closed; nullptr
// when none can be made.
std::FILE* open_scratch_stream();

// Reads the scratch stream `scratch` whole, from its start, into `bytes`.
bool read_whole_stream(std::FILE* scratch, std::string& bytes);

}  // namespace tarvold::platform

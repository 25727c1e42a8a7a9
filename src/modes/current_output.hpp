#pragma once

#include <cstddef>

#include "effects/effects.hpp"
#include "platform/file_probe.hpp"

// The effects of a mode that opens the open segment's file and writes its
// lines as the run does, fast path and all, through the door in use: the
// run's, the dry run's and --diff's, whose doors differ.
namespace tarvold {

// Opens the output `file_name` into current_output, and empties it only
// once it is known to be no file that the run must keep: the template, an
// earlier output by another name (output_identities). `opening` tells what
// the door found: a file to be made (CREATE), one that exists (EMPTY), or
// why none opened. Gives OPENED, or why the file is not the segment's.
OutputOutcome open_current_output(const char* file_name, platform::OutputOpening& opening);

bool current_output_open();
void write_to_current_output(const char* text, std::size_t length);
bool close_current_output();
bool takes_every_plain_line();

}  // namespace tarvold

#pragma once

#include <cstddef>

// The effects of a mode that writes the open segment's lines to
// current_output as the run writes them, fast path and all: the run's, and
// --diff's, whose output is a scratch file.
namespace tarvold {

bool current_output_open();
void write_to_current_output(const char* text, std::size_t length);
bool close_current_output();
bool takes_every_plain_line();

}  // namespace tarvold

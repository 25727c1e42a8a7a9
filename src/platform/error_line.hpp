#pragma once

#include "platform/host.hpp"

// A line on standard error, for a person at a terminal: what a failing run
// adds there after its own messages, which stay on standard output as they
// are. The DOS build has none of it.
namespace tarvold::platform {

// Whether standard error is a terminal.
bool error_is_terminal();

// Prints the message `format` (one line, its line end included) on
// standard error.
void print_error_line(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Why no file can be made in the folder `name`, as far as can be told.
FolderFault folder_fault(const char* name);

}  // namespace tarvold::platform

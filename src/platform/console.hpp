#pragma once

#include <cstddef>

namespace tarvold::platform {

// Longest message, in characters, that console_print puts out whole; a
// longer one is cut there. Every message of the program fits: see the
// static_assert beside the run's limits.
#if defined(TARVOLD_DOS)
constexpr std::size_t MESSAGE_LIMIT = 1024 - 1;  // on the stack of a 64 KB segment
#else
constexpr std::size_t MESSAGE_LIMIT = 16 * 1024 - 1;
#endif

// Formatted printing of a message to standard output, through the text-mode
// translation (each LF goes out as CR LF). Nothing is ever printed to
// standard error.
void console_print(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Opens the null device onto each standard stream that the caller left
// closed, so that no file of the run takes its place.
void fill_closed_standard_streams();

// Whether the command line reached the program whole (see
// host_command_line_whole): on DOS a full tail may have been cut.
bool command_line_whole();

// Writes out what the console holds buffered. Gives false when a console
// write failed.
bool console_flush();

}  // namespace tarvold::platform

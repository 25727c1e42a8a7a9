#pragma once

namespace tarvold::platform {

// Formatted printing of a message to standard output, through the text-mode
// translation (each LF goes out as CR LF). Nothing is ever printed to
// standard error.
void console_print(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Writes out what the console holds buffered. Gives false when a console
// write failed.
bool console_flush();

}  // namespace tarvold::platform

#pragma once

#include <cstddef>
#include <cstdio>

namespace tarvold::platform {

// A file written in DOS text mode: each LF is stored as CR LF, every other
// byte unchanged, and nothing is appended at close.
struct TextWriter {
    std::FILE* stream = nullptr;  // none while no file is open
    bool write_failed = false;    // some byte written since the open was not accepted
};

// Opens the file `name` (as the user typed it) for writing as text: creates
// a missing file, empties an existing one. Gives false, and leaves the writer
// none, when it fails.
bool open_text_output(TextWriter& writer, const char* name);

// The console: standard output written as text, through the same rules.
TextWriter& console();

// Writes the `length` bytes of `text` through the LF to CR LF translation.
void write_text(TextWriter& writer, const char* text, std::size_t length);

// Writes out what is buffered. Gives false when any write so far failed.
bool flush_text_output(TextWriter& writer);

// Closes the file if one is open; the writer is then none. Gives false when
// any write to it, or the close itself, failed.
bool close_text_output(TextWriter& writer);

bool is_open(const TextWriter& writer);

}  // namespace tarvold::platform

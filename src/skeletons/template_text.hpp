#pragma once

#include <cstdint>
#include <string>

#include "skeletons/program_files.hpp"

// A program's files made the text of a template: each read as a template
// is read, its lines checked for what a template cannot carry, and the base
// path's forms in them turned into markers.
namespace tarvold {

// The longest line of a program's file that is taken.
constexpr std::size_t SOURCE_LINE_LIMIT = 16 * 1024;

// Refuses the line `number` of the file `name` for `reason` (a format of
// the messages' and its arguments), naming FILE:LINE; gives false.
bool refuse(const char* name, std::uint64_t number, const char* reason, ...)
    __attribute__((format(printf, 3, 4)));

// Appends the segment of `file` to the template `made`, reading the file as
// a template is read (CR LF as LF, a lone CR kept, a Ctrl-Z its end), whole
// lines from its pieces. Sets `open_end` when its last line has no line
// end (its segment must be the template's last), `last_line` to its lines.
// Gives false after refusing a line or failing to read.
bool add_source_file(const SourceFile& file,
                     std::string& made,
                     bool& open_end,
                     std::uint64_t& last_line);

// Whether the file of `file` ends without a line end. A NUL ends the look:
// the file is no text, and add_source_file refuses it at that line.
bool ends_open(const SourceFile& file);

}  // namespace tarvold

#pragma once

#include <cstdint>

#include "platform/text_reader.hpp"

// --check: the run of a template with warnings for effects. The line loop
// and the segment switching are the run's (the mode check_run); these look at
// each line, and at what the switching meets, and print a line
// "NAME:LINE: warning: TEXT" for each trap of the format: LINE is counted
// as an editor counts lines (the pieces of a long line share its number).
// Text between an $END and the next $BEGIN, which goes into no file, is
// told as "NAME:LINE: note: TEXT", which is no warning. The check stops
// after CHECK_WARNING_LIMIT warnings, saying so.
namespace tarvold {

constexpr std::uint64_t CHECK_WARNING_LIMIT = 1000;

// Begins the check of the template `name`: lines and counts start anew.
void check_start(const char* name);

// The editor's number of the line being checked.
std::uint64_t check_line_number();

// Looks at the piece in line_buffer, of segment_table row `row` (or
// SEGMENT_COUNT for a text line), before it is handled; `open` tells
// whether a segment is open. Warns of the traps of the line itself: a
// directive text after other text, or followed by letters or digits, two
// on one line, a $BEGIN that is no directive, an extension that ends at
// punctuation or is empty, a marker in another letter case, a NUL, a line
// longer than 254 characters (and what the edges of its pieces cut), a
// byte order mark.
void check_line(int row, bool open);

// After the piece was handled: on to the next piece, or the next line.
void check_line_done();

// What the segment switching meets in a check.
void check_begun_again(int row, std::uint64_t first_line);       // a file begun a second time
void check_begin_while_open(int row, std::uint64_t begun_line);  // a named $BEGIN, a segment open
void check_illegal_directive();                                  // four or more after "$BEGIN ."
void check_end_without_begin();                                  // an $END, no segment open
void check_value_line_fault(const char* why);                    // a $VALUE line not taken

// Whether the check stopped at its warning limit.
bool check_stopped();

// Ends the check of the template read by `reader`: a Ctrl-Z before the end
// of the file, a template without a directive, then the summary line.
// Gives the number of warnings.
std::uint64_t check_finish(platform::TextReader& reader);

}  // namespace tarvold

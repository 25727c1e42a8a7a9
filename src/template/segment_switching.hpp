#pragma once

#include <cstdint>

namespace tarvold {

// Handles the line in line_buffer: a directive line goes to handle_directive
// and is counted in directive_count; a text line is written to the open
// segment's file, or dropped when none is open. Reads line_number.
void process_line();

// Takes the lines that cannot hold a directive straight from template_file,
// many at a time (take_plain_lines): each is written to the open segment's
// file with its markers replaced, or dropped when none is open, as
// process_line would do with it. Gives the number of lines taken.
std::uint64_t pass_plain_lines();

// Acts on a directive line of segment_table row `index`: begins a segment,
// ends the open one, or warns. Changes current_output and current_segment.
void handle_directive(int index);

// Whether a segment is open: its file is open, or kept (--no-clobber).
bool segment_open();

// Ends the open segment: closes its file and prints "Closing %s\n" with its
// name (a kept segment ends without a message). Only while segment_open().
void end_segment();

}  // namespace tarvold

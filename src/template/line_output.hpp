#pragma once

#include <cstddef>
#include <cstring>

#include "platform/text_writer.hpp"
#include "run_state/limits.hpp"
#include "template/markers.hpp"

namespace tarvold {

// Room that output_line needs, terminator included, for the longest line that
// a replacement text of `replacement_length` characters can make: a line of
// LINE_LIMIT characters holds at most LINE_LIMIT / 5 markers.
constexpr std::size_t
output_line_size(std::size_t replacement_length)
{
    const std::size_t most_markers = LINE_LIMIT / MARKER_LENGTH;
    const std::size_t growth =
        replacement_length > MARKER_LENGTH ? replacement_length - MARKER_LENGTH : 0;
    return LINE_LIMIT + most_markers * growth + 1;
}

// Builds `output` from `source` with every %%APP replaced by `replacement`,
// by the marker rule (the derived markers are text). `output` must hold
// output_line_size() characters. Gives the length of the text built.
std::size_t substitute_marker(char* output, const char* source, const char* replacement);

// Writes the `length` characters of `text` to `file`, as bytes: never used
// as a format, nothing added. An empty text writes nothing.
void write_output_line(const char* text, std::size_t length, platform::TextWriter& file);

}  // namespace tarvold

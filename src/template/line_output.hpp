#pragma once

#include <cstddef>

#include "platform/text_writer.hpp"

namespace tarvold {

// The marker that text lines carry in place of the base path; matched with
// regard to case.
constexpr const char* marker = "%%APP";
constexpr std::size_t MARKER_LENGTH = 5;

// Room that output_line needs, terminator included, for the longest line that
// a replacement text of `replacement_length` characters can make: a line of
// LINE_LIMIT characters holds at most LINE_LIMIT / 5 markers.
std::size_t output_line_size(std::size_t replacement_length);

// Builds `output` from `source` with every occurrence of `marker` replaced by
// `replacement`, left to right, never overlapping; the replacement is never
// searched again. `output` must hold output_line_size() characters. Gives
// the length of the text built.
std::size_t substitute_marker(char* output,
                              const char* source,
                              const char* marker_text,
                              const char* replacement);

// Writes the `length` characters of `text` to `file`, as bytes: never used
// as a format, nothing added. An empty text writes nothing.
void write_output_line(const char* text, std::size_t length, platform::TextWriter& file);

}  // namespace tarvold

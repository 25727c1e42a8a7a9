#pragma once

#include <cstddef>
#include <cstring>

#include "platform/text_writer.hpp"
#include "run_state/limits.hpp"

namespace tarvold {

// The marker that text lines carry in place of the base path; matched with
// regard to case.
constexpr const char* marker = "%%APP";
constexpr std::size_t MARKER_LENGTH = 5;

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

// The marker rule, the one copy of it that every path follows: walks the
// `length` bytes of `text`, finding each occurrence of the `marker_length`
// bytes of `marker_text` from left to right, byte for byte, the search
// resuming behind the occurrence just found (so occurrences never overlap).
// Hands each stretch of text between occurrences, in order, to
// copy(start, length) (empty stretches too), and each occurrence to
// replace(). What replace() puts out is never searched.
template <typename Copy, typename Replace>
void
walk_markers(const char* text,
             std::size_t length,
             const char* marker_text,
             std::size_t marker_length,
             Copy&& copy,
             Replace&& replace)
{
    const char* reading = text;
    const char* const end = text + length;
    const char* candidate = reading;
    while (marker_length != 0 && static_cast<std::size_t>(end - candidate) >= marker_length) {
        const void* first =
            std::memchr(candidate, marker_text[0], static_cast<std::size_t>(end - candidate));
        if (first == nullptr) {
            break;
        }
        candidate = static_cast<const char*>(first);
        if (static_cast<std::size_t>(end - candidate) < marker_length) {
            break;
        }
        if (std::memcmp(candidate, marker_text, marker_length) != 0) {
            ++candidate;
            continue;
        }
        copy(reading, static_cast<std::size_t>(candidate - reading));
        replace();
        reading = candidate + marker_length;
        candidate = reading;
    }
    copy(reading, static_cast<std::size_t>(end - reading));
}

// Builds `output` from `source` with every occurrence of `marker` replaced by
// `replacement`, by walk_markers. `output` must hold output_line_size()
// characters. Gives the length of the text built.
std::size_t substitute_marker(char* output,
                              const char* source,
                              const char* marker_text,
                              const char* replacement);

// Writes the `length` characters of `text` to `file`, as bytes: never used
// as a format, nothing added. An empty text writes nothing.
void write_output_line(const char* text, std::size_t length, platform::TextWriter& file);

}  // namespace tarvold

#pragma once

#include <cstddef>

#include "platform/text_reader.hpp"
#include "platform/text_writer.hpp"

namespace tarvold::platform {

// What take_plain_lines looks for, and what it writes in place of a marker.
struct PlainLineRules {
    std::size_t limit;   // most characters of a line, its line end included
    char stop;           // a byte that makes a line need a closer look
    const char* marker;  // a text written as `replacement` wherever it stands
    std::size_t marker_length;
    const char* replacement;
    std::size_t replacement_length;
};

// Takes, from where `reader` stands, the whole lines that need nothing but
// copying, many at a time: each ends in LF or CR LF within the block read,
// fits `rules.limit` characters with its line end, and holds no other CR, no
// Ctrl-Z, no NUL and no `rules.stop`. Writes them to `writer` through the
// text-mode translation, every marker (left to right, never overlapping)
// written as the replacement, or drops them when `writer` is null. Stops
// before the first line of any other kind, which read_text_line then gives.
// Gives the number of lines taken.
std::size_t take_plain_lines(TextReader& reader, TextWriter* writer, const PlainLineRules& rules);

// How take_plain_lines looks at the bytes: one at a time, or sixteen or
// thirty-two at a time where the processor allows. It takes the widest.
enum class PlainLook { BYTES, SIXTEEN, THIRTY_TWO };

bool plain_look_available(PlainLook look);

// take_plain_lines with the look given, one that is available: the tests
// try every one.
std::size_t take_plain_lines_with(PlainLook look,
                                  TextReader& reader,
                                  TextWriter* writer,
                                  const PlainLineRules& rules);

}  // namespace tarvold::platform

#pragma once

#include <cstddef>

#include "platform/text_reader.hpp"
#include "platform/text_writer.hpp"

namespace tarvold::platform {

// Takes, from where `reader` stands, the whole lines that need nothing but
// copying, many at a time: each ends in LF or CR LF within the block read,
// fits `limit` characters with its line end, and holds no other CR, no
// Ctrl-Z, no NUL, and neither `stop_a` nor `stop_b`. Writes them to `writer`
// through the text-mode translation, or drops them when `writer` is null.
// Stops before the first line of any other kind, which read_text_line then
// gives. Gives the number of lines taken.
std::size_t take_plain_lines(
    TextReader& reader, TextWriter* writer, std::size_t limit, char stop_a, char stop_b);

}  // namespace tarvold::platform

#pragma once

#include <cstdint>

#include "platform/text_reader.hpp"

namespace tarvold {

// Reads the template in `reader` (opened on `name`) as a run would, writing
// nothing, and prints a line "NAME:LINE: warning: TEXT" for each trap of the
// format that it meets, LINE counted as an editor counts lines (the pieces
// of a long line share its number): a directive text after other text or
// followed by letters or digits, two directive texts on one line, $BEGIN
// with more than one blank or a tab, an illegal "$BEGIN ." line, a line
// longer than 254 characters (and a marker or directive text that its
// pieces cut or hold), an output file begun a second time, a marker in
// another letter case, a Ctrl-Z before the end of the file, a NUL inside a
// line, an $END without an open segment, a named $BEGIN while a segment is
// open, and a template without a directive. Then prints the number of
// warnings, which it gives.
std::uint64_t check_template(platform::TextReader& reader, const char* name);

}  // namespace tarvold

#pragma once

#include <cstddef>

// A text the user typed, as an error quotes it: on one line, so that the
// error stays one line, and short enough to read.
namespace tarvold::text {

// Bytes of a typed text that an error quotes before it cuts the rest to
// "...".
constexpr std::size_t QUOTED_TEXT_LIMIT = 200;

// Copies `typed` into `quoted` (`size` bytes, the terminator among them)
// with each CR written \r and each LF \n, and what passes QUOTED_TEXT_LIMIT
// bytes of it, or the room, written "...".
inline void
quote_typed_text(const char* typed, char* quoted, std::size_t size)
{
    if (size == 0) {
        return;
    }
    constexpr char CUT[] = "...";
    const std::size_t room = size - 1 < QUOTED_TEXT_LIMIT + 3 ? size - 1 : QUOTED_TEXT_LIMIT + 3;
    std::size_t used = 0;
    std::size_t taken = 0;
    for (; typed[taken] != '\0'; ++taken) {
        const char c = typed[taken];
        const bool line_end = c == '\r' || c == '\n';
        if (taken == QUOTED_TEXT_LIMIT || used + (line_end ? 2 : 1) + 3 > room) {
            break;
        }
        if (line_end) {
            quoted[used++] = '\\';
            quoted[used++] = c == '\r' ? 'r' : 'n';
        } else {
            quoted[used++] = c;
        }
    }
    if (typed[taken] != '\0') {
        for (std::size_t i = 0; i < 3 && used < room; ++i) {
            quoted[used++] = CUT[i];
        }
    }
    quoted[used] = '\0';
}

}  // namespace tarvold::text

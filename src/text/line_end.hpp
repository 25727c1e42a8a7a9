#pragma once

#include <cstddef>

// Where a line's text ends: every reading takes an LF and a CR followed by
// an LF as one line end, as DOS's text mode reads them, and a CR alone as a
// byte of the line. The writing stores each line end as CR LF
// (platform/text_writer).
namespace tarvold::text {

// The length of the text of the `length` bytes at `line`, less the line
// end they end with, if any.
constexpr std::size_t
line_text_length(const char* line, std::size_t length)
{
    if (length > 0 && line[length - 1] == '\n') {
        --length;
        if (length > 0 && line[length - 1] == '\r') {
            --length;
        }
    }
    return length;
}

}  // namespace tarvold::text

#include "template/line_output.hpp"

#include <cstring>

#include "run_state/run_state.hpp"

namespace tarvold {

std::size_t
output_line_size(std::size_t replacement_length)
{
    const std::size_t most_markers = LINE_LIMIT / MARKER_LENGTH;
    const std::size_t growth =
        replacement_length > MARKER_LENGTH ? replacement_length - MARKER_LENGTH : 0;
    return LINE_LIMIT + most_markers * growth + 1;
}

std::size_t
substitute_marker(char* output,
                  const char* source,
                  const char* marker_text,
                  const char* replacement)
{
    char* const output_start = output;
    const std::size_t marker_length = std::strlen(marker_text);
    const std::size_t replacement_length = std::strlen(replacement);
    const char* reading = source;
    while (*reading != '\0') {
        const char* found = std::strstr(reading, marker_text);
        if (found == nullptr) {
            const std::size_t rest = std::strlen(reading);
            std::memcpy(output, reading, rest);
            output += rest;
            break;
        }
        const auto before = static_cast<std::size_t>(found - reading);
        std::memcpy(output, reading, before);
        output += before;
        std::memcpy(output, replacement, replacement_length);
        output += replacement_length;
        reading = found + marker_length;
    }
    *output = '\0';
    return static_cast<std::size_t>(output - output_start);
}

void
write_output_line(const char* text, std::size_t length, platform::TextWriter& file)
{
    platform::write_text(file, text, length);
}

}  // namespace tarvold

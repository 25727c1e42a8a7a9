/*
 * Builds a text line with %%APP replaced and passes finished lines to the text writer.
 */
#include "template/line_output.hpp"

#include <cstring>

#include "run_state/run_state.hpp"

namespace tarvold {
// output_line holds the longest line of any base path, its derived names
// (at most one character longer) included.
static_assert(OUTPUT_LINE_SIZE == output_line_size(ARGUMENT_LIMIT + 1),
              "output_line is sized by the marker rule");

std::size_t
substitute_marker(char* output, const char* source, const char* replacement)
{
    // Both callbacks advance this one pointer, so stretches and replacements land in the order
    // walk_markers meets them.
    char* writing = output;
    const std::size_t replacement_length = std::strlen(replacement);
    // A count of 1 limits the walk to markers[0], so %%BASE and the other derived markers are
    // copied as text, and the callback can ignore its index.
    walk_markers(
        source,
        std::strlen(source),
        1,
        [&writing](const char* text, std::size_t length) {
            std::memcpy(writing, text, length);
            writing += length;
        },
        [&writing, replacement, replacement_length](std::size_t) {
            std::memcpy(writing, replacement, replacement_length);
            writing += replacement_length;
        });
    *writing = '\0';
    // The terminator is not counted: "x%%APPy" with "ab" gives 4.
    return static_cast<std::size_t>(writing - output);
}

void
write_output_line(const char* text, std::size_t length, platform::TextWriter& file)
{
    platform::write_text(file, text, length);
}

}  // namespace tarvold

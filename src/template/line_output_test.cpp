/*
 * Checks substitute_marker through its results: text it has put in is not searched again, and a
 * buffer of output_line_size bytes is just enough for a line made of markers alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run_state/limits.hpp"
#include "template/line_output.hpp"

namespace tarvold {
namespace {

std::string
substituted(const std::string& line, const std::string& replacement)
{
    std::vector<char> output(output_line_size(replacement.size()));
    substitute_marker(output.data(), line.c_str(), replacement.c_str());
    return output.data();
}

TEST(MarkerSubstitution, ReplacementIsNeverSearchedAgain)
{
    EXPECT_EQ(substituted("%%APP and %%APP", "%%APP%%APP"), "%%APP%%APP and %%APP%%APP");
    // The marker at offset 3 becomes %%A; with the PP left behind it, that spells a new %%APP,
    // which must stay.
    EXPECT_EQ(substituted("%%A%%APPPP", "%%A"), "%%A%%APP");
    EXPECT_EQ(substituted("", "x"), "");
}

TEST(MarkerSubstitution, LongestLineFillsItsBufferExactly)
{
    // 51 markers in one line of 255 characters, with the longest base path.
    const std::string replacement(ARGUMENT_LIMIT, 'r');
    std::string line;
    for (std::size_t i = 0; i < LINE_LIMIT / MARKER_LENGTH; ++i) {
        line += marker;
    }
    ASSERT_EQ(line.size(), LINE_LIMIT);
    const std::size_t size = output_line_size(replacement.size());
    // One byte more than the computed size: its '#' survives only if the terminating NUL lands at
    // size - 1 at the latest.
    std::vector<char> output(size + 1, '#');
    substitute_marker(output.data(), line.c_str(), replacement.c_str());
    EXPECT_EQ(std::string(output.data()).size(), size - 1);
    EXPECT_EQ(output[size], '#');  // nothing stored past the buffer
}

}  // namespace
}  // namespace tarvold

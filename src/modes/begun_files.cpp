#include "modes/begun_files.hpp"

#include <cstring>

#include "run_state/limits.hpp"
#include "template/segment_table.hpp"

namespace tarvold {
namespace {

// The output files that a check has seen begun, each known by the code of
// its extension, with the line that began it first, or 0. The table is
// cleared only after a check that noted a file: a run leaves it untouched
// and out of its memory.
constexpr std::size_t EXTENSION_CODES = 37 * 37 * 37;
struct BegunFiles {
    std::uint64_t first_line[EXTENSION_CODES];
    bool any = false;
};
BegunFiles begun_files;

// A blank, A to Z and 0 to 9 in each of the three places after the dot.
constexpr std::size_t PLACE_VALUES = 37;
constexpr std::size_t CODES = PLACE_VALUES * PLACE_VALUES * PLACE_VALUES;
static_assert(CODES == EXTENSION_CODES, "the table holds a line for every code");

std::size_t
place_value(char c)
{
    if (c >= 'A' && c <= 'Z') {
        return static_cast<std::size_t>(c - 'A') + 1;
    }
    if (c >= '0' && c <= '9') {
        return static_cast<std::size_t>(c - '0') + 27;
    }
    // Other characters count as a blank.
    return 0;
}

}  // namespace

void
forget_begun_files()
{
    if (begun_files.any) {
        std::memset(begun_files.first_line, 0, sizeof begun_files.first_line);
        begun_files.any = false;
    }
}

std::size_t
extension_code(const char* output_name)
{
    const std::size_t length = std::strlen(output_name);
    if (length < EXTENSION_WIDTH) {
        return 0;
    }
    const char* extension = output_name + length - EXTENSION_WIDTH;
    std::size_t code = 0;
    for (std::size_t i = 1; i < EXTENSION_WIDTH; ++i) {
        // ".RC " gives (18 * 37 + 3) * 37 + 0 = 24753.
        code = code * PLACE_VALUES + place_value(extension[i]);
    }
    return code;
}

std::uint64_t
first_begun_line(std::size_t code)
{
    return begun_files.first_line[code % CODES];
}

void
note_begun_file(std::size_t code, std::uint64_t line)
{
    // 0 means not begun, so lines must count from 1.
    if (begun_files.first_line[code % CODES] == 0) {
        begun_files.first_line[code % CODES] = line;
        begun_files.any = true;
    }
}

}  // namespace tarvold

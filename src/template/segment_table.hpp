#pragma once

#include <cstddef>

#include "run_state/run_state.hpp"

namespace tarvold {

constexpr std::size_t DIRECTIVE_LIMIT = 16;  // characters of a directive text
constexpr char DIRECTIVE_START = '$';        // the first character of every directive text
constexpr std::size_t EXTENSION_WIDTH = 4;   // a dot and three characters, blank-padded
// An output name is the base path followed by an extension.
constexpr std::size_t OUTPUT_NAME_LIMIT = ARGUMENT_LIMIT + EXTENSION_WIDTH;

// One row of the segment table: a directive, the extension of its output
// files and the name of its output file.
struct SegmentEntry {
    char directive[DIRECTIVE_LIMIT + 1];  // upper case; constant
    char extension[EXTENSION_WIDTH + 1];  // padded to four characters; empty for $END; constant
    char output_name[OUTPUT_NAME_LIMIT +
                     1];  // upper-cased base path and extension; build_output_names
};

// Row indices; rows are tried in this order, so "$BEGIN ." comes first.
enum SegmentIndex : int {
    SEG_USER,
    SEG_C,
    SEG_HDR,
    SEG_DEF,
    SEG_MAK,
    SEG_RC,
    SEG_END,
    SEGMENT_COUNT
};

extern SegmentEntry segment_table[SEGMENT_COUNT];

// Fills the output_name of every row from replacement_text: the base path
// upper-cased, then the row's extension in full, padding blanks included.
void build_output_names();

// Copies `text` into `upper` with the letters a to z changed to A to Z and
// every other byte kept. `upper` must hold as many characters as `text`.
// Gives the number of characters copied.
std::size_t upper_case_copy(char* upper, const char* text);

}  // namespace tarvold

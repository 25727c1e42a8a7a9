#pragma once

#include <cstddef>

#include "run_state/run_state.hpp"

namespace tarvold {

constexpr std::size_t DIRECTIVE_LIMIT = 16;  // characters of a directive text
constexpr char DIRECTIVE_START = '$';        // the first character of every directive text

// One row of the segment table: a directive and the extension of its output
// files. The name of each row's output file is the run's (output_names).
struct SegmentEntry {
    char directive[DIRECTIVE_LIMIT + 1];  // upper case
    char extension[EXTENSION_WIDTH + 1];  // padded to four characters; empty for $END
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

static_assert(SEGMENT_COUNT == SEGMENT_ROWS, "the run holds an output name for every row");

extern const SegmentEntry segment_table[SEGMENT_COUNT];

// Fills the output name of every row from replacement_text: the base path
// upper-cased, then the row's extension in full, padding blanks included.
void build_output_names();

}  // namespace tarvold

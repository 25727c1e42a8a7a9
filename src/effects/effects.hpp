#pragma once

#include <cstddef>

#include "platform/file_probe.hpp"

// The one seam between what a run decides and what it does to the world.
// The set-up, the line loop and the segment switching call the effects of
// run_effects and know no mode; each mode (modes/) is one table of them:
// the run makes the files, the dry run asks the run's questions of the
// file system and of what its own earlier steps made and changes nothing,
// the check warns of the template's traps and makes no file, and the
// comparison of a made skeleton reads the files that exist in place of
// writing them.
namespace tarvold {

// What opening a segment's output file comes to.
enum class OutputOutcome {
    OPENED,   // a run opened the file: created or emptied
    CREATED,  // a dry run would create it; a check takes every file as new
    EMPTIED,  // a dry run would empty it
    KEPT,     // --no-clobber: it exists and is kept, not opened
    FAILED,   // it could not be (or would not be) opened
    // Refused, and left as it is (refused_name names the other):
    IS_TEMPLATE,     // it is the template data file
    IS_EARLIER,      // it is an earlier output of this run, by another name
    HAS_OTHER_NAME,  // its own name is another: a short name of a longer one (Windows)
    IS_DEVICE,       // it opens as a device or a pipe, not a file (Windows, DOS)
};

// Whether `outcome` refuses the file to keep it as it is.
bool is_refusal(OutputOutcome outcome);

struct RunEffects {
    // The set-up: the probe of base_path's directory, and the one
    // directory that it may make, told as it is tried and once made.
    platform::OpenOutcome (*open_existing)(const char* name);
    bool (*probe_new_file)(const char* name);
    bool (*create_directory)(const char* name);
    void (*directory_attempted)(const char* name);
    void (*directory_made)(const char* name);

    // The output of segment_table row `row`, named `file_name`, opened as
    // the open segment's file; whether it is open; the `length` bytes of a
    // line with its markers replaced, written to it; the file closed,
    // giving false when a write to it or the close failed.
    OutputOutcome (*open_output)(int row, const char* file_name);
    bool (*output_open)();
    void (*write_line)(const char* text, std::size_t length);
    bool (*close_output)();
    // Whether the fast path may take the lines that follow now.
    bool (*takes_plain_lines)();

    // What the run tells of its segments: the one of `row` opened with
    // `outcome`; the one of `row` closed by a directive of `by_row` (SEG_END
    // also for the end of the template), `written` unless a write failed,
    // `kept` when --no-clobber kept its file; a $BEGIN whose extension is
    // too long; an $END with no segment open.
    void (*segment_opened)(int row, OutputOutcome outcome);
    void (*segment_closed)(int row, int by_row, bool written, bool kept);
    void (*illegal_directive)();
    void (*end_without_begin)();

    // Each line (of segment_table row `row`, or SEGMENT_COUNT for a text
    // line) before it is handled, `open` telling whether a segment is open,
    // and after; whether the reading stops before the template's end.
    void (*line_seen)(int row, bool open);
    void (*line_done)();
    bool (*stopped)();

    // The template's values fixed, at its first directive (values.hpp); a
    // $VALUE line that cannot be taken, and why: a run stops there
    // (template_values.failed), a check warns and reads on.
    void (*values_fixed)();
    void (*value_line_fault)(const char* why);
};

}  // namespace tarvold

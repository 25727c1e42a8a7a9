#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/file_probe.hpp"

// What the run does to the file system at each of its effects, by run_mode:
// a run does it, a dry run predicts it without changing anything (it asks
// the run's questions of existing files, and touches nothing),
// a check makes no file at all. The reading of the template and the
// switching of segments are the same in all three; only these differ.
namespace tarvold {

// The probe of base_path's directory and the one directory the set-up may
// make. A dry run that would make the directory notes it in
// directory_predicted.
platform::OpenOutcome effect_open_existing(const char* name);
bool effect_probe_new_file(const char* name);
bool effect_create_directory(const char* name);

enum class OutputOutcome {
    OPENED,   // a run opened the file: created or emptied
    CREATED,  // a dry run would create it; a check takes every file as new
    EMPTIED,  // a dry run would empty it
    KEPT,     // --no-clobber: it exists and is kept, not opened
    FAILED,   // it could not be (or would not be) opened
    // Refused, and left as it is (effect_refused_name names the other):
    IS_TEMPLATE,     // it is the template data file
    IS_EARLIER,      // it is an earlier output of this run, by another name
    HAS_OTHER_NAME,  // its own name is another: a short name of a longer one (Windows)
    IS_DEVICE,       // it opens as a device or a pipe, not a file (Windows, DOS)
};

// Whether `outcome` refuses the file to keep it as it is.
bool is_refusal(OutputOutcome outcome);

// The other name of the last refusal: the template's, the earlier
// output's, or the file's own name.
const char* effect_refused_name();

// Opens the output file `file_name` for the segment that begins, making it
// the open output. `made_by_the_run`: a dry run would have made the file
// earlier, so it exists by now. With no_clobber an existing file is kept.
OutputOutcome effect_open_output(const char* file_name, bool made_by_the_run);

// Whether an output file is open (or predicted open).
bool effect_output_open();

// What a dry run, a check or a VERIFY run does in place of writing the
// `length` bytes of `text` to the open output: a dry run counts the lines
// the file would hold (segment_line_ends, segment_line_open); a VERIFY run
// compares them with the existing file, read as text; a check does nothing.
// A run writes with write_output_line.
void effect_predict_line(const char* text, std::size_t length);

// Closes the open output. Gives false when a write to it, or the close,
// failed.
bool effect_close_output();

}  // namespace tarvold

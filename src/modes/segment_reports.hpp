#pragma once

#include "effects/effects.hpp"

// What a run and a dry run tell of the segments on the console, and the
// failures that make their exit status 1. A check and a made skeleton's
// comparison tell none of it.
namespace tarvold {

// The segment of `row` opened with `outcome`: "Opening file : NAME   ",
// with the error of a failure or a refusal after it; a kept file is told
// alone, as a dry run's prediction when `predicted`.
void report_segment_opened(int row, OutputOutcome outcome, bool predicted);

// Why the output of `row` was not opened: a failure to make it, or a
// refusal; its message ends `line_pending`, the "Opening file" line. The
// run's exit status is then 1.
void report_output_refused(int row, OutputOutcome outcome, bool line_pending);

// The segment of `row` closed by a directive of `by_row` (SEG_END for an
// $END and for the end of the template), with the error of a failed write.
void report_segment_closed(int row, int by_row, bool written, bool kept);

// The directory `name` tried, made, or in a dry run that would be made.
void report_directory_attempted(const char* name);
void report_directory_made(const char* name);
void report_directory_predicted(const char* name);

void report_illegal_directive();
void report_end_without_begin();

// A $VALUE line that cannot be taken: its error line, and the run stops.
void report_value_line_fault(const char* why);

// The length of the output name `name` without its padding blanks, for the
// messages that name a file in the middle of a sentence.
int trimmed_length(const char* name);

}  // namespace tarvold

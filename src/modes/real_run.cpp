#include "modes/current_output.hpp"
#include "modes/modes.hpp"
#include "modes/segment_reports.hpp"
#include "platform/file_probe.hpp"

// The run: makes base_path's directory and the output files, and writes
// their lines, through the door in use.
namespace tarvold {
namespace {

OutputOutcome
open_output(int, const char* file_name)
{
    platform::OutputOpening opening;
    return open_current_output(file_name, opening);
}

void
segment_opened(int row, OutputOutcome outcome)
{
    report_segment_opened(row, outcome, false);
}

}  // namespace

const RunEffects real_run = {
    platform::open_existing_file,
    platform::probe_new_file,
    platform::create_directory,
    report_directory_attempted,
    report_directory_made,
    open_output,
    current_output_open,
    write_to_current_output,
    close_current_output,
    takes_every_plain_line,
    segment_opened,
    report_segment_closed,
    report_illegal_directive,
    report_end_without_begin,
    see_nothing,
    do_nothing,
    never_stops,
    do_nothing,
    report_value_line_fault,
};

}  // namespace tarvold

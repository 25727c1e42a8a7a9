#include "messages/messages.hpp"
#include "modes/current_output.hpp"
#include "modes/modes.hpp"
#include "modes/output_identities.hpp"
#include "modes/segment_reports.hpp"
#include "platform/file_probe.hpp"
#include "platform/text_writer.hpp"
#include "run_state/run_state.hpp"

// The run: makes base_path's directory and the output files, and writes
// their lines.
namespace tarvold {
namespace {

// Opens the output, and empties it only once it is known to be no file
// that the run must keep: the template, or an earlier output.
OutputOutcome
open_output(int, const char* file_name)
{
    static platform::OutputOpening opening;
    if (!platform::open_text_output_unemptied(current_output, file_name, no_clobber, opening)) {
        return failed_opening(opening);
    }
    const OutputOutcome outcome = judge_output(opening, file_name, OutputOutcome::OPENED);
    if (outcome != OutputOutcome::OPENED) {
        platform::close_text_output(current_output);
        return outcome;
    }
    return platform::empty_text_output(current_output) ? OutputOutcome::OPENED
                                                       : OutputOutcome::FAILED;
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

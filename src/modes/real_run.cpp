#include "messages/messages.hpp"
#include "modes/modes.hpp"
#include "modes/output_identities.hpp"
#include "modes/segment_reports.hpp"
#include "platform/file_probe.hpp"
#include "platform/text_writer.hpp"
#include "run_state/run_state.hpp"
#include "template/line_output.hpp"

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

bool
output_open()
{
    return platform::is_open(current_output);
}

void
write_line(const char* text, std::size_t length)
{
    write_output_line(text, length, current_output);
}

bool
close_output()
{
    return platform::close_text_output(current_output);
}

// Every line the run copies may go through the fast path.
bool
takes_plain_lines()
{
    return true;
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
    output_open,
    write_line,
    close_output,
    takes_plain_lines,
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

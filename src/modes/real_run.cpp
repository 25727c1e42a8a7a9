#include "modes/current_output.hpp"
#include "modes/made_outputs.hpp"
#include "modes/modes.hpp"
#include "modes/segment_reports.hpp"
#include "platform/file_probe.hpp"
#include "platform/host_kind.hpp"
#include "run_state/run_state.hpp"

// The run: makes base_path's directory and the output files, and writes
// their lines, through the door in use.
namespace tarvold {
namespace {

OutputOutcome
open_output(int, const char* file_name)
{
    platform::OutputOpening opening;
    const OutputOutcome outcome = open_current_output(file_name, opening);
    // A template that asks for the derived names leaves a record of its
    // files' digests, seen as their bytes are written.
    if constexpr (!platform::ON_DOS) {
        if (outcome == OutputOutcome::OPENED && markers_asked) {
            watch_output(current_output, file_name);
        }
    }
    return outcome;
}

bool
close_output()
{
    const bool closed = close_current_output();
    if constexpr (!platform::ON_DOS) {
        end_output_watch(closed);
    }
    return closed;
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
    close_output,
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

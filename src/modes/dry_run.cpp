#include "messages/messages.hpp"
#include "modes/current_output.hpp"
#include "modes/modes.hpp"
#include "modes/predicted_disk.hpp"
#include "modes/segment_reports.hpp"
#include "platform/console.hpp"
#include "platform/file_probe.hpp"
#include "run_state/run_state.hpp"
#include "template/values.hpp"
#include "values/given_values.hpp"

// The dry run: the run itself, on the predicting door (predicted_disk), so
// that every question the run asks of the file system is asked the same
// way and answered without changing anything, and what its own earlier
// steps would have made is known. It tells each segment's file with the
// lines it would hold.
namespace tarvold {
namespace {

// The open segment's file, and whether it was there before the run.
platform::FileIdentity open_file;
bool open_file_existed = false;

OutputOutcome
open_output(int, const char* file_name)
{
    platform::OutputOpening opening;
    const OutputOutcome outcome = open_current_output(file_name, opening);
    open_file = opening.identity;
    open_file_existed = opening.outcome == platform::WriteOutcome::EMPTY;
    return outcome;
}

void
segment_opened(int row, OutputOutcome outcome)
{
    report_segment_opened(row, outcome, true);
}

// What the run would have done with the file of the segment just closed:
// the lines it would hold.
void
segment_closed(int row, int by_row, bool written, bool kept)
{
    report_segment_closed(row, by_row, written, kept);
    if (kept) {
        return;
    }
    const char* name = output_names[row];
    const std::uint64_t lines = predicted_disk().lines_of(open_file);
    platform::console_print(open_file_existed ? text::DRY_EMPTIED : text::DRY_CREATED,
                            trimmed_length(name),
                            name,
                            static_cast<unsigned long long>(lines),
                            lines == 1 ? "" : "s");
}

// The template's values, each with where it came from.
void
report_values()
{
    for (std::size_t i = 0; i < template_values.count; ++i) {
        char source[ARGUMENT_LIMIT + 32];
        describe_value_source(i, source, sizeof source);
        platform::console_print(text::DRY_VALUE, template_values.names[i], value_text(i), source);
    }
}

}  // namespace

const RunEffects dry_run = {
    platform::open_existing_file,
    platform::probe_new_file,
    platform::create_directory,
    report_directory_attempted,
    report_directory_predicted,
    open_output,
    current_output_open,
    write_to_current_output,
    close_current_output,
    takes_every_plain_line,
    segment_opened,
    segment_closed,
    report_illegal_directive,
    report_end_without_begin,
    see_nothing,
    do_nothing,
    never_stops,
    report_values,
    report_value_line_fault,
};

}  // namespace tarvold

#include <cstring>

#include "messages/messages.hpp"
#include "modes/begun_files.hpp"
#include "modes/modes.hpp"
#include "modes/output_identities.hpp"
#include "modes/segment_reports.hpp"
#include "platform/console.hpp"
#include "platform/file_probe.hpp"
#include "platform/text_writer.hpp"
#include "run_state/run_state.hpp"
#include "template/segment_table.hpp"
#include "template/values.hpp"
#include "values/given_values.hpp"

// The dry run: asks the run's questions of the file system, and of what its
// own earlier steps would have made, and changes nothing. Existing files
// are asked as the run asks them (opened for writing, not emptied, and
// closed); each segment's file is told with the lines it would hold.
namespace tarvold {
namespace {

// What opening `file_name` would come to. `made_by_the_run`: an earlier
// segment would have made the file, so it exists by then.
OutputOutcome
predict_output(const char* file_name, bool made_by_the_run)
{
    // Every output file lies in base_path's directory: in one that the dry
    // run would make, nothing exists but what the run itself would make.
    if (made_by_the_run) {
        return no_clobber ? OutputOutcome::KEPT : OutputOutcome::EMPTIED;
    }
    if (directory_predicted) {
        return platform::predict_name_fits(file_name) && platform::predict_new_folder_takes_files()
                   ? OutputOutcome::CREATED
                   : OutputOutcome::FAILED;
    }
    if (no_clobber) {
        // The exclusive open refuses whatever has the name, a link that
        // leads nowhere included: what it makes is new, and no other name.
        if (platform::name_exists(file_name)) {
            return OutputOutcome::KEPT;
        }
        return platform::predict_create_new_file(file_name) ? OutputOutcome::CREATED
                                                            : OutputOutcome::FAILED;
    }
    static platform::OutputOpening opening;
    platform::predict_output(file_name, opening);
    switch (opening.outcome) {
    case platform::WriteOutcome::CREATE:
        return judge_output(opening, file_name, OutputOutcome::CREATED);
    case platform::WriteOutcome::EMPTY:
        return judge_output(opening, file_name, OutputOutcome::EMPTIED);
    default:
        return failed_opening(opening);
    }
}

OutputOutcome
open_output(int row, const char* file_name)
{
    segment_line_ends = 0;
    segment_line_open = false;
    const std::size_t code = extension_code(output_names[row]);
    const OutputOutcome outcome = predict_output(file_name, first_begun_line(code) != 0);
    predicted_open = outcome == OutputOutcome::CREATED || outcome == OutputOutcome::EMPTIED;
    segment_existed = outcome == OutputOutcome::EMPTIED;
    if (predicted_open) {
        note_begun_file(code, line_number);
    }
    return outcome;
}

bool
output_open()
{
    return predicted_open;
}

// Counts the lines the file would hold, as an editor counts them.
void
write_line(const char* text, std::size_t length)
{
    if (length == 0) {
        return;
    }
    const char* const end = text + length;
    for (const char* at = text; (at = static_cast<const char*>(std::memchr(
                                     at, '\n', static_cast<std::size_t>(end - at)))) != nullptr;
         ++at) {
        ++segment_line_ends;
    }
    segment_line_open = end[-1] != '\n';
}

// The lines of an open file are counted one by one; those that go nowhere
// may pass through the fast path.
bool
takes_plain_lines()
{
    return !predicted_open;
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
    const std::uint64_t lines = segment_line_ends + (segment_line_open ? 1 : 0);
    platform::console_print(segment_existed ? text::DRY_EMPTIED : text::DRY_CREATED,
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
    platform::predict_open_existing_file,
    platform::predict_create_new_file,
    predict_directory,
    report_directory_attempted,
    report_directory_predicted,
    open_output,
    output_open,
    write_line,
    close_predicted_output,
    takes_plain_lines,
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

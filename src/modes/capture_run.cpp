/*
 * Collects the outputs that a run would write and compares their predicted bytes with the files on
 * disk. The run works through the capture_run table, whose open, write and close entries lead to
 * the current output; the segment hooks record refusals and failures. The list and both flags are
 * shared by the whole file, so start_capture() has to come before the run, and print_differences()
 * after it.
 */
#include "modes/capture_run.hpp"

#include <cstdint>

#include "diff/unified.hpp"
#include "messages/messages.hpp"
#include "modes/current_output.hpp"
#include "modes/modes.hpp"
#include "modes/predicted_disk.hpp"
#include "modes/progress_line.hpp"
#include "modes/segment_reports.hpp"
#include "platform/console.hpp"
#include "platform/file_probe.hpp"
#include "platform/text_writer.hpp"
#include "platform/whole_file.hpp"
#include "run_state/run_state.hpp"

namespace tarvold {
namespace {

std::vector<CapturedOutput> outputs;
bool failed = false;
bool tell = true;

// The output `file_name` begins, as the run would begin it; a file begun
// again under its own name is emptied and written again, as the run does.
OutputOutcome
open_output(int, const char* file_name)
{
    platform::OutputOpening opening;
    const OutputOutcome outcome = open_current_output(file_name, opening);
    if (outcome != OutputOutcome::OPENED) {
        return outcome;
    }
    // A file begun twice keeps its single entry and its first place, so it is compared and printed
    // once.
    for (const CapturedOutput& earlier : outputs) {
        if (earlier.name == file_name) {
            return outcome;
        }
    }
    outputs.push_back(CapturedOutput{file_name, opening.identity});
    return outcome;
}

// A file that the run would fail to make, or refuse, is told as the run
// tells it: with no line of its own open before.
void
segment_opened(int row, OutputOutcome outcome)
{
    if (outcome == OutputOutcome::FAILED || is_refusal(outcome)) {
        if (tell) {
            report_output_refused(row, outcome, false);
        }
        failed = true;
    }
}

void
segment_closed(int row, int, bool written, bool kept)
{
    // A file kept under --no-clobber is not written either, so only a segment with neither flag
    // set counts as failed.
    if (!written && !kept) {
        if (tell) {
            platform::console_print(text::CANNOT_WRITE_OUTPUT, output_names[row]);
        }
        failed = true;
    }
}

}  // namespace

// The entries match the members of RunEffects by position. Several have the same function, so a
// shifted line can compile and still attach a hook to the wrong event.
const RunEffects capture_run = {
    platform::open_existing_file,
    platform::probe_new_file,
    platform::create_directory,
    tell_nothing,
    tell_nothing,
    open_output,
    current_output_open,
    write_to_current_output,
    close_current_output,
    takes_every_plain_line,
    segment_opened,
    segment_closed,
    do_nothing,
    do_nothing,
    see_nothing,
    do_nothing,
    never_stops,
    do_nothing,
    report_value_line_fault,
};

void
start_capture(bool tell_refusals)
{
    outputs.clear();
    failed = false;
    tell = tell_refusals;
}

void
report_unreadable(const char* name, platform::ReadOutcome read)
{
    platform::console_print(read == platform::ReadOutcome::NOT_REGULAR
                                ? text::NOT_REGULAR_PROGRAM_FILE
                                : text::DIFF_CANNOT_READ,
                            name);
}

const std::vector<CapturedOutput>&
captured_outputs()
{
    return outputs;
}

bool
capture_failed()
{
    return failed;
}

void
print_patch_block(const std::string& patch, void*)
{
    // Ends the progress display first, so that the patch does not run on behind it.
    end_progress();
    platform::write_stored_text(platform::console(), patch.data(), patch.size());
}

int
print_differences()
{
    bool changed = false;
    // A failure noted during the run counts even when every file compared is the same.
    bool trouble = failed;
    std::string before;
    std::string patch;
    for (const CapturedOutput& output : outputs) {
        const char* name = output.name.c_str();
        const std::string* after = predicted_disk().bytes_of(output.identity);
        // No bytes are predicted for this identity, so there is nothing to compare; this is not
        // counted as trouble.
        if (after == nullptr) {
            continue;
        }
        const platform::ReadOutcome read = platform::read_whole_file(name, before, UINT64_MAX);
        // A missing file is no trouble: unified_diff() is told by its second argument that there
        // was no file before.
        if (read != platform::ReadOutcome::READ && read != platform::ReadOutcome::MISSING) {
            report_unreadable(name, read);
            trouble = true;
            continue;
        }
        patch.clear();
        begin_progress(text::PROGRESS_COMPARING, name);
        const Difference difference = unified_diff(before,
                                                   read == platform::ReadOutcome::READ,
                                                   *after,
                                                   name,
                                                   patch,
                                                   PatchSink{print_patch_block, nullptr});
        end_progress();
        switch (difference) {
        case Difference::SAME:
            break;
        case Difference::LINE_ENDS:
            platform::console_print(text::DIFF_LINE_ENDS, name);
            changed = true;
            break;
        case Difference::LINES:
            platform::write_stored_text(platform::console(), patch.data(), patch.size());
            changed = true;
            break;
        }
    }
    // Trouble outranks a difference, as with diff: one changed and one unreadable file give 2,
    // changes alone 1, neither 0.
    return trouble ? 2 : (changed ? 1 : 0);
}

}  // namespace tarvold

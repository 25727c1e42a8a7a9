#include "modes/diff_run.hpp"

#include <cstdio>
#include <string>

#include "diff/unified.hpp"
#include "messages/messages.hpp"
#include "modes/current_output.hpp"
#include "modes/modes.hpp"
#include "modes/segment_reports.hpp"
#include "platform/console.hpp"
#include "platform/file_probe.hpp"
#include "platform/text_writer.hpp"
#include "platform/whole_file.hpp"
#include "run_state/run_state.hpp"

// --diff: the run's reading and switching of segments, with each output
// file's bytes kept in a scratch file of its own, through the same writer
// (and fast path) as the run's, so that they are the bytes the run would
// write. Nothing is made: the set-up is the dry run's, and it tells
// nothing but errors.
namespace tarvold {
namespace {

// The output `file_name` begins: a file begun again under its own name is
// emptied and written again, as the run does.
OutputOutcome
open_output(int, const char* file_name)
{
    DiffOutput* output = nullptr;
    for (DiffOutput& earlier : diff.outputs) {
        if (earlier.name == file_name) {
            output = &earlier;
        }
    }
    if (output == nullptr) {
        diff.outputs.push_back(DiffOutput{file_name, nullptr});
        output = &diff.outputs.back();
    }
    if (output->scratch != nullptr) {
        std::fclose(output->scratch);
    }
    output->scratch = platform::open_scratch_stream();
    if (output->scratch == nullptr ||
        !platform::open_text_output_scratch(current_output, output->scratch)) {
        platform::console_print(text::DIFF_CANNOT_COMPARE, file_name);
        diff.trouble = true;
        return OutputOutcome::FAILED;
    }
    return OutputOutcome::CREATED;
}

void
segment_opened(int, OutputOutcome)
{
}

void
segment_closed(int, int, bool written, bool)
{
    if (!written) {
        diff.trouble = true;
    }
}

}  // namespace

const RunEffects diff_run = {
    platform::predict_open_existing_file,
    platform::predict_create_new_file,
    predict_directory,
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

int
print_differences()
{
    bool changed = false;
    std::string after;
    std::string before;
    std::string patch;
    for (const DiffOutput& output : diff.outputs) {
        const char* name = output.name.c_str();
        if (output.scratch == nullptr || !platform::read_whole_stream(output.scratch, after)) {
            continue;
        }
        const bool exists = platform::name_exists(name);
        if (exists && !platform::read_whole_file(name, before)) {
            platform::console_print(text::DIFF_CANNOT_READ, name);
            diff.trouble = true;
            continue;
        }
        if (!exists) {
            before.clear();
        }
        if (!exists && after.empty()) {
            platform::console_print(text::DIFF_EMPTY_FILE, name);
            changed = true;
            continue;
        }
        patch.clear();
        switch (unified_diff(before, exists, after, output.name, patch)) {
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
    return diff.trouble ? 2 : (changed ? 1 : 0);
}

}  // namespace tarvold

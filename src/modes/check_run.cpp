#include "modes/begun_files.hpp"
#include "modes/modes.hpp"
#include "modes/template_check.hpp"
#include "platform/file_probe.hpp"
#include "run_state/run_state.hpp"
#include "template/segment_table.hpp"

// The check: the run's reading and switching of segments, with the
// template's traps told as warnings (template_check) in place of its
// messages, and no file made, read or asked about. Every file is taken as
// new, and one begun a second time is warned of.
namespace tarvold {
namespace {

// The line that began the open segment, and whether one is open: the
// check takes each segment's file to be open, as new.
std::uint64_t segment_begun_line = 0;
bool segment_file_open = false;

OutputOutcome
open_output(int row, const char*)
{
    const std::size_t code = extension_code(output_names[row]);
    const std::uint64_t first = first_begun_line(code);
    if (first != 0) {
        check_begun_again(row, first);
    }
    note_begun_file(code, check_line_number());
    segment_file_open = true;
    return OutputOutcome::CREATED;
}

bool
output_open()
{
    return segment_file_open;
}

void
write_line(const char*, std::size_t)
{
}

bool
close_output()
{
    segment_file_open = false;
    return true;
}

// The check looks at every line.
bool
takes_plain_lines()
{
    return false;
}

void
segment_opened(int, OutputOutcome)
{
    segment_begun_line = check_line_number();
}

void
segment_closed(int, int by_row, bool, bool)
{
    if (by_row != SEG_END) {
        check_begin_while_open(by_row, segment_begun_line);
    }
}

}  // namespace

const RunEffects check_run = {
    platform::predict_open_existing_file,
    platform::predict_create_new_file,
    platform::predict_create_directory,
    tell_nothing,
    tell_nothing,
    open_output,
    output_open,
    write_line,
    close_output,
    takes_plain_lines,
    segment_opened,
    segment_closed,
    check_illegal_directive,
    check_end_without_begin,
    check_line,
    check_line_done,
    check_stopped,
    do_nothing,
    check_value_line_fault,
};

}  // namespace tarvold

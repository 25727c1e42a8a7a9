/*
 * Drives the one shared writer, current_output, through a segment: open without emptying, judge
 * the file by its identity, empty it, then write lines and close.
 */
#include "modes/current_output.hpp"

#include "modes/output_identities.hpp"
#include "platform/text_writer.hpp"
#include "run_state/run_state.hpp"
#include "template/line_output.hpp"

namespace tarvold {

OutputOutcome
open_current_output(const char* file_name, platform::OutputOpening& opening)
{
    if (!platform::open_text_output_unemptied(current_output, file_name, opening)) {
        return failed_opening(opening);
    }
    const OutputOutcome outcome = judge_output(opening, file_name, OutputOutcome::OPENED);
    // judge_output hands back its third argument when the file may be written, so any other value
    // is a refusal; the file is closed before the emptying step, its bytes still there.
    if (outcome != OutputOutcome::OPENED) {
        platform::close_text_output(current_output);
        return outcome;
    }
    return platform::empty_text_output(current_output) ? OutputOutcome::OPENED
                                                       : OutputOutcome::FAILED;
}

bool
current_output_open()
{
    return platform::is_open(current_output);
}

void
write_to_current_output(const char* text, std::size_t length)
{
    write_output_line(text, length, current_output);
}

bool
close_current_output()
{
    return platform::close_text_output(current_output);
}

bool
takes_every_plain_line()
{
    return true;
}

}  // namespace tarvold

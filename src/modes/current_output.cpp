/*
 * Passes the open segment's lines to the shared current_output, which the mode's own open_output
 * must have opened first, and accepts plain lines without condition.
 */
#include "modes/current_output.hpp"

#include "platform/text_writer.hpp"
#include "run_state/run_state.hpp"
#include "template/line_output.hpp"

namespace tarvold {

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

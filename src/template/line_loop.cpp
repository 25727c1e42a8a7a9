#include "template/line_loop.hpp"

#include "effects/effects.hpp"
#include "platform/text_reader.hpp"
#include "run_state/run_state.hpp"
#include "template/segment_switching.hpp"
#include "template/values.hpp"

namespace tarvold {

void
read_template_lines()
{
    for (;;) {
        // Lines that need nothing but copying go through many at a time.
        line_number += pass_plain_lines();
        if (run_effects->stopped()) {
            break;
        }
        if (!read_template_line()) {
            break;
        }
        process_line();
        if (template_values.failed) {
            return;
        }
        ++line_number;
    }
    // A template without a directive fixes its values at its end.
    fix_values();
}

bool
read_template_line()
{
    line_length = platform::read_text_line(template_file, line_buffer, LINE_LIMIT);
    if (line_number == 1 && begins_utf16(line_buffer, line_length)) {
        template_utf16 = true;
    }
    return line_length != 0;
}

}  // namespace tarvold

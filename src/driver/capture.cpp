#include "driver/capture.hpp"

#include "driver/run.hpp"
#include "messages/messages.hpp"
#include "modes/diff_run.hpp"
#include "modes/modes.hpp"
#include "platform/console.hpp"
#include "platform/text_reader.hpp"
#include "run_state/run_state.hpp"
#include "template/line_loop.hpp"
#include "template/segment_switching.hpp"

namespace tarvold {

bool
capture_template(char* program_name, char* base, char* argument, bool tell_refusals)
{
    start_capture(tell_refusals);
    run_effects = &diff_run;
    char* arguments[] = {program_name, base, argument, nullptr};
    if (!set_up_run(argument != nullptr ? 3 : 2, arguments) || !open_template(argument, true)) {
        return false;
    }
    read_template_lines();
    if (template_values.failed) {
        return false;
    }
    const bool read_failed = template_file.read_failed;
    if (read_failed) {
        platform::console_print(text::TEMPLATE_CANNOT_READ, template_name);
    }
    if (segment_open()) {
        end_segment();
    }
    platform::close_text_input(template_file);
    return !read_failed;
}

}  // namespace tarvold

/*
 * Reads the named templates one after another under the check effects, each from a freshly reset
 * run state. One failure flag serves the whole list, so a template that cannot be opened or has a
 * warning does not stop those after it.
 */
#include "driver/check_templates.hpp"

#include "driver/run.hpp"
#include "messages/messages.hpp"
#include "modes/modes.hpp"
#include "modes/output_identities.hpp"
#include "modes/template_check.hpp"
#include "platform/console.hpp"
#include "platform/text_reader.hpp"
#include "run_state/run_state.hpp"
#include "template/line_loop.hpp"
#include "template/segment_table.hpp"

namespace tarvold {

int
check_templates(int count, char** names)
{
    bool failed = false;
    // No names still give one round, with a null argument for the default template.
    for (int i = 0; i < (count == 0 ? 1 : count); ++i) {
        const char* argument = count == 0 ? nullptr : names[i];
        reset_run_state();
        forget_output_identities();
        run_effects = &check_run;
        if (!select_template_name(argument) || !open_template(argument, true)) {
            failed = true;
            continue;
        }
        // No base path: the output names are their extensions alone.
        build_output_names();
        check_start(template_name);
        read_template_lines();
        // check_finish() stands first in the condition so that it runs even when one of the two
        // flags is set.
        if (check_finish(template_file) != 0 || template_file.read_failed ||
            template_values.failed) {
            failed = true;
        }
        if (template_file.read_failed) {
            platform::console_print(text::TEMPLATE_CANNOT_READ, template_name);
        }
        platform::close_text_input(template_file);
    }
    return failed ? 1 : 0;
}

}  // namespace tarvold

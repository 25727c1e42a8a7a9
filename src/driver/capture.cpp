/*
 * Takes one template through set-up, opening, its lines and its end, in that order, under the
 * capture effects.
 */
#include "driver/capture.hpp"

#include "driver/run.hpp"
#include "modes/capture_run.hpp"
#include "modes/modes.hpp"
#include "run_state/run_state.hpp"
#include "template/line_loop.hpp"

namespace tarvold {

bool
capture_template(char* program_name, char* base, char* argument, bool tell_refusals)
{
    start_capture(tell_refusals);
    run_effects = &capture_run;
    char* arguments[] = {program_name, base, argument, nullptr};
    if (!set_up_run(argument != nullptr ? 3 : 2, arguments) || !open_template(argument, true)) {
        return false;
    }
    read_template_lines();
    // A failed value skips end_template_reading(), whose true result counts as a failure here.
    return !template_values.failed && !end_template_reading();
}

}  // namespace tarvold

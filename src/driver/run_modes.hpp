#pragma once

#include "driver/command_line.hpp"

namespace tarvold {

// The run of a template in the mode of run_effects, on the door in use:
// set-up, the template opened and told, its lines, the end of the run.
// Gives the status; `ended` when the run came to the template's end.
// `argv` holds the operands from argv[1] on.
int run_to_end(const CommandLine& line, char** argv, bool& ended);

// A run: the mode real_run on the door in use. Gives the exit status.
int run_template(const CommandLine& line, char** argv);

// The modes of a run, one row for each sum of the options' bits
// (MODE_DRY_RUN, MODE_DIFF, MODE_UPDATE): what runs, the exit status of
// trouble, which --diff gives as diff gives it, and the operand that names
// the template (the new one for --update). The DOS build has the plain run
// alone (built_here), and none of this.
struct RunMode {
    int (*run)(const CommandLine& line, char** argv);
    int trouble;
    int template_operand;
};

// The row of the mode that `line` asks for.
const RunMode& run_mode(const CommandLine& line);

}  // namespace tarvold

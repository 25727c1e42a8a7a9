#pragma once

#include <cstddef>

#include "driver/options.hpp"
#include "run_state/limits.hpp"

namespace tarvold {

// Why a command line is refused.
enum class Refusal {
    NONE,
    UNKNOWN_OPTION,      // an option of no meaning
    NEEDS_BASE_PATH,     // options of a run, and no base path
    CONFLICT,            // two options that do not go together
    NEEDS_ARGUMENT,      // --set with nothing after it
    BAD_ARGUMENT,        // --set with what is not NAME=VALUE
    TOO_MANY,            // more than SET_LIMIT --set options
    OLD_NEEDS_TEMPLATE,  // --old with nothing after it
    OLD_WITHOUT_UPDATE,  // --old, and no --update
};

// The command line read. Options stand anywhere, as GNU tools take them:
// every argument that begins with '-' (but '-' alone), and "/?", is an
// option, up to "--", which ends them and is no operand. How each goes
// with the others is its row's in the table of options: --help wins
// wherever it stands, then --version; the other actions go alone. An
// option that takes an argument of its own (--set) takes the next one, or
// what follows its = (--set=NAME=VALUE).
struct CommandLine {
    Action action = Action::RUN;
    unsigned mode = 0;                // the run's mode: its options' bits (MODE_DRY_RUN, ...)
    bool keep_existing = false;       // --no-clobber: the door keeps every output file that exists
    bool force = false;               // --force: a run empties files edited since the record
    const char* old = nullptr;        // --old OLD: the old template of --update
    bool run_options = false;         // an option of a run was given
    bool banner = true;               // the banner comes first; no option's row says otherwise
    const char* set[SET_LIMIT] = {};  // each --set's NAME=VALUE, in the order typed
    std::size_t set_count = 0;
    int operand_count = 0;            // operands, moved to argv[1] on, in the order typed
    const char* refused = nullptr;    // the option refused, for its message
    const char* other = nullptr;      // the option it does not go with (CONFLICT)
    Refusal refusal = Refusal::NONE;  // why
};

// Reads the options of `argv` (the program's own name first) and moves the
// operands, in their order, to argv[1] on, behind the program's name. With
// `dos_switches` (the Windows build), a slash and letters alone where the
// base path would stand (the first argument that is no option) is a switch
// as DOS and Windows users type them: /h and /help (any case) are --help,
// any other is an unknown option; a rooted base path is then written
// \myapp or C:/myapp.
CommandLine read_command_line(int argc, char** argv, bool dos_switches);
CommandLine read_command_line(int argc, char** argv);

}  // namespace tarvold

#pragma once

namespace tarvold {

// Why a command line is refused.
enum class Refusal {
    NONE,
    UNKNOWN_OPTION,   // an option of no meaning
    NEEDS_BASE_PATH,  // options of a run, and no base path
    CHECK_ALONE,      // --check with an option of a run
};

// What the command line asks for.
enum class Action {
    RUN,      // a run: base path and template name in the operands
    USAGE,    // no operand at all: the usage screen of a run without options
    HELP,     // -h, --help, -? or /?: the usage screen and the options
    VERSION,  // --version
    LIST,     // --list
    CHECK,    // --check [TEMPLATE]
    REFUSED,  // an unknown option, or options that do not go together
};

// The options, which come first: each leading argument that begins with '-'
// (but '-' alone) or is "/?", up to the first that does not or up to "--",
// which ends them and is no operand.
struct CommandLine {
    Action action = Action::RUN;
    bool dry_run = false;             // --dry-run: nothing is created, emptied, written or deleted
    bool no_clobber = false;          // --no-clobber: existing output files are kept
    int first_operand = 1;            // index in argv of the base path (or --check's template)
    const char* refused = nullptr;    // the option refused, for its message
    Refusal refusal = Refusal::NONE;  // why
};

// Reads the options of `argv` (the program's own name first).
CommandLine read_command_line(int argc, char** argv);

}  // namespace tarvold

#pragma once

#include <cstddef>

#include "platform/host_kind.hpp"

namespace tarvold {

// What the command line asks for.
enum class Action {
    RUN,            // a run: base path and template name in the operands
    USAGE,          // no operand and no option: the usage screen of a run without options
    HELP,           // -h, --help, -? or /?: the usage screen and the options
    VERSION,        // --version
    LIST,           // --list
    CHECK,          // --check [TEMPLATE]...
    MAKE_SKELETON,  // --make-skeleton BASE [TEMPLATE]
    REFUSED,        // an unknown option, or options that do not go together
};

// What an option asks for.
enum class OptionKind {
    HELP,
    VERSION,
    LIST,
    CHECK,
    MAKE_SKELETON,
    UPDATE,
    DRY_RUN,
    DIFF,
    NO_CLOBBER,
    SET,
    OLD,
    FORCE
};

// How an option goes with the others.
enum class Goes {
    FIRST,     // an action that wins wherever it stands, the first row first
    ALONE,     // an action that goes with no other
    WITH_RUN,  // goes with a run, and with the other options of a run
};

// One option: how it is spelt, what it takes, how it goes with the others,
// what it asks for, whether the banner comes before its answer, whether the
// DOS build has it, and its line of --help. The parser, --help (and through
// it the bash completion and the docs tests) and the DOS build read this
// table and nothing else.
struct OptionSpec {
    OptionKind kind;
    const char* spellings[4];  // as --help shows them; unused places are nullptr
    const char* operands;      // what follows it, as --help shows it, or ""
    Goes goes;
    Action action;       // what it asks for; Action::RUN for the options of a run
    bool banner;         // the banner is printed before its answer (a run prints it)
    bool on_dos;         // the DOS build has it: the others need more than its 64 KB
    OptionKind refuses;  // an option of a run that it does not go with, or its own kind
    const char* help;    // what it does, for --help
    bool own_argument =
        false;  // the argument after it is its own: --set NAME=VALUE, --set=NAME=VALUE
    Action also = Action::RUN;  // an action beside a run that it goes with, or RUN for none
    unsigned mode = 0;          // what it adds to the run's mode (MODE_DRY_RUN, ...), or 0
};

// The modes of a run, which the options of a run choose: each adds its bit,
// and the driver's table of modes has a row for every sum.
constexpr unsigned MODE_DRY_RUN = 1;
constexpr unsigned MODE_DIFF = 2;
constexpr unsigned MODE_UPDATE = 4;
constexpr unsigned RUN_MODE_COUNT = 8;

constexpr std::size_t OPTION_COUNT = 12;

// The text of a row that the DOS build leaves out: none there, where its
// bytes would take the room of the program's own (its --help shows the
// rows it has alone), as it is elsewhere.
constexpr const char*
off_dos(const char* text)
{
    return platform::ON_DOS ? "" : text;
}

// The table, for what is decided as the program is compiled; the program
// reads it through options() alone, so that one copy of it is linked (the
// DOS link keeps no table of pointers that several objects share as one).
// clang-format off
constexpr OptionSpec option_table[OPTION_COUNT] = {
    {OptionKind::HELP, {"-h", "--help", "-?", "/?"}, "", Goes::FIRST, Action::HELP, true, true,
     OptionKind::HELP, "show this screen"},
    {OptionKind::VERSION, {"--version"}, "", Goes::FIRST, Action::VERSION, false, true,
     OptionKind::VERSION, "show the version and the licence"},
    {OptionKind::LIST, {"--list"}, off_dos(" [name]..."), Goes::ALONE, Action::LIST, false, false,
     OptionKind::LIST, off_dos("list the skeletons that the program finds, or those named")},
    {OptionKind::CHECK, {"--check"}, off_dos(" [templatefn]..."), Goes::ALONE, Action::CHECK, false, false,
     OptionKind::CHECK, off_dos("warn of each template's traps; write nothing")},
    {OptionKind::MAKE_SKELETON, {"--make-skeleton"}, off_dos(" basefn [templatefn]"), Goes::ALONE,
     Action::MAKE_SKELETON, false, false, OptionKind::MAKE_SKELETON,
     off_dos("make a template from the files of the program basefn")},
    {OptionKind::UPDATE, {"--update"}, off_dos(" [oldtemplatefn] basefn [templatefn]"), Goes::WITH_RUN,
     Action::RUN, true, false, OptionKind::NO_CLOBBER,
     off_dos("bring the program's files up to date with a new template"), false,
     Action::RUN, MODE_UPDATE},
    {OptionKind::OLD, {"--old"}, off_dos(" oldtemplatefn"), Goes::WITH_RUN, Action::RUN, true, false,
     OptionKind::OLD, off_dos("the old template of --update, in place of the program's record"), true},
    {OptionKind::FORCE, {"--force"}, "", Goes::WITH_RUN, Action::RUN, true, false,
     OptionKind::NO_CLOBBER, off_dos("run over files edited since the program's record was made")},
    {OptionKind::DRY_RUN, {"--dry-run"}, "", Goes::WITH_RUN, Action::RUN, true, false,
     OptionKind::DRY_RUN, off_dos("say what the run would do; create, empty or write nothing"), false,
     Action::RUN, MODE_DRY_RUN},
    {OptionKind::DIFF, {"--diff"}, "", Goes::WITH_RUN, Action::RUN, false, false,
     OptionKind::NO_CLOBBER, off_dos("print what the run would change, as a patch"), false, Action::RUN,
     MODE_DIFF},
    {OptionKind::NO_CLOBBER, {"--no-clobber"}, "", Goes::WITH_RUN, Action::RUN, true, true,
     OptionKind::NO_CLOBBER, "keep every output file that exists; make the others"},
    {OptionKind::SET, {"--set"}, off_dos(" name=value"), Goes::WITH_RUN, Action::RUN, true, false,
     OptionKind::SET, off_dos("give the template's value name, in place of its default"), true,
     Action::MAKE_SKELETON},
};
// clang-format on

// Whether this build has `option`: the DOS build has only the rows that say so.
constexpr bool
built_here(const OptionSpec& option)
{
    return !platform::ON_DOS || option.on_dos;
}

// Whether this build has the option of `kind`: what it needs is compiled
// in only where it has.
constexpr bool
built_here(OptionKind kind)
{
    for (const OptionSpec& option : option_table) {
        if (option.kind == kind) {
            return built_here(option);
        }
    }
    return false;
}

// The skeletons are found where --list lists them.
constexpr bool SKELETONS_BUILT = built_here(OptionKind::LIST);

// A run leaves a program's record where --update can read it.
constexpr bool RECORDS_BUILT = built_here(OptionKind::UPDATE);

// The rows of the table, in its order, for a range-for.
struct OptionRows {
    const OptionSpec* first;
    const OptionSpec* last;
    const OptionSpec*
    begin() const
    {
        return first;
    }
    const OptionSpec*
    end() const
    {
        return last;
    }
};
OptionRows options();

// The option of this build spelt exactly `argument`, or nullptr.
const OptionSpec* find_option(const char* argument);

// The row of the option of `kind`.
const OptionSpec& option_of(OptionKind kind);

// The row of `action`, or nullptr for the actions of no option.
const OptionSpec* option_for(Action action);

}  // namespace tarvold

/*
 * Turns the arguments into a CommandLine in two stages. One pass over argv moves the operands down
 * to argv[1] and onward, and notes for each kind of option its first spelling and position. The
 * options() table is then walked to choose an action or a refusal. The order of those checks
 * decides what is told when several apply: an action of Goes::FIRST wins, then an unknown option,
 * a bad argument, an old template without its update, and last the options that do not go
 * together.
 */
#include "driver/command_line.hpp"

#include <cstring>

#include "driver/options.hpp"
#include "names/letter_case.hpp"
#include "names/windows_names.hpp"
#include "text/letters.hpp"

namespace tarvold {
namespace {

constexpr int KINDS = static_cast<int>(OPTION_COUNT);

// Whether `argument` is a slash and letters alone: /h, /HELP, /T.
bool
is_dos_switch(const char* argument)
{
    if (argument[0] != '/' || argument[1] == '\0') {
        return false;
    }
    for (const char* c = argument + 1; *c != '\0'; ++c) {
        if (!text::is_letter(*c)) {
            return false;
        }
    }
    return true;
}

// Whether the DOS switch `argument` asks for help.
bool
is_dos_help(const char* argument)
{
    // Holds seven characters and the null. A longer argument is cut, as /helpers to /helper, and
    // its full length then differs from `length`.
    char lower[8] = "";
    std::size_t length = 0;
    for (const char* c = argument; *c != '\0' && length < sizeof lower - 1; ++c) {
        lower[length++] = lower_letter(*c);
    }
    lower[length] = '\0';
    return std::strlen(argument) == length &&
           (std::strcmp(lower, "/h") == 0 || std::strcmp(lower, "/help") == 0);
}

// A lone - is an operand, while /? is an option whatever the name rules. The -- that ends the
// options passes here too, so the caller tests for it before any look-up.
bool
is_option(const char* argument)
{
    return (argument[0] == '-' && argument[1] != '\0') || std::strcmp(argument, "/?") == 0;
}

// Whether `argument` is NAME=VALUE, NAME being letters, digits and
// underscores: what --set takes.
bool
is_name_and_value(const char* argument)
{
    // The first = ends the name: A=B=C has the name A, and A= passes with an empty value, but =B
    // has no name and fails.
    const char* equals = std::strchr(argument, '=');
    if (equals == nullptr || equals == argument) {
        return false;
    }
    for (const char* c = argument; c < equals; ++c) {
        if (!text::is_identifier_byte(*c)) {
            return false;
        }
    }
    return true;
}

// The option that takes an argument of its own spelt as `argument` up to
// its first =, as in --set=NAME=VALUE, or nullptr.
const OptionSpec*
find_joined_option(const char* argument)
{
    const char* equals = std::strchr(argument, '=');
    if (argument[0] != '-' || argument[1] != '-' || equals == nullptr) {
        return nullptr;
    }
    char spelling[32];
    const auto length = static_cast<std::size_t>(equals - argument);
    // Room for 31 characters and the null; a longer spelling matches no option. For --set=A=B the
    // length is 5, which leaves --set to look up.
    if (length >= sizeof spelling) {
        return nullptr;
    }
    std::memcpy(spelling, argument, length);
    spelling[length] = '\0';
    const OptionSpec* option = find_option(spelling);
    // An option without an argument of its own is not matched with an = behind it, so the caller
    // counts it as unknown.
    return option != nullptr && option->own_argument ? option : nullptr;
}

// `line` comes by value, so the fields filled before the refusal stay in the result; the banner is
// turned on whatever the options said.
CommandLine
refuse(CommandLine line, Refusal refusal, const char* option, const char* other = nullptr)
{
    line.action = Action::REFUSED;
    line.banner = true;
    line.refusal = refusal;
    line.refused = option;
    line.other = other;
    return line;
}

}  // namespace

CommandLine
read_command_line(int argc, char** argv)
{
    return read_command_line(argc, argv, WINDOWS_NAME_RULES);
}

CommandLine
read_command_line(int argc, char** argv, bool dos_switches)
{
    // Each option as first typed, and where: the messages name it so.
    const char* given[KINDS] = {};
    // Means something only for a kind whose `given` is set.
    int position[KINDS] = {};
    const char* unknown = nullptr;
    const char* set[SET_LIMIT] = {};
    std::size_t set_count = 0;
    const char* old = nullptr;
    // Held until the loop is done, because an action of Goes::FIRST or an unknown option anywhere
    // on the line comes before it.
    Refusal bad = Refusal::NONE;
    const char* bad_argument = nullptr;
    bool options_ended = false;
    // The next free place in argv. It never passes `at`, so no argument is overwritten before it
    // is read: in PROGRAM -- BASE, BASE moves from place 2 to place 1.
    int kept = 1;
    for (int at = 1; at < argc; ++at) {
        char* const argument = argv[at];
        // `kept` is 1 only until the first operand, so a word such as /T is a switch before the
        // base path and an operand after it.
        const bool switch_form = dos_switches && kept == 1 && is_dos_switch(argument);
        if (options_ended || (!is_option(argument) && !switch_form)) {
            argv[kept++] = argument;
            continue;
        }
        if (std::strcmp(argument, "--") == 0) {
            options_ended = true;
            continue;
        }
        const bool dos_switch = dos_switches && kept == 1 && is_dos_switch(argument);
        const OptionSpec* option =
            dos_switch && is_dos_help(argument) ? option_for(Action::HELP) : find_option(argument);
        // The whole argument is looked up first; it is split at its = only when that finds
        // nothing.
        const OptionSpec* joined = option == nullptr ? find_joined_option(argument) : nullptr;
        option = joined != nullptr ? joined : option;
        if (option == nullptr) {
            unknown = unknown != nullptr ? unknown : argument;
            continue;
        }
        if (built_here(OptionKind::SET) && option->own_argument) {
            // Its argument: behind its =, or the next one, whatever it is.
            const char* own = joined != nullptr ? std::strchr(argument, '=') + 1
                              : at + 1 < argc   ? argv[++at]
                                                : nullptr;
            if (option->kind == OptionKind::OLD) {
                // The old template of --update: the last one given.
                if (own == nullptr || *own == '\0') {
                    bad_argument = bad_argument != nullptr ? bad_argument : argument;
                    bad = bad == Refusal::NONE ? Refusal::OLD_NEEDS_TEMPLATE : bad;
                } else {
                    old = own;
                }
            } else if (own == nullptr) {
                bad_argument = bad_argument != nullptr ? bad_argument : argument;
                bad = bad == Refusal::NONE ? Refusal::NEEDS_ARGUMENT : bad;
            } else if (!is_name_and_value(own)) {
                bad_argument = bad_argument != nullptr ? bad_argument : own;
                bad = bad == Refusal::NONE ? Refusal::BAD_ARGUMENT : bad;
            } else if (set_count == SET_LIMIT) {
                bad = bad == Refusal::NONE ? Refusal::TOO_MANY : bad;
            } else {
                set[set_count++] = own;
            }
        }
        const int kind = static_cast<int>(option->kind);
        if (given[kind] == nullptr) {
            given[kind] = argument;
            // When the option took the next word as its argument, `at` already stands on that
            // word. The order among options stays right, since no other option lies between.
            position[kind] = at;
        }
    }
    CommandLine line;
    line.operand_count = kept - 1;
    line.keep_existing = given[static_cast<int>(OptionKind::NO_CLOBBER)] != nullptr;
    line.force = given[static_cast<int>(OptionKind::FORCE)] != nullptr;
    line.old = old;
    for (const OptionSpec& option : options()) {
        if (given[static_cast<int>(option.kind)] != nullptr && option.goes == Goes::WITH_RUN) {
            // The modes of the options add up, and they are set before any refusal can return.
            line.mode |= option.mode;
            line.run_options = true;
        }
    }
    for (std::size_t i = 0; i < set_count; ++i) {
        line.set[i] = set[i];
    }
    line.set_count = set_count;
    // The actions that win wherever they stand, in the table's order.
    for (const OptionSpec& option : options()) {
        if (option.goes == Goes::FIRST && given[static_cast<int>(option.kind)] != nullptr) {
            line.action = option.action;
            line.banner = option.banner;
            return line;
        }
    }
    if (unknown != nullptr) {
        return refuse(line, Refusal::UNKNOWN_OPTION, unknown);
    }
    if (bad != Refusal::NONE) {
        return refuse(line, bad, bad_argument);
    }
    const char* old_option = given[static_cast<int>(OptionKind::OLD)];
    if (old_option != nullptr && given[static_cast<int>(OptionKind::UPDATE)] == nullptr) {
        return refuse(line, Refusal::OLD_WITHOUT_UPDATE, old_option);
    }
    // The first action and the first option of a run that does not go with
    // it, in the order typed.
    const char* action = nullptr;
    int action_at = 0;
    Action asked = Action::RUN;
    for (const OptionSpec& option : options()) {
        const int kind = static_cast<int>(option.kind);
        if (given[kind] == nullptr || option.goes != Goes::ALONE) {
            continue;
        }
        // The table's order need not be the typed one, so positions settle which is named first.
        // With the action found first at place 3 and this one at place 1, `later` is false and
        // this one is named first.
        if (action == nullptr) {
            action = given[kind];
            action_at = position[kind];
            asked = option.action;
        } else {
            // Two actions: named in the order typed.
            const bool later = position[kind] > action_at;
            return refuse(line,
                          Refusal::CONFLICT,
                          later ? action : given[kind],
                          later ? given[kind] : action);
        }
    }
    const char* run_option = nullptr;
    int run_at = 0;
    for (const OptionSpec& option : options()) {
        const int kind = static_cast<int>(option.kind);
        // The test for an action is needed: `asked` starts as RUN, which would otherwise match an
        // option whose `also` is RUN.
        const bool goes_with_action = action != nullptr && option.also == asked;
        if (given[kind] != nullptr && option.goes == Goes::WITH_RUN && !goes_with_action &&
            (run_option == nullptr || position[kind] < run_at)) {
            // Keeps the earliest typed of the options that do not go with the action, whatever
            // their order in the table.
            run_option = given[kind];
            run_at = position[kind];
        }
    }
    // Options of a run that do not go together, named in the order typed;
    // the banner comes first unless one of them says otherwise.
    for (const OptionSpec& option : options()) {
        const int kind = static_cast<int>(option.kind);
        const int other = static_cast<int>(option.refuses);
        if (given[kind] == nullptr || option.goes != Goes::WITH_RUN) {
            continue;
        }
        line.banner = line.banner && option.banner;
        // An option whose `refuses` is its own kind has no rival here; without this test it would
        // conflict with itself. A pair is found when either entry names the other.
        if (other != kind && given[other] != nullptr) {
            const bool later = position[kind] > position[other];
            return refuse(line,
                          Refusal::CONFLICT,
                          later ? given[other] : given[kind],
                          later ? given[kind] : given[other]);
        }
    }
    // Reached only when the run options agree among themselves, so a conflict between two of them
    // is told before one with the action.
    if (action != nullptr && run_option != nullptr) {
        const bool later = run_at > action_at;
        return refuse(
            line, Refusal::CONFLICT, later ? action : run_option, later ? run_option : action);
    }
    if (action != nullptr) {
        line.action = asked;
        // The action's own banner setting replaces what the run options left.
        line.banner = option_for(asked)->banner;
    } else if (line.operand_count == 0) {
        // Options for a run, but no base path: an error; nothing at all is
        // the usage screen.
        line.action = run_option == nullptr ? Action::USAGE : Action::RUN;
        if (run_option != nullptr) {
            return refuse(line, Refusal::NEEDS_BASE_PATH, run_option);
        }
    }
    return line;
}

}  // namespace tarvold

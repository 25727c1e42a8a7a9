#include "driver/command_line.hpp"

#include <cstring>

namespace tarvold {
namespace {

bool
is(const char* argument, const char* option)
{
    return std::strcmp(argument, option) == 0;
}

bool
is_option(const char* argument)
{
    return (argument[0] == '-' && argument[1] != '\0') || is(argument, "/?");
}

CommandLine
refuse(CommandLine line, const char* option, Refusal refusal)
{
    line.action = Action::REFUSED;
    line.refused = option;
    line.refusal = refusal;
    return line;
}

}  // namespace

CommandLine
read_command_line(int argc, char** argv)
{
    CommandLine line;
    Action asked = Action::RUN;
    const char* first_option = nullptr;
    int at = 1;
    for (; at < argc && is_option(argv[at]); ++at) {
        const char* option = argv[at];
        if (is(option, "--")) {
            ++at;
            break;
        }
        if (first_option == nullptr) {
            first_option = option;
        }
        if (is(option, "-h") || is(option, "--help") || is(option, "-?") || is(option, "/?")) {
            asked = asked == Action::RUN ? Action::HELP : asked;
        } else if (is(option, "--version")) {
            asked = asked == Action::RUN ? Action::VERSION : asked;
        } else if (is(option, "--list")) {
            asked = asked == Action::RUN ? Action::LIST : asked;
        } else if (is(option, "--check")) {
            asked = asked == Action::RUN ? Action::CHECK : asked;
        } else if (is(option, "--dry-run")) {
            line.dry_run = true;
        } else if (is(option, "--no-clobber")) {
            line.no_clobber = true;
        } else {
            return refuse(line, option, Refusal::UNKNOWN_OPTION);
        }
    }
    line.first_operand = at;
    if (asked == Action::CHECK && (line.dry_run || line.no_clobber)) {
        return refuse(line, line.dry_run ? "--dry-run" : "--no-clobber", Refusal::CHECK_ALONE);
    }
    if (asked != Action::RUN) {
        line.action = asked;
    } else if (at >= argc) {
        // Options for a run, but no base path: an error; nothing at all is
        // the usage screen.
        if (first_option == nullptr) {
            line.action = Action::USAGE;
        } else {
            line = refuse(line, first_option, Refusal::NEEDS_BASE_PATH);
        }
    }
    return line;
}

}  // namespace tarvold

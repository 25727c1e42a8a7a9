/*
 * Compares one argument with fixed spellings byte for byte, so "-H" or "--help=x" gives NONE. The
 * argument must not be null, because strcmp reads it at once.
 */
#include "driver/conventional_option.hpp"

#include <cstring>

namespace tarvold {

ConventionalOption
conventional_option(const char* argument)
{
    static const char* const HELP_OPTIONS[] = {"-h", "--help", "-?", "/?"};
    for (const char* option : HELP_OPTIONS) {
        if (std::strcmp(argument, option) == 0) {
            return ConventionalOption::HELP;
        }
    }
    if (std::strcmp(argument, "--version") == 0) {
        return ConventionalOption::VERSION;
    }
    if (std::strcmp(argument, "--list") == 0) {
        return ConventionalOption::LIST;
    }
    return ConventionalOption::NONE;
}

}  // namespace tarvold

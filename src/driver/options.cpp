/*
 * Answers lookups by spelling, kind or action with a scan of the constant option table, so a
 * returned row stays valid for the whole program.
 */
#include "driver/options.hpp"

#include <cstring>

namespace tarvold {

OptionRows
options()
{
    return {option_table, option_table + OPTION_COUNT};
}

const OptionSpec*
find_option(const char* argument)
{
    for (const OptionSpec& option : option_table) {
        if (!built_here(option)) {
            continue;
        }
        for (const char* spelling : option.spellings) {
            if (spelling != nullptr && std::strcmp(spelling, argument) == 0) {
                return &option;
            }
        }
    }
    return nullptr;
}

const OptionSpec&
option_of(OptionKind kind)
{
    for (const OptionSpec& option : option_table) {
        if (option.kind == kind) {
            return option;
        }
    }
    return option_table[0];
}

const OptionSpec*
option_for(Action action)
{
    for (const OptionSpec& option : option_table) {
        // Rows of a run's options carry Action::RUN too; skipping them makes Action::RUN give
        // nullptr instead of the --update row.
        if (option.action == action && option.goes != Goes::WITH_RUN) {
            return &option;
        }
    }
    return nullptr;
}

}  // namespace tarvold

#pragma once

#include <cstddef>

namespace tarvold {

// What an option asks for.
enum class OptionKind { HELP, VERSION, LIST, CHECK, MAKE_SKELETON, DRY_RUN, NO_CLOBBER };

// One option: how it is spelt, what it takes, whether it goes with a run
// (and with the other options of a run) or alone, and its line of --help.
// The parser, --help and, through --help, the bash completion read this
// table and nothing else; a test holds the man page and the README to it.
struct OptionSpec {
    OptionKind kind;
    const char* spellings[4];  // as --help shows them; unused places are nullptr
    const char* operands;      // what follows it, as --help shows it, or ""
    bool with_run;             // goes with a run; otherwise an action that goes alone
    const char* help;          // what it does, for --help
};

// The DOS build leaves out the four that need more than its 64 KB.
#if defined(TARVOLD_DOS)
constexpr std::size_t OPTION_COUNT = 3;
#else
constexpr std::size_t OPTION_COUNT = 7;
#endif
extern const OptionSpec option_table[OPTION_COUNT];

// The option spelt exactly `argument`, or nullptr.
const OptionSpec* find_option(const char* argument);

}  // namespace tarvold

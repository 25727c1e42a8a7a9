#include "driver/options.hpp"

#include <cstring>

namespace tarvold {

// clang-format off
const OptionSpec option_table[OPTION_COUNT] = {
    {OptionKind::HELP, {"-h", "--help", "-?", "/?"}, "", false,
     "show this screen"},
    {OptionKind::VERSION, {"--version"}, "", false,
     "show the version and the licence"},
#if !defined(TARVOLD_DOS)
    {OptionKind::LIST, {"--list"}, " [name]...", false,
     "list the skeletons that the program finds, or those named"},
    {OptionKind::CHECK, {"--check"}, " [templatefn]...", false,
     "warn of each template's traps; write nothing"},
    {OptionKind::MAKE_SKELETON, {"--make-skeleton"}, " basefn [templatefn]", false,
     "make a template from the files of the program basefn"},
    {OptionKind::DRY_RUN, {"--dry-run"}, "", true,
     "say what the run would do; create, empty or write nothing"},
#endif
    {OptionKind::NO_CLOBBER, {"--no-clobber"}, "", true,
     "keep every output file that exists; make the others"},
};
// clang-format on

const OptionSpec*
find_option(const char* argument)
{
    for (const OptionSpec& option : option_table) {
        for (const char* spelling : option.spellings) {
            if (spelling != nullptr && std::strcmp(spelling, argument) == 0) {
                return &option;
            }
        }
    }
    return nullptr;
}

}  // namespace tarvold

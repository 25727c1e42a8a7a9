#include "driver/console_texts.hpp"

#include <cstring>

#include "driver/options.hpp"
#include "driver/version.hpp"
#include "platform/console.hpp"
#include "template/line_output.hpp"

namespace tarvold {
using platform::console_print;

void
print_banner()
{
    console_print("\n===============================================================\n");
    console_print("TARVOLD - Creates New Windows program from a Skeleton Data File\n");
    console_print("          Version %s\n", VERSION_TEXT);
    console_print("          See the README of the TARVOLD project for help and reports\n");
    console_print("===============================================================\n\n");
}

void
print_usage()
{
    console_print("Usage: TARVOLD [drv:][path]basefn [drv:][path][templatefn]\n\n");
    console_print("TARVOLD.DAT (default templatefn) Directives:\n");
    console_print("\n\t$BEGIN C       - start C program file segment");
    console_print("\n\t$BEGIN HDR     - start header file segment");
    console_print("\n\t$BEGIN RC      - start resource file segment");
    console_print("\n\t$BEGIN DEF     - start definition file segment");
    console_print("\n\t$BEGIN MAK     - start make file segment");
    console_print("\n\t$BEGIN .???    - start .??? file (user-defined extension)");
    console_print("\n\t$END           - ends any of the above segments\n");
    console_print("\nNotes: Any $BEGIN directive also ends any previous segment.\n");
    console_print("       Use %s to mark fields to be replaced with basefn.\n", marker);
}

namespace {

// What a build without the skeletons leaves out, from the table: the DOS
// program holds code, data and stack in one 64 KB segment.
void
print_left_out()
{
    const char* left_out[OPTION_COUNT];
    std::size_t count = 0;
    for (const OptionSpec& option : options()) {
        if (!built_here(option)) {
            left_out[count++] = option.spellings[0];
        }
    }
    // Words of a line that ends before the 64th column.
    constexpr std::size_t WIDTH = 64;
    std::size_t column = std::strlen("This DOS build leaves out the skeletons");
    console_print("\nThis DOS build leaves out the skeletons");
    for (std::size_t i = 0; i < count; ++i) {
        const bool last = i + 1 == count;
        const char* separator = i > 0 && last ? " and " : ", ";
        const char* tail = last ? "." : "";
        const std::size_t separator_length = std::strlen(separator);
        const std::size_t length = std::strlen(left_out[i]) + std::strlen(tail);
        if (column + separator_length + length > WIDTH) {
            // The line breaks where the separator's blank would stand.
            console_print("%.*s\n", static_cast<int>(separator_length - 1), separator);
            column = 0;
        } else {
            console_print("%s", separator);
            column += separator_length;
        }
        console_print("%s%s", left_out[i], tail);
        column += length;
    }
    console_print("\n");
}

}  // namespace

void
print_options()
{
    // From the table of options, which the parser reads too: the actions,
    // each alone, then the options of a run. The bash completion reads
    // these lines.
    console_print("\nOptions may stand anywhere; -- ends them. Each of these goes alone:\n");
    for (int pass = 0; pass < 2; ++pass) {
        const bool with_run = pass == 1;
        if (with_run) {
            console_print("These go with a run, and with each other:\n");
        }
        for (const OptionSpec& option : options()) {
            if (!built_here(option) || (option.goes == Goes::WITH_RUN) != with_run) {
                continue;
            }
            char spellings[64] = "";
            for (const char* spelling : option.spellings) {
                if (spelling != nullptr) {
                    std::strcat(spellings, spellings[0] != '\0' ? ", " : "");
                    std::strcat(spellings, spelling);
                }
            }
            std::strcat(spellings, option.operands);
            // A long first column puts the help on a line of its own.
            if (std::strlen(spellings) > 24) {
                console_print("  %s\n  %-24s %s\n", spellings, "", option.help);
            } else {
                console_print("  %-24s %s\n", spellings, option.help);
            }
            // An option of a run that goes with an action too says so.
            if (option.also != Action::RUN) {
                console_print(
                    "  %-24s (also with %s)\n", "", option_for(option.also)->spellings[0]);
            }
            // An option of a run that does not go with another says so.
            if (option.refuses != option.kind) {
                for (const OptionSpec& other : options()) {
                    if (other.kind == option.refuses) {
                        console_print("  %-24s (not with %s)\n", "", other.spellings[0]);
                    }
                }
            }
        }
    }
    if (SKELETONS_BUILT) {
        console_print("\ntemplatefn may name a skeleton of --list, such as gui.\n");
    } else {
        print_left_out();
    }
}

void
print_version()
{
    console_print("tarvold %s\n", VERSION_TEXT);
    console_print("Copyright (C) 2026 the TARVOLD project\n");
    console_print("License: MIT, the LICENSE file that comes with the program.\n");
}

}  // namespace tarvold

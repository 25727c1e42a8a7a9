#include "driver/console_texts.hpp"

#include "platform/console.hpp"
#include "template/line_output.hpp"

namespace tarvold {
namespace {

constexpr const char* VERSION_TEXT = "2.0";

}  // namespace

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

void
print_options()
{
    console_print("\nOptions, before basefn (-- ends them):\n");
    console_print("  -h, --help, -?, /?    show this screen\n");
    console_print("  --version             show the version and the licence\n");
    console_print("  --list                list the skeletons that come with the program\n");
    console_print("  --check [templatefn]  warn of the template format's traps; write nothing\n");
    console_print(
        "  --dry-run             say what a run would do; create, empty or write nothing\n");
    console_print("  --no-clobber          keep every output file that exists; make the others\n");
    console_print("\ntemplatefn may name a skeleton of --list, such as gui.\n");
}

void
print_version()
{
    console_print("tarvold %s\n", VERSION_TEXT);
    console_print("Copyright (C) 2026 the TARVOLD project\n");
    console_print("License: MIT, the LICENSE file that comes with the program.\n");
}

}  // namespace tarvold

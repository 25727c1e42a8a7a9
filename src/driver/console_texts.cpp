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

}  // namespace tarvold

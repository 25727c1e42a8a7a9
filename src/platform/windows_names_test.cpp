/*
 * Runs find_windows_name_fault over a table of names and compares both the fault and the exact
 * part it reports. The check is plain text work, so the test gives the same results on every host,
 * whether or not the build refuses such names.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/windows_names.hpp"

namespace tarvold::platform {
namespace {

// Which part of a name Windows would not take as typed, and why.
TEST(WindowsNames, DevicesAndTrailingBlanksAnywhere)
{
    // Some rows fix an order or an edge: "nul " also ends in a blank, but the device test comes
    // first, so it is DEVICE; "Con .c" is cut at its dot and then loses its blank, leaving Con;
    // COM10 has a five-byte stem whose fourth byte is not C2, so it is no port.
    const struct {
        const char* name;
        NameFault fault;
        const char* part;  // the part named, or ""
    } cases[] = {
        {"myapp", NameFault::NONE, ""},
        {"sub\\myapp", NameFault::NONE, ""},
        {"C:\\work/my app", NameFault::NONE, ""},
        {"..\\..\\myapp", NameFault::NONE, ""},
        {".\\myapp", NameFault::NONE, ""},
        {"console", NameFault::NONE, ""},
        {"COM10", NameFault::NONE, ""},
        {"nully", NameFault::NONE, ""},
        {"NUL", NameFault::DEVICE, "NUL"},
        {"aux", NameFault::DEVICE, "aux"},
        {"com1", NameFault::DEVICE, "com1"},
        {"LPT0", NameFault::DEVICE, "LPT0"},
        {"sub\\NUL", NameFault::DEVICE, "NUL"},
        {"C:NUL", NameFault::DEVICE, "NUL"},
        {"sub\\nul ", NameFault::DEVICE, "nul "},
        {"NUL\\myapp", NameFault::DEVICE, "NUL"},
        {"nul.txt", NameFault::DEVICE, "nul.txt"},
        {"Con .c", NameFault::DEVICE, "Con .c"},
        {"CONOUT$", NameFault::DEVICE, "CONOUT$"},
        {"conin$", NameFault::DEVICE, "conin$"},
        {"sub/CON", NameFault::DEVICE, "CON"},
        {"COM\xC2\xB9", NameFault::DEVICE, "COM\xC2\xB9"},
        {"lpt\xC2\xB3.x", NameFault::DEVICE, "lpt\xC2\xB3.x"},
        {"\\\\?\\C:\\work\\PRN", NameFault::DEVICE, "PRN"},
        {"myapp ", NameFault::TRAILING, "myapp "},
        {"sub \\myapp", NameFault::TRAILING, "sub "},
        {"sub.\\myapp", NameFault::TRAILING, "sub."},
        {"sub. \\myapp", NameFault::TRAILING, "sub. "},
        {"work/app.", NameFault::TRAILING, "app."},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        const NamePart found = find_windows_name_fault(test.name);
        EXPECT_EQ(found.fault, test.fault);
        // The part points into test.name without an end of its own: for NUL\myapp only the length,
        // 3, stops it at NUL.
        const std::string part = found.part != nullptr ? std::string(found.part, found.length) : "";
        EXPECT_EQ(part, test.part);
    }
}

}  // namespace
}  // namespace tarvold::platform

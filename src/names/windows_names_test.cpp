/*
 * Checks find_name_fault against tables of names, each row giving a name and the fault expected
 * for it, with a loop that puts every row to the function. The rules are handed in as an argument
 * instead of being taken from HOST_NAME_RULES, so the Windows and the DOS answers are both checked
 * on whatever host runs the tests. The tests share no state, and a row can be added to a table
 * without changing its loop.
 */
#include <gtest/gtest.h>

#include <string>

#include "names/windows_names.hpp"

namespace tarvold {
namespace {

// Which part of a name Windows would not take as typed, and why.
TEST(WindowsNames, DevicesAndTrailingBlanksAnywhere)
{
    // The part expected runs from separator to separator, extension and colon included. Where two
    // faults meet, the device wins: "nul " is not TRAILING and "AUX:x" is not COLON. The NONE rows
    // mark the limits: "COM10" has a digit too many, "." and ".." end in dots yet pass, and the
    // colon of "C:" belongs to the drive. C2 B9, C2 B2 and C2 B3 are superscript 1, 2 and 3 in
    // UTF-8; C2 B4 is no digit.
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
        {"com\xC2\xB2", NameFault::DEVICE, "com\xC2\xB2"},
        {"COM\xC2\xB4", NameFault::NONE, ""},
        {"lpt\xC2\xB3.x", NameFault::DEVICE, "lpt\xC2\xB3.x"},
        {"\\\\?\\C:\\work\\PRN", NameFault::DEVICE, "PRN"},
        {"myapp ", NameFault::TRAILING, "myapp "},
        {"sub \\myapp", NameFault::TRAILING, "sub "},
        {"sub.\\myapp", NameFault::TRAILING, "sub."},
        {"sub. \\myapp", NameFault::TRAILING, "sub. "},
        {"work/app.", NameFault::TRAILING, "app."},
        {"NUL:", NameFault::DEVICE, "NUL:"},
        {"AUX:x", NameFault::DEVICE, "AUX:x"},
        {"COM1:", NameFault::DEVICE, "COM1:"},
        {"sub\\PRN:a", NameFault::DEVICE, "PRN:a"},
        {"myapp:stream", NameFault::COLON, "myapp:stream"},
        {"C:\\work\\myapp:s:$DATA", NameFault::COLON, "myapp:s:$DATA"},
        {"sub:x\\myapp", NameFault::COLON, "sub:x"},
        {"my*app", NameFault::NONE, ""},
    };
    for (const auto& test : cases) {
        // Puts the name into a failure's message; the line number alone would not tell which row
        // failed.
        SCOPED_TRACE(test.name);
        const NamePart found = find_name_fault(test.name, NameRules::WINDOWS);
        EXPECT_EQ(found.fault, test.fault);
        // The part points into the name and has no terminator of its own: in "NUL\\myapp" only the
        // length, 3, ends it. It is null by default, and a string must not be built from a null
        // pointer.
        const std::string part = found.part != nullptr ? std::string(found.part, found.length) : "";
        EXPECT_EQ(part, test.part);
    }
}

// Of the device namespace only a drive's path and a share's name a file:
// every other name there reaches a device, a pipe or a volume.
TEST(WindowsNames, DeviceNamespace)
{
    // The prefix decides before the device names do: "\\\\.\\COM1" is NAMESPACE, not DEVICE.
    // Behind a share's prefix the parts are still examined, so a last part "nul" is DEVICE there.
    // "\\\\.\\C:" has a drive but no path after it, and so names no file.
    const struct {
        const char* name;
        NameFault fault;
    } cases[] = {
        {"\\\\?\\C:\\work\\myapp", NameFault::NONE},
        {"\\\\.\\Z:\\path\\myapp", NameFault::NONE},
        {"//./z:/path/myapp", NameFault::NONE},
        {"\\\\?\\UNC\\server\\share\\myapp", NameFault::NONE},
        {"\\\\.\\unc\\server\\share\\myapp", NameFault::NONE},
        {"\\\\server\\share\\myapp", NameFault::NONE},
        {"\\\\?\\UNC\\server\\share\\nul", NameFault::DEVICE},
        {"\\\\?\\GLOBALROOT\\Device\\Null", NameFault::NAMESPACE},
        {"\\\\.\\GLOBALROOT\\Device\\Null", NameFault::NAMESPACE},
        {"\\\\.\\pipe\\tarvold", NameFault::NAMESPACE},
        {"//./pipe/tarvold", NameFault::NAMESPACE},
        {"\\\\.\\mailslot\\x", NameFault::NAMESPACE},
        {"\\\\.\\PhysicalDrive0", NameFault::NAMESPACE},
        {"\\\\?\\Volume{26a21bda-a627-11d7-9931-806e6f6e6963}\\myapp", NameFault::NAMESPACE},
        {"\\\\.\\C:", NameFault::NAMESPACE},
        {"\\\\.\\COM1", NameFault::NAMESPACE},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(find_name_fault(test.name, NameRules::WINDOWS).fault, test.fault);
    }
}

// DOS has fewer devices, no stream after a colon and no trailing-blank
// rule, but takes * and ? as wildcards.
TEST(WindowsNames, DosRules)
{
    // The rows that differ from Windows matter most: "COM0", "CONOUT$" and "myapp " pass here,
    // while "my*app" does not. "COM9:" shows that a device again goes before its colon.
    const struct {
        const char* name;
        NameFault fault;
    } cases[] = {
        {"myapp", NameFault::NONE},
        {"CON", NameFault::DEVICE},
        {"sub\\nul", NameFault::DEVICE},
        {"C:NUL", NameFault::DEVICE},
        {"prn.txt", NameFault::DEVICE},
        {"LPT1", NameFault::DEVICE},
        {"COM9:", NameFault::DEVICE},
        {"clock$", NameFault::DEVICE},
        {"COM0", NameFault::NONE},
        {"CONOUT$", NameFault::NONE},
        {"COM\xC2\xB9", NameFault::NONE},
        {"my*app", NameFault::WILDCARD},
        {"my?pp", NameFault::WILDCARD},
        {"sub?\\myapp", NameFault::WILDCARD},
        {"myapp:x", NameFault::COLON},
        {"myapp ", NameFault::NONE},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(find_name_fault(test.name, NameRules::DOS).fault, test.fault);
        // The same names asked without rules: even "CON" must then pass, so NONE turns the whole
        // check off.
        EXPECT_EQ(find_name_fault(test.name, NameRules::NONE).fault, NameFault::NONE);
    }
}

}  // namespace
}  // namespace tarvold

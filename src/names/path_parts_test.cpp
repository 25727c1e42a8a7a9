/*
 * Runs split_path over a table of paths and compares all four stored parts with the expected ones.
 */
#include <gtest/gtest.h>

#include <string>

#include "names/path_parts.hpp"

namespace tarvold {
namespace {

TEST(SplitPath, CutsDriveDirectoryNameAndExtension)
{
    // With 201 characters, this directory must come back whole, unlike the name and extension,
    // which are cut to 8 and 4.
    const std::string long_dir = std::string(200, 'd') + "\\";
    // The rows cover the edges: only a colon in second place makes a drive, so "x:y:z" keeps "y:z"
    // as its name and ":" alone is a name.
    const struct {
        std::string path;
        const char* drive;
        std::string dir;
        const char* name;
        const char* ext;
    } cases[] = {
        {"", "", "", "", ""},
        {"a", "", "", "a", ""},
        {"C:", "C:", "", "", ""},
        {"C:APP", "C:", "", "APP", ""},
        {"c:\\work\\myapp", "c:", "\\work\\", "myapp", ""},
        {"C:NEW\\APP", "C:", "NEW\\", "APP", ""},
        {"PROJ\\", "", "PROJ\\", "", ""},
        {"PROJ/", "", "PROJ/", "", ""},
        {"NEW\\SUB/APP", "", "NEW\\SUB/", "APP", ""},
        {"\\MYAPP", "", "\\", "MYAPP", ""},
        {"APP.C", "", "", "APP", ".C"},
        {"APP.", "", "", "APP", "."},
        {".APP", "", "", "", ".APP"},
        {"APP.LONGER", "", "", "APP", ".LON"},
        {"A.B.C", "", "", "A.B", ".C"},
        {"A.B\\APP", "", "A.B\\", "APP", ""},
        {"..\\APP", "", "..\\", "APP", ""},
        {"averylongname", "", "", "averylon", ""},
        {"x:y:z", "x:", "", "y:z", ""},
        {":", "", "", ":", ""},
        {long_dir + "app", "", long_dir, "app", ""},
    };
    for (const auto& c : cases) {
        // Adds the path to any failure message, since the rows share the same checks.
        SCOPED_TRACE(c.path);
        PathParts parts;
        split_path(c.path.c_str(), parts);
        EXPECT_STREQ(parts.drive_part, c.drive);
        EXPECT_EQ(parts.dir_part, c.dir);
        EXPECT_STREQ(parts.name_part, c.name);
        EXPECT_STREQ(parts.ext_part, c.ext);
    }
}

}  // namespace
}  // namespace tarvold

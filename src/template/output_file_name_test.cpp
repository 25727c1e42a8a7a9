/*
 * Checks the two forms of an output name: the upper-cased one in output_names, with its padding
 * blanks, and the file's own, which keeps the base path as typed and drops the padding.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/native_name.hpp"
#include "run_state_fixture.hpp"
#include "template/output_file_name.hpp"

namespace tarvold {
namespace {

using OutputNames = RunStateTest;

// The SEG_MAK extension is a dot and three blanks: the blanks go first, then the bare dot, leaving
// "myapp". The byte \xe9 is no ASCII letter and stays as it is in both forms.
TEST_F(OutputNames, UpperCasedForMessagesAsTypedForFiles)
{
    const struct {
        const char* base_path;
        int row;
        const char* output_name;
        const char* file_name;
    } cases[] = {
        {"myapp", SEG_C, "MYAPP.C  ", "myapp.C"},
        {"myapp", SEG_HDR, "MYAPP.H  ", "myapp.H"},
        {"myapp", SEG_DEF, "MYAPP.DEF", "myapp.DEF"},
        {"myapp", SEG_MAK, "MYAPP.   ", "myapp"},
        {"myapp", SEG_RC, "MYAPP.RC ", "myapp.RC"},
        {"myapp", SEG_END, "MYAPP", "myapp"},
        {"work\\myApp", SEG_C, "WORK\\MYAPP.C  ", "work\\myApp.C"},
        {"c:\\work\\myapp", SEG_RC, "C:\\WORK\\MYAPP.RC ", "c:\\work\\myapp.RC"},
        {"caf\xe9", SEG_C, "CAF\xe9.C  ", "caf\xe9.C"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.base_path);
        std::strcpy(replacement_text, c.base_path);
        // This must follow the copy into replacement_text, because form_output_file_name finds the
        // extension by skipping that text's length in the row's output name.
        build_output_names();
        EXPECT_STREQ(output_names[c.row], c.output_name);
        char file_name[OUTPUT_NAME_LIMIT + 1];
        form_output_file_name(c.row, file_name);
        EXPECT_STREQ(file_name, c.file_name);
    }
}

TEST_F(OutputNames, LongestBasePathFitsEveryName)
{
    std::memset(replacement_text, 'a', ARGUMENT_LIMIT);
    replacement_text[ARGUMENT_LIMIT] = '\0';
    build_output_names();
    EXPECT_EQ(std::strlen(output_names[SEG_DEF]), OUTPUT_NAME_LIMIT);
    char file_name[OUTPUT_NAME_LIMIT + 1];
    // ".DEF" has no padding to lose, so the file name reaches the full limit as well.
    form_output_file_name(SEG_DEF, file_name);
    EXPECT_EQ(std::strlen(file_name), OUTPUT_NAME_LIMIT);
    static_assert(OUTPUT_NAME_LIMIT <= platform::NAME_LIMIT);
}

}  // namespace
}  // namespace tarvold

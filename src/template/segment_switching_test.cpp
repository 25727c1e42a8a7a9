#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/console.hpp"
#include "platform/text_writer.hpp"
#include "run_state_fixture.hpp"
#include "scratch_file.hpp"
#include "template/segment_switching.hpp"

namespace tarvold {
namespace {

// The console caught in a file for the length of a test.
// The scratch file that catches the console.
const ScratchFile&
caught()
{
    static const ScratchFile file;
    return file;
}

class SegmentSwitching : public RunStateTest {
  protected:
    void
    SetUp() override
    {
        RunStateTest::SetUp();
        platform::console().file = caught().file();
    }
    void
    TearDown() override
    {
        platform::close_text_output(platform::console());
        platform::console().file = STDOUT_FILENO;
        RunStateTest::TearDown();
    }

    // Hands `line` to process_line as line `number`; gives what it printed.
    static std::string
    printed_for(const char* line, std::uint64_t number)
    {
        caught().empty();
        std::strcpy(line_buffer, line);
        line_number = number;
        process_line();
        platform::console_flush();
        return caught().contents();
    }
};

// Line numbers past 2^31 and 2^32 are printed as they are, never negative
// and never wrapped, and the directive count goes on past 2^32 too.
TEST_F(SegmentSwitching, CountsPast32BitsArePrintedWhole)
{
    std::strcpy(replacement_text, "myapp");
    build_output_names();
    directive_count = (std::uint64_t{1} << 32) - 1;
    EXPECT_EQ(printed_for("$BEGIN .ABCD\n", 2147483651U),
              "Warning: Illegal directive found on line 2147483651\r\n");
    EXPECT_EQ(printed_for("$END\n", (std::uint64_t{1} << 32) + 5),
              "\r\nWarning: $END (line 4294967301) without previous $BEGIN.\r\n");
    EXPECT_EQ(directive_count, (std::uint64_t{1} << 32) + 1);
}

}  // namespace
}  // namespace tarvold

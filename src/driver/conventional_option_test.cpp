/*
 * Runs conventional_option over a table of arguments and expected answers, near misses and the
 * empty string among them, to show that letter case and trailing text count.
 */
#include <gtest/gtest.h>

#include "driver/conventional_option.hpp"

namespace tarvold {
namespace {

TEST(ConventionalOptions, OnlyTheExactSpellingsAreOptions)
{
    const struct {
        const char* argument;
        ConventionalOption option;
    } cases[] = {
        {"-h", ConventionalOption::HELP},
        {"--help", ConventionalOption::HELP},
        {"-?", ConventionalOption::HELP},
        {"/?", ConventionalOption::HELP},
        {"--version", ConventionalOption::VERSION},
        {"-H", ConventionalOption::NONE},
        {"--help=x", ConventionalOption::NONE},
        {"-v", ConventionalOption::NONE},
        {"myapp", ConventionalOption::NONE},
        {"", ConventionalOption::NONE},
    };
    for (const auto& c : cases) {
        // EXPECT_EQ lets the loop go on after a mismatch; the trace tells which argument a failure
        // belongs to.
        SCOPED_TRACE(c.argument);
        EXPECT_EQ(conventional_option(c.argument), c.option);
    }
}

}  // namespace
}  // namespace tarvold

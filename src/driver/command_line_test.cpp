#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/command_line.hpp"

namespace tarvold {
namespace {

TEST(CommandLine, OptionsComeFirstAndDoubleDashEndsThem)
{
    const struct {
        std::vector<std::string> arguments;
        Action action;
        int first_operand;
        bool dry_run;
        bool no_clobber;
    } cases[] = {
        {{}, Action::USAGE, 1, false, false},
        {{"myapp"}, Action::RUN, 1, false, false},
        {{"-"}, Action::RUN, 1, false, false},
        {{"myapp", "--dry-run"}, Action::RUN, 1, false, false},
        {{"--", "-x", "T"}, Action::RUN, 2, false, false},
        {{"--"}, Action::USAGE, 2, false, false},
        {{"--dry-run", "--no-clobber", "myapp"}, Action::RUN, 3, true, true},
        {{"--no-clobber", "--", "--dry-run"}, Action::RUN, 3, false, true},
        {{"-h"}, Action::HELP, 2, false, false},
        {{"/?"}, Action::HELP, 2, false, false},
        {{"-?", "myapp"}, Action::HELP, 2, false, false},
        {{"--version"}, Action::VERSION, 2, false, false},
        {{"--list"}, Action::LIST, 2, false, false},
        {{"--check"}, Action::CHECK, 2, false, false},
        {{"--check", "gui"}, Action::CHECK, 2, false, false},
        {{"--help", "--version"}, Action::HELP, 3, false, false},
        {{"--verbose", "T"}, Action::REFUSED, 1, false, false},
        {{"-H"}, Action::REFUSED, 1, false, false},
        {{"--help=x"}, Action::REFUSED, 1, false, false},
        {{"--dry-run"}, Action::REFUSED, 2, true, false},
        {{"--check", "--dry-run", "T"}, Action::REFUSED, 3, true, false},
    };
    for (const auto& test : cases) {
        std::vector<char*> argv{const_cast<char*>("tarvold")};
        std::string trace;
        for (const std::string& argument : test.arguments) {
            argv.push_back(const_cast<char*>(argument.c_str()));
            trace += " " + argument;
        }
        SCOPED_TRACE(trace);
        const CommandLine line = read_command_line(static_cast<int>(argv.size()), argv.data());
        EXPECT_EQ(line.action, test.action);
        if (test.action != Action::REFUSED) {
            EXPECT_EQ(line.first_operand, test.first_operand);
        }
        EXPECT_EQ(line.dry_run, test.dry_run);
        EXPECT_EQ(line.no_clobber, test.no_clobber);
    }
}

}  // namespace
}  // namespace tarvold

/*
 * Feeds read_command_line tables of typed arguments and compares the CommandLine it gives with
 * what each row expects. A row's words are copied into an Arguments object, whose pointers are
 * handed over as argv. The parser fills in the result and reorders those same pointers, so
 * operands are read back from the Arguments object after the call and the rest from the result.
 * Each row builds its own object, because one that was parsed no longer holds the typed order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/command_line.hpp"

namespace tarvold {
namespace {

// A command line as main has it: the program's name, then `arguments`, in
// storage that read_command_line may reorder.
class Arguments {
  public:
    // Copies the words first and takes their addresses only once text_ is complete: a string that
    // moved or grew later could leave its pointer dangling. The pointers lead into this object's
    // own members, so a copy of the object would still point into the one it was copied from.
    explicit Arguments(const std::vector<std::string>& arguments) : text_(arguments)
    {
        pointers_.push_back(program_);
        for (std::string& word : text_) {
            pointers_.push_back(word.data());
        }
    }
    // Counts the program's name too, as argc does: {"myapp", "gui"} gives 3. It stays the same
    // after parsing; how many operands there are is in operand_count.
    int
    count() const
    {
        return static_cast<int>(pointers_.size());
    }
    char**
    words()
    {
        return pointers_.data();
    }
    // Reads the array as it stands now: index 0 is the program's name, and after a parse the
    // operands start at 1.
    const char*
    operator[](std::size_t at) const
    {
        return pointers_[at];
    }

  private:
    // Seven letters and the closing NUL fill the array; it is writable because argv holds char*,
    // not const char*.
    char program_[8] = "tarvold";
    std::vector<std::string> text_;
    std::vector<char*> pointers_;
};

// Options stand anywhere up to "--"; the operands keep their order, moved
// behind the program's name. --help wins wherever it stands, then
// --version; the other actions go alone.
TEST(CommandLine, OptionsAnywhereOperandsInOrder)
{
    // For {"myapp", "gui", "--dry-run"} argc is 4 and operand_count 2, with argv[1] "myapp" and
    // argv[2] "gui". After "--" even "-x" counts as an operand, and "--" itself is not counted.
    const struct {
        std::vector<std::string> arguments;
        Action action;
        std::vector<std::string> operands;
        bool dry_run;
        bool no_clobber;
    } cases[] = {
        {{}, Action::USAGE, {}, false, false},
        {{"myapp"}, Action::RUN, {"myapp"}, false, false},
        {{"-"}, Action::RUN, {"-"}, false, false},
        {{"myapp", "gui", "--dry-run"}, Action::RUN, {"myapp", "gui"}, true, false},
        {{"myapp", "--no-clobber", "gui"}, Action::RUN, {"myapp", "gui"}, false, true},
        {{"--", "-x", "T"}, Action::RUN, {"-x", "T"}, false, false},
        {{"myapp", "--", "--dry-run"}, Action::RUN, {"myapp", "--dry-run"}, false, false},
        {{"--"}, Action::USAGE, {}, false, false},
        {{"--dry-run", "--no-clobber", "myapp"}, Action::RUN, {"myapp"}, true, true},
        {{"--dry-run", "--dry-run", "myapp"}, Action::RUN, {"myapp"}, true, false},
        {{"-h"}, Action::HELP, {}, false, false},
        {{"/?"}, Action::HELP, {}, false, false},
        {{"myapp", "-?"}, Action::HELP, {"myapp"}, false, false},
        {{"--check", "--help"}, Action::HELP, {}, false, false},
        {{"--version", "--help"}, Action::HELP, {}, false, false},
        {{"--bogus", "--help"}, Action::HELP, {}, false, false},
        {{"--list", "--version"}, Action::VERSION, {}, false, false},
        {{"--list"}, Action::LIST, {}, false, false},
        {{"--check"}, Action::CHECK, {}, false, false},
        {{"a.DAT", "--check", "b.DAT"}, Action::CHECK, {"a.DAT", "b.DAT"}, false, false},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(testing::PrintToString(test.arguments));
        Arguments argv(test.arguments);
        // No row here depends on the DOS switches: the only word with a slash is "/?", an option
        // either way.
        const CommandLine line = read_command_line(argv.count(), argv.words());
        EXPECT_EQ(line.action, test.action);
        // ASSERT, since the loop below indexes argv by the expected count; a mismatch ends the
        // whole test, later rows included.
        ASSERT_EQ(line.operand_count, static_cast<int>(test.operands.size()));
        for (std::size_t i = 0; i < test.operands.size(); ++i) {
            EXPECT_EQ(argv[i + 1], test.operands[i]);
        }
        // The mode is a set of bits, so the one bit is masked out and made a bool before it is
        // compared.
        EXPECT_EQ((line.mode & MODE_DRY_RUN) != 0, test.dry_run);
        EXPECT_EQ(line.keep_existing, test.no_clobber);
    }
}

// A refusal names the options as typed, in the order typed.
TEST(CommandLine, RefusalsNameWhatWasTyped)
{
    // An empty `other` means that no second option is named. A bad argument is reported by its own
    // text, without its option: "--set=A-B=x" gives "A-B=x".
    const struct {
        std::vector<std::string> arguments;
        Refusal refusal;
        std::string refused;
        std::string other;
    } cases[] = {
        {{"--verbose", "T"}, Refusal::UNKNOWN_OPTION, "--verbose", ""},
        {{"T", "-H"}, Refusal::UNKNOWN_OPTION, "-H", ""},
        {{"--help=x"}, Refusal::UNKNOWN_OPTION, "--help=x", ""},
        {{"--dry-run"}, Refusal::NEEDS_BASE_PATH, "--dry-run", ""},
        {{"--no-clobber", "--dry-run"}, Refusal::NEEDS_BASE_PATH, "--no-clobber", ""},
        {{"--check", "--no-clobber", "T"}, Refusal::CONFLICT, "--check", "--no-clobber"},
        {{"T", "--dry-run", "--check"}, Refusal::CONFLICT, "--dry-run", "--check"},
        {{"--check", "--list"}, Refusal::CONFLICT, "--check", "--list"},
        {{"--list", "x", "--check"}, Refusal::CONFLICT, "--list", "--check"},
        {{"--list", "--dry-run"}, Refusal::CONFLICT, "--list", "--dry-run"},
        {{"T", "--set"}, Refusal::NEEDS_ARGUMENT, "--set", ""},
        {{"--set", "=x", "T"}, Refusal::BAD_ARGUMENT, "=x", ""},
        {{"--set=A-B=x", "T"}, Refusal::BAD_ARGUMENT, "A-B=x", ""},
        {{"--set", "AUTHOR", "T"}, Refusal::BAD_ARGUMENT, "AUTHOR", ""},
        {{"--set", "A=x"}, Refusal::NEEDS_BASE_PATH, "--set", ""},
        {{"--check", "--set", "A=x"}, Refusal::CONFLICT, "--check", "--set"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(testing::PrintToString(test.arguments));
        Arguments argv(test.arguments);
        const CommandLine line = read_command_line(argv.count(), argv.words());
        EXPECT_EQ(line.action, Action::REFUSED);
        EXPECT_EQ(line.refusal, test.refusal);
        EXPECT_EQ(line.refused, test.refused);
        // A null `other` becomes "" first, as a std::string must not be compared with a null
        // pointer.
        EXPECT_EQ(line.other != nullptr ? line.other : "", test.other);
    }
}

// --set takes the argument after it, or behind its =, whatever it holds
// (an option's spelling too), each in the order typed; it goes with a run
// and with --make-skeleton.
TEST(CommandLine, SetTakesItsOwnArgument)
{
    // Only the first = after --set separates: "--set=B=x=y" yields "B=x=y", whose value is "x=y".
    // An empty value, as in "A=", is accepted, while an empty name is refused.
    const struct {
        std::vector<std::string> arguments;
        Action action;
        std::vector<std::string> operands;
        std::vector<std::string> set;
    } cases[] = {
        {{"--set", "A=1", "myapp", "--set=B=x=y", "gui"},
         Action::RUN,
         {"myapp", "gui"},
         {"A=1", "B=x=y"}},
        {{"myapp", "--set", "NOTE=--dry-run"}, Action::RUN, {"myapp"}, {"NOTE=--dry-run"}},
        {{"--set", "A=", "--dry-run", "myapp"}, Action::RUN, {"myapp"}, {"A="}},
        {{"--make-skeleton", "--set", "AUTHOR=Ada", "myapp"},
         Action::MAKE_SKELETON,
         {"myapp"},
         {"AUTHOR=Ada"}},
        {{"myapp", "--", "--set", "A=1"}, Action::RUN, {"myapp", "--set", "A=1"}, {}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(testing::PrintToString(test.arguments));
        Arguments argv(test.arguments);
        const CommandLine line = read_command_line(argv.count(), argv.words());
        EXPECT_EQ(line.action, test.action);
        ASSERT_EQ(static_cast<std::size_t>(line.operand_count), test.operands.size());
        for (std::size_t i = 0; i < test.operands.size(); ++i) {
            EXPECT_EQ(argv[i + 1], test.operands[i]);
        }
        // Stops before the loop reads entries of set that were not filled, which stay null.
        ASSERT_EQ(line.set_count, test.set.size());
        for (std::size_t i = 0; i < test.set.size(); ++i) {
            EXPECT_EQ(line.set[i], test.set[i]);
        }
    }
}

// The Windows build takes the switches that DOS and Windows users type
// where the base path would stand; elsewhere they are operands (rooted
// paths).
TEST(CommandLine, DosSwitchesFirstOnWindows)
{
    // "/hx" is a slash and letters alone, so it is a switch; the dot in "/h.x" and the second
    // slash in "/sub/myapp" make them paths. An option before "/help" leaves it the first operand,
    // but "--" or an earlier operand ends its meaning as a switch.
    const struct {
        std::vector<std::string> arguments;
        bool dos_switches;
        Action action;
    } cases[] = {
        {{"/h"}, true, Action::HELP},
        {{"/HELP"}, true, Action::HELP},
        {{"/Help", "myapp"}, true, Action::HELP},
        {{"/?"}, true, Action::HELP},
        {{"/T", "myapp"}, true, Action::REFUSED},
        {{"/hx"}, true, Action::REFUSED},
        {{"/help"}, false, Action::RUN},
        {{"/h.x"}, true, Action::RUN},
        {{"/sub/myapp"}, true, Action::RUN},
        {{"myapp", "/help"}, true, Action::RUN},
        {{"--dry-run", "/help"}, true, Action::HELP},
        {{"--", "/help"}, true, Action::RUN},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(testing::PrintToString(test.arguments));
        Arguments argv(test.arguments);
        // Passing dos_switches explicitly lets both behaviours be tested on any platform.
        const CommandLine line = read_command_line(argv.count(), argv.words(), test.dos_switches);
        EXPECT_EQ(line.action, test.action);
        if (test.action == Action::REFUSED) {
            EXPECT_EQ(line.refusal, Refusal::UNKNOWN_OPTION);
            // Rows that expect a refusal must put the switch first, because it is looked up here
            // as the row's first argument.
            EXPECT_EQ(line.refused, test.arguments[0]);
        }
    }
}

}  // namespace
}  // namespace tarvold

#include <gtest/gtest.h>

#include <cstring>

#include "modes/begun_files.hpp"
#include "modes/output_identities.hpp"
#include "run_state/run_state.hpp"
#include "run_state_fixture.hpp"

namespace tarvold {
namespace {

using RunState = RunStateTest;

// What one run noted (an output's file, a file begun, a marker asked for)
// is gone after the resets of the run, of its outputs and of its check: a
// later run in the same process (the fuzz target, --check over several
// templates) starts fresh.
TEST_F(RunState, ResetGivesAFreshRun)
{
    std::strcpy(replacement_text, "myapp");
    const platform::FileIdentity file{1, 2, 3};
    note_template_identity(platform::FileIdentity{1, 9, 3}, "T.DAT");
    note_output_identity(file, "myapp.C");
    note_begun_file(extension_code("MYAPP.C  "), 4);
    markers_asked = true;
    char earlier[ARGUMENT_LIMIT + 5];
    ASSERT_EQ(find_same_file(file, "myapp.H", earlier), SameFile::EARLIER_OUTPUT);

    reset_run_state();
    forget_output_identities();
    forget_begun_files();
    std::strcpy(replacement_text, "myapp");
    EXPECT_EQ(find_same_file(file, "myapp.H", earlier), SameFile::NONE);
    EXPECT_EQ(find_same_file(platform::FileIdentity{1, 9, 3}, "myapp.H", earlier), SameFile::NONE);
    EXPECT_EQ(first_begun_line(extension_code("MYAPP.C  ")), 0U);
    EXPECT_FALSE(markers_asked);
    EXPECT_EQ(run_effects, nullptr);
}

}  // namespace
}  // namespace tarvold

#pragma once

#include <gtest/gtest.h>

#include "modes/modes.hpp"
#include "modes/output_identities.hpp"
#include "run_state/run_state.hpp"
#include "template/segment_table.hpp"

namespace tarvold {

// For tests that use the globals of the run: each begins and ends with
// every global at its start value, so that no test depends on the ones run
// before it, or on running alone.
class RunStateTest : public ::testing::Test {
  protected:
    void
    SetUp() override
    {
        reset();
    }
    void
    TearDown() override
    {
        reset();
    }

    static void
    reset()
    {
        reset_run_state();
        forget_output_identities();
        run_effects = &real_run;
    }
};

}  // namespace tarvold

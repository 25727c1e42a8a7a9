#pragma once

#include "effects/effects.hpp"
#include "run_state/run_state.hpp"

// The modes of running, each one table of effects that run_effects points
// to: the program's entry and its actions choose one.
namespace tarvold {

extern const RunEffects real_run;        // makes the files (real_run.cpp)
extern const RunEffects dry_run;         // --dry-run (dry_run.cpp)
extern const RunEffects check_run;       // --check (check_run.cpp)
extern const RunEffects skeleton_proof;  // --make-skeleton's comparison (verify.cpp)
extern const RunEffects capture_run;     // --diff and --update (capture_run.cpp)

// What a mode that has nothing to do at an effect does there.
inline void
see_nothing(int, bool)
{
}
inline void
tell_nothing(const char*)
{
}
inline void
do_nothing()
{
}
inline bool
never_stops()
{
    return false;
}

}  // namespace tarvold

#pragma once

// The line on standard error that tells a person at a terminal how far a
// comparison is, once it has taken more than a second: --diff and --update
// on files that take long. Redirected, standard error gets nothing.
namespace tarvold {

// Begins the comparison of the file `name` (as the run names it), for
// --diff ("comparing") or --update ("merging").
void begin_progress(const char* doing, const char* name);

// Ends it: a line shown is cleared.
void end_progress();

}  // namespace tarvold

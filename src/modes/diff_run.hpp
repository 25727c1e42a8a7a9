#pragma once

// --diff: the mode diff_run keeps what the run would write to each output
// file, and writes nothing; then print_differences tells it.
namespace tarvold {

// Prints, for each file the run would write, in the order first begun, a
// unified diff from the file as it is to the file the run would leave (or
// a line for what a patch cannot say). Gives the exit status as diff gives
// it: 0 when nothing would change, 1 when something would, 2 when a file
// could not be read or kept.
int print_differences();

}  // namespace tarvold

#pragma once

#include <string>
#include <vector>

#include "platform/file_identity.hpp"
#include "platform/whole_file.hpp"

// --diff and --update read a template in the mode capture_run, on the
// predicting door that keeps the bytes (predicted_disk): the run's reading
// and switching of segments, its opening of each output and its refusals,
// its writing through the same writer and fast path, so that the bytes are
// those the run would write. It tells nothing but errors.
namespace tarvold {

// An output file that the run would write, as the run names it, and the
// file it is.
struct CapturedOutput {
    std::string name;
    platform::FileIdentity identity;
};

// Forgets the outputs of the template read before; an output that the run
// would refuse or fail to make is told as the run tells it with
// `tell_refusals`, and counts as a failure either way.
void start_capture(bool tell_refusals);

// The outputs of the template read last in the mode capture_run, in the order
// first begun; whether the run would have failed or refused any (its
// error is told).
const std::vector<CapturedOutput>& captured_outputs();
bool capture_failed();

// Says why the file `name` of a program could not be read whole to be
// compared or merged.
void report_unreadable(const char* name, platform::ReadOutcome read);

// Prints, for each file the template read last would write, in the order
// first begun, a unified diff from the file as it is to the file the run
// would leave (or a line for what a patch cannot say), through the door in
// use (the one below the predicting door). Gives the exit status as diff
// gives it: 0 when nothing would change, 1 when something would, 2 when a
// file could not be read or made.
int print_differences();

// Writes the bytes of a patch made so far to the console, the progress
// line cleared first: the sink of a patch (diff/unified.hpp).
void print_patch_block(const std::string& patch, void* context);

}  // namespace tarvold

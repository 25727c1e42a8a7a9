#pragma once

// What a run does when its memory runs out: --diff and --update hold the
// files they compare and merge in memory, and a made template is made
// there. The DOS build allocates nothing, and has none of it.
namespace tarvold::platform {

// From now on an allocation that finds no memory prints `message` (one line,
// its line end included) on the console, writes the console out, and ends
// the program with exit status `status`, never with half an answer.
void stop_when_memory_runs_out(const char* message, int status);

// Each large block (the texts that --diff and --update hold, the records
// of their comparison) is taken from the system on its own and given back
// when it is freed. The C library would otherwise, once one such block is
// freed, take the next ones from its heap and keep them there when they are
// freed: megabytes that the run's peak counts twice.
void give_back_large_blocks();

}  // namespace tarvold::platform

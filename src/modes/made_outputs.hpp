#pragma once

#include <cstddef>

// The files that a run (or a dry run) of the template read last opened or
// kept, by name, in the order first begun: what the program's record lists.
// The DOS build keeps no record, and calls none of this.
namespace tarvold {

void forget_made_outputs();
// `name` as the run names it (the base path and the extension); `kept`
// when --no-clobber kept it.
void note_made_output(const char* name, bool kept);
std::size_t made_output_count();
const char* made_output_name(std::size_t index);
bool made_output_kept(std::size_t index);

}  // namespace tarvold

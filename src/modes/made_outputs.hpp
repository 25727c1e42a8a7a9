#pragma once

#include <cstddef>

#include "platform/text_writer.hpp"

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

// What sees the bytes of each file that the run writes, from its emptying
// to its close, and gives their digest: the record's, which then need not
// read the file back.
struct OutputWatch {
    void (*begin)(void* context);
    platform::TakeBlock see;
    const char* (*end)(void* context);  // the digest text, the context's
    void* context;
};

// The watch that watch_output puts on each output; none with null.
void use_output_watch(const OutputWatch* watch);

// Puts the watch in use on `writer`, which has just opened and emptied the
// output `name`, until end_output_watch.
void watch_output(platform::TextWriter& writer, const char* name);

// After the close of the watched output: `closed` when every byte was
// written and the close succeeded; the digest of its bytes is then that
// output's, until it is begun again.
void end_output_watch(bool closed);

// The digest of the bytes that the run wrote to the file, or empty when
// the run did not see them all (a dry run, a kept file, no watch).
const char* made_output_digest(std::size_t index);

}  // namespace tarvold

#pragma once

#include "platform/memory_disk.hpp"

// The door that the dry run, --diff and --update read a template on: what
// the run would make and empty, kept in memory over the door that was in
// use, which is asked the rest without changing anything. A prediction is
// thus the door's own answer, to the same questions that the run asks.
namespace tarvold {

// Makes a new predicting door over the door in use, for one template's
// run, and uses it: the bytes written are kept with `keep_bytes` (--diff,
// --update), else only their lines counted (the dry run); with
// `every_output` each output opens that the refusals by identity let open
// (--update, which writes each file its own way: see MemoryDisk).
platform::MemoryDisk& predict_on_door_in_use(bool keep_bytes, bool every_output = false);

// The predicting door made last; it lives until the next is made.
platform::MemoryDisk& predicted_disk();

// Uses the door below the predicting one again.
void stop_predicting();

}  // namespace tarvold

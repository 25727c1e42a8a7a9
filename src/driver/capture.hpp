#pragma once

namespace tarvold {

// Reads the template `argument` (as a run names it, or nullptr for the
// default) for the base path `base` in the mode capture_run, on the door in use
// (a predicting door that keeps the bytes): the run's set-up, the template
// opened, its lines and its end, with nothing told but errors. The outputs
// are then captured_outputs(), their bytes in predicted_disk(); with
// `tell_refusals` an output that the run would refuse or fail to make is
// told as the run tells it. Gives false after an error line: a set-up, a
// template or a value that fails, or a read error.
bool capture_template(char* program_name, char* base, char* argument, bool tell_refusals);

}  // namespace tarvold

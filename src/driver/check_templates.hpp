#pragma once

namespace tarvold {

// --check [TEMPLATE]...: each of the `count` templates of `names` (or
// TARVOLD.DAT when there is none) read as a run reads it, in the mode
// check_run, with warnings for effects. Gives the exit status: 1 when any
// has a warning or cannot be read.
int check_templates(int count, char** names);

}  // namespace tarvold
